// Time for the end-to-end harness's timeouts and pauses.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary fixed point, for timeouts.
std::int64_t MonotonicMs();
void SleepMs(int milliseconds);
