// What Stampfield's frames show, as the scene tests and the program tests
// judge them: the grid's blue (low) to red (high) cells, its black lines and
// panel, the panel's grey outline.
#pragma once

#include "testkit/Image.h"

inline bool IsGridBlue(const Rgb& c)
{
    return c.b > 200 && c.r < 40 && c.g < 40;
}

// Cells near the top of the range: red from about 150 (heights above 0.7).
inline bool IsGridRed(const Rgb& c)
{
    return c.r > 150 && c.b < 110 && c.g < 40;
}

inline bool IsBlackish(const Rgb& c)
{
    return c.r < 8 && c.g < 8 && c.b < 8;
}

inline bool IsOutlineGrey(const Rgb& c)
{
    return Near(c, Rgb{128, 128, 128}, 3);
}

// The brightest grey inside the height-map panel in the lower-left corner,
// its outline left out, and where it is (client coordinates, y from the
// top, in a capture of the whole client area).
inline int BrightestInPanel(const RgbImage& image, int* atX = nullptr, int* atY = nullptr)
{
    int best = -1;
    for (int y = image.Height() - 146; y < image.Height(); ++y) {
        for (int x = 0; x < 146; ++x) {
            const Rgb c = image.Pixel(x, y);
            if (c.r > best) {
                best = c.r;
                if (atX != nullptr && atY != nullptr) {
                    *atX = x;
                    *atY = y;
                }
            }
        }
    }
    return best;
}
