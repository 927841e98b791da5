// Reads the overlay's lines back out of a picture of the window, glyph by
// glyph against our bitmap font: the text is drawn whole pixels at a whole
// scale, so a screenshot holds every glyph exactly.
#pragma once

#include "testkit/Image.h"

#include <string>
#include <vector>

// The overlay's lines in a picture whose top row comes first (a screen
// capture, or a GL read-back Flipped()), trailing spaces cut. A cell that
// holds no glyph of the font reads as '?'; the lines end where the band
// does. Empty when no band is there.
std::vector<std::string> ReadOverlay(const RgbImage& topRowFirst);

// The same for any band of text the overlay draws from the top-left corner
// (its help page): at most maxLines lines of at most maxChars characters,
// the font drawn at scale.
std::vector<std::string> ReadBandText(const RgbImage& topRowFirst, int scale, int maxLines, int maxChars);

// The line, or "" when there is none.
std::string OverlayLine(const RgbImage& topRowFirst, int line);

// True when every pixel of the overlay's greatest extent (the top-left
// 512 x 152) is as in the other picture: no band at all.
bool NoOverlay(const RgbImage& topRowFirst, const RgbImage& withoutOverlay);
