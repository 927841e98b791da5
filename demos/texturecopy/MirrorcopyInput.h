// Mirrorcopy's input table (shell/InputTable.h): the two drags and every key.
#pragma once

#include "shell/InputTable.h"

// Descriptions only: the drags reach the objects through the DeltaRouting in Mirrorcopy.cpp.
inline constexpr MouseInfo kMirrorcopyMouse[] = {
    {"left-button drag", "turns the teapot"},
    {"right-button drag", "turns the dodecahedron, and with it the picture on the teapot"},
};

// The digits must match CopyPath's values: KeyDown turns '3' into path 3 by subtracting '0', and
// PathName adds it back to find the name shown here. KeyDown ignores a key that has no row, so a
// new key needs one before its handling can run.
inline constexpr KeyInfo kMirrorcopyKeys[] = {
    {'1', "1", "glTexImage2D from glReadPixels", "read back, then a whole new image every frame; the start",
     "copy path"},
    {'2', "2", "glTexSubImage2D from glReadPixels", "the same read-back into a texture allocated once",
     "copy path"},
    {'3', "3", "glCopyTexSubImage2D", "from the back buffer into the texture inside the GL", "copy path"},
    {'4', "4", "Framebuffer object", "the dodecahedron drawn straight into the texture", "copy path"},
    {'P', "P", "pause", "stops the dodecahedron's bob; again goes on from where it stopped"},
    {keycode::kHome, "Home", "reset", "turns the teapot and the dodecahedron back to the start, the bob too"},
    kHideKey,
    kHelpKey,
    kQuitKey,
};

inline constexpr InputTable kMirrorcopyInput{TableRows(kMirrorcopyMouse), TableRows(kMirrorcopyKeys)};
static_assert(KeysAreWhole(kMirrorcopyInput.keys), "every Mirrorcopy key in one row, with a label and a name");
