// The Stampfield program itself on a private X server: answered No, it opens
// its 1024 x 768 window, a left-button drag over the lower-left panel paints
// the map (grey in the panel, raised red on the grid), the right button
// paints nothing, and Escape or closing the window ends it with code 0.
#include "testkit/StampfieldColours.h"
#include "tests/support/OverlayReader.h"
#include "tests/support/ProgramTest.h"

#include <string>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class StampfieldProgram : public ProgramTest {
protected:
    void SetUp() override { Start("Stampfield"); }

    RgbImage Capture()
    {
        SleepMs(300);  // the frame after the last input
        return ProgramTest::Capture();
    }

    // Rubs back and forth around a panel point (x, up pixels above the
    // bottom edge) with the button held: many moves, many stamps.
    void Rub(MouseButton button, int x, int up, int passes)
    {
        const int y = kHeight - up;
        ASSERT_TRUE(client.MovePointerTo(window, x - 4, y));
        ASSERT_TRUE(client.ButtonDown(button));
        for (int n = 0; n < passes; ++n) {
            ASSERT_TRUE(client.MoveInSteps(window, x - 4, y, x + 4, y, 8, 5));
            ASSERT_TRUE(client.MoveInSteps(window, x + 4, y, x - 4, y, 8, 5));
        }
        ASSERT_TRUE(client.ButtonUp(button));
    }
};

TEST_F(StampfieldProgram, OpensWithABlueGridAndABlackPanel)
{
    WindowGeometry geometry;
    ASSERT_TRUE(client.Geometry(window, &geometry));
    EXPECT_EQ(geometry.width, kWidth);
    EXPECT_EQ(geometry.height, kHeight);
    const RgbImage frame = Capture();
    ASSERT_EQ(frame.Width(), kWidth);
    ASSERT_EQ(frame.Height(), kHeight);
    EXPECT_GT(frame.Count(IsGridBlue), 50000);
    EXPECT_EQ(frame.Count(IsGridRed), 0);
    int x = 0;
    int y = 0;
    EXPECT_EQ(BrightestInPanel(frame, &x, &y), 0) << "at " << x << ", " << y;
    EXPECT_TRUE(IsOutlineGrey(frame.Pixel(150, kHeight - 75)) || IsOutlineGrey(frame.Pixel(149, kHeight - 75)))
        << "the panel's grey right side";
}

// A left-button stroke shows grey under the pointer and raises the grid red.
TEST_F(StampfieldProgram, LeftDragPaintsAVisibleStroke)
{
    Rub(MouseButton::Left, 75, 75, 10);
    ASSERT_TRUE(client.Drag(window, MouseButton::Left, 20, kHeight - 120, 130, kHeight - 30, 30));
    const RgbImage frame = Capture();
    int x = 0;
    int y = 0;
    EXPECT_GT(BrightestInPanel(frame, &x, &y), 200);
    EXPECT_NEAR(x, 75, 8);
    EXPECT_NEAR(y, kHeight - 75, 8);
    EXPECT_GT(frame.Pixel(40, kHeight - 95).r, 0) << "the diagonal stroke";
    EXPECT_EQ(frame.Pixel(20, kHeight - 20).r, 0) << "off the stroke the panel stays black";
    EXPECT_GT(frame.Count(IsGridRed), 200);
}

// The right button paints nothing, and neither does a press with no movement
// or a left drag outside the panel.
TEST_F(StampfieldProgram, RightButtonAndPressesWithoutMovementPaintNothing)
{
    Rub(MouseButton::Right, 75, 75, 6);
    ASSERT_TRUE(client.MovePointerTo(window, 60, kHeight - 60));
    ASSERT_TRUE(client.ButtonDown(MouseButton::Left));
    ASSERT_TRUE(client.ButtonUp(MouseButton::Left));
    ASSERT_TRUE(client.Drag(window, MouseButton::Left, 300, 300, 700, 500, 20));
    const RgbImage frame = Capture();
    int x = 0;
    int y = 0;
    EXPECT_EQ(BrightestInPanel(frame, &x, &y), 0) << "at " << x << ", " << y;
    EXPECT_EQ(frame.Count(IsGridRed), 0);
}

// Real key presses: 2 moves the displacement to the GPU and the grid still
// rises red where the panel was painted, C flattens it, 1 goes back, and H
// hides the overlay and shows it again.
TEST_F(StampfieldProgram, KeysSwitchTheTechniqueClearTheMapAndHideTheOverlay)
{
    EXPECT_TRUE(ReadOverlay(Capture()).empty());
    ASSERT_TRUE(TapKeyInWindow(XK_2));
    EXPECT_TRUE(WaitForOverlayLine(0, "2: GPU displacement")) << OverlayNow();
    Rub(MouseButton::Left, 75, 75, 10);
    EXPECT_TRUE(WaitForOverlayLine(1, "stroke CPU: upload ", true)) << OverlayNow();
    EXPECT_GT(Capture().Count(IsGridRed), 200);

    ASSERT_TRUE(TapKeyInWindow(XK_c));
    const std::int64_t deadline = MonotonicMs() + kWaitMs;
    RgbImage frame = Capture();
    while ((frame.Count(IsGridRed) > 0 || BrightestInPanel(frame) > 0) && MonotonicMs() < deadline) {
        frame = Capture();
    }
    EXPECT_EQ(frame.Count(IsGridRed), 0);
    EXPECT_EQ(BrightestInPanel(frame), 0);

    ASSERT_TRUE(TapKeyInWindow(XK_1));
    EXPECT_TRUE(WaitForOverlayLine(0, "1: CPU displacement")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_h));
    EXPECT_TRUE(WaitForNoOverlay()) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_h));
    EXPECT_TRUE(WaitForOverlayLine(0, "1: CPU displacement")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_Escape));
    ExpectCleanExit();
}

// On OpenGL 1.5 there are no shaders: 2 is refused with a line, and the
// grid is still displaced on the CPU.
class StampfieldOnOpenGl15 : public ProgramTest {};

TEST_F(StampfieldOnOpenGl15, RefusesTheGpuTechnique)
{
    ASSERT_FALSE(emptyFolder.Path().empty());
    ASSERT_TRUE(StartAnsweredNo(TheProgram("Stampfield"), emptyFolder.Path(), {"MESA_GL_VERSION_OVERRIDE=1.5"}))
        << Report();
    ASSERT_TRUE(TapKeyInWindow(XK_2));
    EXPECT_TRUE(WaitForOverlayLine(4, "key 2 refused: needs OpenGL 2.0 shaders")) << OverlayNow();
    EXPECT_TRUE(WaitForOverlayLine(0, "1: CPU displacement")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_Escape));
    ExpectCleanExit();
}

TEST_F(StampfieldProgram, EscapeEndsTheRunWithZero)
{
    Rub(MouseButton::Left, 40, 40, 2);
    ASSERT_TRUE(client.Focus(window));
    ASSERT_TRUE(client.TapKey(XK_Escape));
    ExpectCleanExit();
    EXPECT_EQ(run.Stdout(), "");
}

TEST_F(StampfieldProgram, ClosingTheWindowEndsTheRunWithZero)
{
    ASSERT_TRUE(client.SendDeleteWindow(window));
    ExpectCleanExit();
}

}  // namespace
