// What Brightfold's frames show, as the scene tests and the program tests
// judge them: the wall on the untouched black background.
#pragma once

#include "testkit/Image.h"

// The background is never cleared to anything but black.
inline bool IsBackground(const Rgb& c)
{
    return c.r == 0 && c.g == 0 && c.b == 0;
}

// Lit brick faces: red clearly leads.
inline bool IsBrickRed(const Rgb& c)
{
    return c.r > c.g + 25 && c.r > c.b + 25;
}
