// What each program's first frame shows, the same on every platform: the
// checks of the end-to-end tests that start the programs as a user gets
// them (the Windows programs under Wine, the installed packages).
#pragma once

#include "demos/Programs.h"
#include "tests/support/BrightfoldColours.h"
#include "tests/support/Image.h"
#include "tests/support/MirrorcopyColours.h"
#include "tests/support/StampfieldColours.h"
#include "tests/support/XSession.h"

#include <gtest/gtest.h>

#include <string>

// What each program's first frame shows, as the Linux build shows it.
inline void ExpectFirstFrame(const ProgramInfo& program, const RgbImage& frame)
{
    ASSERT_EQ(frame.Width(), program.width);
    ASSERT_EQ(frame.Height(), program.height);
    const std::string name = program.name;
    ASSERT_TRUE(name == "Brightfold" || name == "Stampfield" || name == "Mirrorcopy") << name << " has no first frame here";
    if (name == "Brightfold") {
        // The lit wall face-on in the middle, black around it.
        EXPECT_TRUE(IsBackground(frame.Pixel(10, 10)));
        EXPECT_TRUE(IsBackground(frame.Pixel(1010, 750)));
        EXPECT_GT(frame.Count(IsBrickRed), 100000);
    } else if (name == "Stampfield") {
        // The blue grid, nothing raised, the panel black.
        EXPECT_GT(frame.Count(IsGridBlue), 50000);
        EXPECT_EQ(frame.Count(IsGridRed), 0);
        EXPECT_EQ(BrightestInPanel(frame), 0);
    } else {
        // The second clear colour around the teapot, the copy's green on it.
        EXPECT_TRUE(Near(frame.Pixel(10, 10), kTeapotBackground, 2));
        EXPECT_TRUE(Near(frame.Pixel(790, 10), kTeapotBackground, 2));
        EXPECT_GT(frame.Count(Greenish), 5000);
    }
}

// The client area a few frames after the first (which may be partly drawn), checked.
inline void ExpectFirstFrameIn(const XClient& client, XWindow window, const ProgramInfo& program)
{
    SleepMs(300);
    RgbImage frame;
    ASSERT_TRUE(client.CaptureWindow(window, &frame));
    ExpectFirstFrame(program, frame);
}
