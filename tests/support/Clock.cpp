/*
 * Reads a clock that changes to the system time don't move, and sleeps in milliseconds.
 */
#include "tests/support/Clock.h"

#include <cerrno>
#include <ctime>

std::int64_t MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMs(int milliseconds)
{
    if (milliseconds <= 0) {
        return;
    }
    timespec pause{};
    pause.tv_sec = milliseconds / 1000;
    pause.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // nanosleep leaves the remaining time in pause, so an interrupted sleep resumes.
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}
