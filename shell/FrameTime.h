#pragma once

#include "platform/Win32.h"

// Seconds between two readings of the millisecond counter. The difference is
// taken modulo 2^32, so a wrap of the counter still gives the true small
// step. It is scaled by 0.001 held as a float, multiplied in double
// precision: there the product keeps every bit of both factors, where a
// float product would be rounded, so every build advances the clock by the
// same seconds (1000 ms come out a hair above one second, by the float's
// error) and the tests can check them exactly.
inline double ElapsedSeconds(DWORD previous, DWORD now)
{
    const DWORD elapsed = now - previous;
    return static_cast<double>(elapsed) * static_cast<double>(0.001f);
}
