// Brightfold's input table (shell/InputTable.h): the two drags and every
// key. The technique keys are the technique table's (Techniques.h), each
// with its key and name from there, followed by the program's own keys.
#pragma once

#include "demos/parallax/Techniques.h"
#include "shell/InputTable.h"

#include <array>
#include <iterator>

// The 270 pixels follow from ParallaxDemo::RotateCamera, which turns a third of a degree per
// pixel: 270 / 3 = 90 degrees. A change of that gain must change this text too.
inline constexpr MouseInfo kBrightfoldMouse[] = {
    {"left-button drag",
     "moves the camera over a sphere around the wall; 270 pixels in any direction bring the wall edge-on"},
    {"right-button drag", "moves the light: right moves it right, down moves it toward the top of the wall"},
};

// The keys after the techniques', by the code KeyDown gets.
constexpr int kReferenceKey = 'R';
constexpr int kMeasureKey = 'Q';
constexpr int kDifferenceKey = 'D';
constexpr int kStartViewKey = '0';
constexpr int kStartViewHomeKey = keycode::kHome;
// Letters and digits have virtual-key codes equal to their characters, but punctuation does not:
// '[' is 0x5B as a character and 0xDB as a key. Hence the named codes here instead of character
// literals.
constexpr int kShallowerKey = keycode::kOpenBracket;
constexpr int kDeeperKey = keycode::kCloseBracket;
constexpr int kFewerStepsKey = keycode::kMinus;
constexpr int kMoreStepsKey = keycode::kEquals;

// The start view has two keys in one row: '0' is the row's code, and Home follows as the second
// code with its own label. The nullptr before it only fills the group, so that the second key
// lands in the right fields.
inline constexpr KeyInfo kBrightfoldOwnKeys[] = {
    {kReferenceKey, "R", "reference", "shows the converged reference in place of the technique; again goes back"},
    {kMeasureKey, "Q", "measure",
     "measures the view against the reference, in dB, on the next frame (techniques without self-shadow "
     "also against the reference without it)"},
    {kDifferenceKey, "D", "difference",
     "shows the technique's error against the reference as a heat map (blue below the 32/255 the measure "
     "counts, yellow to red above); again the picture"},
    {kStartViewKey, "0", "start view", "puts the camera and the light back where they start", nullptr,
     kStartViewHomeKey, "Home"},
    {kShallowerKey, "[", "shallower", "makes the relief shallower, down to flat", "depth"},
    {kDeeperKey, "]", "deeper", "makes the relief deeper, up to twice the start's", "depth"},
    {kFewerStepsKey, "-", "half the steps", "halves the march's steps, down to an eighth of the technique's own",
     "steps"},
    {kMoreStepsKey, "=", "twice the steps", "doubles the march's steps, up to eight times the technique's own",
     "steps"},
    kHideKey,
    kHelpKey,
    kQuitKey,
};

// What each technique's key shows, each a step on the one before; a
// technique without a line here gets the last one.
constexpr const char* TechniqueDoes(Technique technique)
{
    // Without a default case, a compiler can warn when a new Technique has no line here.
    switch (technique) {
    case Technique::TextureOnly: return "the colour image lit with the flat square's normal, no relief";
    case Technique::NormalMapping: return "per-pixel normals from the normal image, no offset";
    case Technique::OffsetParallax: return "one offset of the lookup by the height";
    case Technique::SteepParallax: return "the ray taken down in layers, no interpolation";
    case Technique::ParallaxOcclusion: return "the same layers, the crossing interpolated";
    case Technique::ReliefOutline: return "our march, the outline following the bricks";
    case Technique::ReliefAndShadow: return "the same with the self-shadow toward the light; the start";
    }
    // Reached only by a value that no case matches, since each case returns.
    return "draws the wall with this technique";
}

// MakeBrightfoldKeys fills exactly this many rows only while kTechniques equals the number of rows
// in kTechniqueTable. With seven techniques and the eleven rows above it is 18.
constexpr int kBrightfoldKeyCount = kTechniques + static_cast<int>(std::size(kBrightfoldOwnKeys));

constexpr std::array<KeyInfo, kBrightfoldKeyCount> MakeBrightfoldKeys()
{
    // Starts with every row value-initialised, so the fields the technique loop does not set, such
    // as the second key, keep their defaults. A row too many would index past the end, which
    // constant evaluation refuses; a row too few would leave a blank one last.
    std::array<KeyInfo, kBrightfoldKeyCount> keys{};
    int n = 0;
    for (const TechniqueInfo& info : kTechniqueTable) {
        KeyInfo& key = keys[n++];
        key.code = info.key;
        key.label = CharacterLabel(info.key);
        key.name = info.name;
        key.does = TechniqueDoes(info.technique);
        key.group = "technique";
    }
    // n carries on from the techniques, so these rows follow them in table order.
    for (const KeyInfo& own : kBrightfoldOwnKeys) {
        keys[n++] = own;
    }
    return keys;
}

// A named array with static storage, because the constexpr table below is built from its address.
inline constexpr std::array<KeyInfo, kBrightfoldKeyCount> kBrightfoldKeys = MakeBrightfoldKeys();
inline constexpr InputTable kBrightfoldInput{TableRows(kBrightfoldMouse),
                                             Rows<KeyInfo>{kBrightfoldKeys.data(), kBrightfoldKeyCount}};
static_assert(KeysAreWhole(kBrightfoldInput.keys), "every Brightfold key in one row, with a label and a name");
