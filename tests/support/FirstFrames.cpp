/*
 * Judges captured frames by counting pixels of known colours and sampling a few points.
 * FirstFrameOf finds a program's line by name; ExpectFirstFrame runs that line's detailed check on
 * an exact-size capture, while ShowsFirstFrameOf only counts its colour, so it also suits larger
 * or scaled pictures.
 */
#include "tests/support/FirstFrames.h"

#include <gtest/gtest.h>

#include <climits>

void ExpectBrightfoldFirstFrame(const RgbImage& frame)
{
    EXPECT_TRUE(IsBackground(frame.Pixel(10, 10)));
    EXPECT_TRUE(IsBackground(frame.Pixel(frame.Width() - 14, frame.Height() - 18)));
    EXPECT_GT(frame.Count(IsBrickRed), 100000);
}

void ExpectStampfieldFirstFrame(const RgbImage& frame)
{
    EXPECT_GT(frame.Count(IsGridBlue), 50000);
    EXPECT_EQ(frame.Count(IsGridRed), 0);
    EXPECT_EQ(BrightestInPanel(frame), 0);
}

void ExpectMirrorcopyFirstFrame(const RgbImage& frame)
{
    EXPECT_TRUE(Near(frame.Pixel(10, 10), kTeapotBackground, 2));
    EXPECT_TRUE(Near(frame.Pixel(frame.Width() - 10, 10), kTeapotBackground, 2));
    EXPECT_GT(frame.Count(Greenish), 5000);
}

namespace {

void ExpectNothing(const RgbImage&)
{
    ADD_FAILURE() << "no first-frame check for this program";
}

bool NoColour(const Rgb&)
{
    return false;
}

}  // namespace

const FirstFrame& FirstFrameOf(const ProgramInfo& program)
{
    for (const FirstFrame& line : kFirstFrames) {
        if (std::string_view(line.program) == program.name) {
            return line;
        }
    }
    ADD_FAILURE() << program.name << " has no line in kFirstFrames (tests/support/FirstFrames.h), so no test "
                  << "can tell its first frame (docs/adding-a-program.md)";
    // Fails both ways of asking: the check adds a failure, and no count can exceed INT_MAX.
    static const FirstFrame none{"", ExpectNothing, NoColour, INT_MAX};
    return none;
}

void ExpectFirstFrame(const ProgramInfo& program, const RgbImage& frame)
{
    // A wrong size returns here, before checks that sample fixed positions.
    ASSERT_EQ(frame.Width(), program.width);
    ASSERT_EQ(frame.Height(), program.height);
    FirstFrameOf(program).expect(frame);
}

bool ShowsFirstFrameOf(const ProgramInfo& program, const RgbImage& picture)
{
    const FirstFrame& line = FirstFrameOf(program);
    // Strictly more: exactly 50000 matching pixels against a least of 50000 give false.
    return picture.Count(line.colour) > line.least;
}
