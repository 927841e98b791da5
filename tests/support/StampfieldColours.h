// What Stampfield's frames show, as the scene tests and the program tests
// judge them: the grid's blue (low) to red (high) cells, its black lines and
// panel, the panel's grey outline.
#pragma once

#include "tests/support/Image.h"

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
