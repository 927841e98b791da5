#pragma once

#include "platform/Win32.h"

// Seconds between two readings of the millisecond counter. The difference is
// taken modulo 2^32, so a wrap of the counter still gives the true small
// step, and scaled by the single-precision 0.001 in double precision: 1000 ms
// come out a hair above one second.
inline double ElapsedSeconds(DWORD previous, DWORD now)
{
    const DWORD elapsed = now - previous;
    return static_cast<double>(elapsed) * static_cast<double>(0.001f);
}
