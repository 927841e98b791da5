// The overlay's help page read back from a picture of the window: every key
// of the table with its name, in the page's band at the top-left corner,
// and nothing of the frame changed beyond a third of the window.
#pragma once

#include "overlay/HelpPage.h"
#include "testkit/Image.h"

#include <string>

// What is wrong with the page in `page` (top row first) against the same
// frame without the overlay, laid out as `layout`: "" when nothing is. The
// band lies in the window and covers at most a third of it, every key is on
// it, and outside it no pixel differs from the frame without the overlay,
// but for `noise` of them on a renderer that does not draw a frame twice
// alike (the browser's SwiftShader).
std::string HelpPageProblems(const RgbImage& page, const RgbImage& withoutOverlay, Rows<KeyInfo> keys,
                             const HelpLayout& layout, int noise = 0);
