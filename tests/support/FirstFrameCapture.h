// A program's first frame read from its window on the test's X server and
// checked against its line of the first-frame table: for the tests that
// start the programs as a user gets them (installed, packaged, zipped).
#pragma once

#include "tests/support/FirstFrames.h"
#include "tests/support/XSession.h"

// The client area a few frames after the first (which may be partly drawn), checked.
inline void ExpectFirstFrameIn(const XClient& client, XWindow window, const ProgramInfo& program)
{
    SleepMs(300);
    RgbImage frame;
    ASSERT_TRUE(client.CaptureWindow(window, &frame));
    ExpectFirstFrame(program, frame);
}
