// Brightfold's input table (shell/InputTable.h): the two drags and every
// key. The technique keys are the technique table's (Techniques.h), each
// with its key and name from there, followed by the program's own keys.
#pragma once

#include "demos/parallax/Techniques.h"
#include "shell/InputTable.h"

#include <array>
#include <iterator>

inline constexpr MouseInfo kBrightfoldMouse[] = {
    {"left-button drag",
     "moves the camera over a sphere around the wall; 270 pixels in any direction bring the wall edge-on"},
    {"right-button drag", "moves the light: right moves it right, down moves it toward the top of the wall"},
};

// The keys after the techniques'.
inline constexpr KeyInfo kBrightfoldOwnKeys[] = {
    {'R', "R", "reference", "shows the converged reference in place of the technique; again goes back"},
    {'Q', "Q", "measure", "measures the view against the reference, in dB, on the next frame"},
    kHideKey,
    kHelpKey,
    kQuitKey,
};

// What each technique's key shows, each a step on the one before; a
// technique without a line here gets the last one.
constexpr const char* TechniqueDoes(Technique technique)
{
    switch (technique) {
    case Technique::TextureOnly: return "the colour image lit with the flat square's normal, no relief";
    case Technique::NormalMapping: return "per-pixel normals from the normal image, no offset";
    case Technique::OffsetParallax: return "one offset of the lookup by the height";
    case Technique::SteepParallax: return "the ray taken down in layers, no interpolation";
    case Technique::ParallaxOcclusion: return "the same layers, the crossing interpolated";
    case Technique::ReliefOutline: return "our march, the outline following the bricks";
    case Technique::ReliefAndShadow: return "the same with the self-shadow toward the light; the start";
    }
    return "draws the wall with this technique";
}

constexpr int kBrightfoldKeyCount = kTechniques + static_cast<int>(std::size(kBrightfoldOwnKeys));

constexpr std::array<KeyInfo, kBrightfoldKeyCount> BrightfoldKeys()
{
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
    for (const KeyInfo& own : kBrightfoldOwnKeys) {
        keys[n++] = own;
    }
    return keys;
}

inline constexpr std::array<KeyInfo, kBrightfoldKeyCount> kBrightfoldKeys = BrightfoldKeys();
inline constexpr InputTable kBrightfoldInput{TableRows(kBrightfoldMouse),
                                             Rows<KeyInfo>{kBrightfoldKeys.data(), kBrightfoldKeyCount}};
static_assert(KeysAreWhole(kBrightfoldInput.keys), "every Brightfold key in one row, with a label and a name");
