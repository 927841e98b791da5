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
    kQuitKey,
};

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
        key.does = info.technique == kStartTechnique
                       ? "draws the wall with this technique, the start; each a step on the one before"
                       : "draws the wall with this technique; each a step on the one before";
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
