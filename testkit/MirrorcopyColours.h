// What Mirrorcopy's frames show, as the scene tests and the program tests
// judge them: the two clear colours, the dodecahedron's green and the white
// read-out.
#pragma once

#include "testkit/Image.h"

#include <cstdlib>

inline constexpr Rgb kTeapotBackground{179, 77, 77};  // the second clear colour, (0.7, 0.3, 0.3)
inline constexpr Rgb kCopyBackground{255, 128, 128};  // the first clear colour, (1, 0.5, 0.5)
inline constexpr Rgb kReadOutWhite{255, 255, 255};

// The copy's pink ground, also lit on the teapot.
inline bool Pinkish(const Rgb& c)
{
    return c.r > c.g + 40 && std::abs(c.g - c.b) < 20;
}

// The dodecahedron's lit faces.
inline bool Greenish(const Rgb& c)
{
    return c.g > c.r + 30 && c.g > c.b + 30;
}
