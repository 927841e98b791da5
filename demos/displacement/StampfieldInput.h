// Stampfield's input table (shell/InputTable.h): painting and every key.
#pragma once

#include "shell/InputTable.h"

inline constexpr MouseInfo kStampfieldMouse[] = {
    {"left-button drag over the lower-left 150 x 150 pixels", "paints the height map under the pointer"},
};

// Keys 1 and 2 share the group "technique", while C, P and Home name no group. The last three rows
// are constants from shell/InputTable.h, not spelled out here.
inline constexpr KeyInfo kStampfieldKeys[] = {
    {'1', "1", "CPU displacement", "every stroke rewrites the grid's vertices on the CPU; the start", "technique"},
    {'2', "2", "GPU displacement",
     "a vertex shader reads the heights from a float texture, the same picture", "technique"},
    {'C', "C", "clear", "clears the map: heights, both textures and the grid"},
    {'P', "P", "pause", "stops the grid's turn; again turns it on from where it stopped"},
    {keycode::kHome, "Home", "reset", "turns the grid back to where it started"},
    kHideKey,
    kHelpKey,
    kQuitKey,
};

inline constexpr InputTable kStampfieldInput{TableRows(kStampfieldMouse), TableRows(kStampfieldKeys)};
// Evaluated at compile time, so a row that KeysAreWhole rejects stops the build instead of turning
// up as a faulty key at run time.
static_assert(KeysAreWhole(kStampfieldInput.keys), "every Stampfield key in one row, with a label and a name");
