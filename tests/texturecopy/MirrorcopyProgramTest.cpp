// The Mirrorcopy program itself on a private X server: answered No, it shows
// the textured teapot in an 800 x 600 client area, turns the teapot and the
// dodecahedron under real drags, and ends with exit code 0.
#include "testkit/MirrorcopyColours.h"
#include "tests/support/OverlayReader.h"
#include "tests/support/ProgramTest.h"

#include <string>
#include <vector>

namespace {

// Pixels above the read-out rows that are background in one capture and
// not in the other: how far the teapot's outline moved.
int OutlineChange(const RgbImage& a, const RgbImage& b)
{
    int count = 0;
    for (int y = 0; y < a.Height() - 30; ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (Near(a.Pixel(x, y), kTeapotBackground, 2) != Near(b.Pixel(x, y), kTeapotBackground, 2)) {
                ++count;
            }
        }
    }
    return count;
}

class MirrorcopyProgram : public ProgramTest {
protected:
    void SetUp() override { Start("Mirrorcopy"); }
};

// A normal frame: the second clear colour around the teapot, the teapot in
// the copy's pink and green, the white read-out in the lower-left corner.
TEST_F(MirrorcopyProgram, ShowsTheTexturedTeapotAndEscapeEndsIt)
{
    WindowGeometry geometry;
    ASSERT_TRUE(client.Geometry(window, &geometry));
    EXPECT_EQ(geometry.width, 800);
    EXPECT_EQ(geometry.height, 600);

    const RgbImage frame = Capture();
    ASSERT_EQ(frame.Width(), 800);
    ASSERT_EQ(frame.Height(), 600);
    const int background[][2] = {{10, 10}, {790, 10}, {790, 590}, {400, 10}, {128, 472}, {40, 400}};
    for (const auto& p : background) {
        const Rgb c = frame.Pixel(p[0], p[1]);
        EXPECT_TRUE(Near(c, kTeapotBackground, 2)) << p[0] << ", " << p[1] << ": " << c.r << " " << c.g << " " << c.b;
    }
    int pink = 0;
    int green = 0;
    for (int y = 220; y < 440; ++y) {
        for (int x = 230; x < 570; ++x) {
            const Rgb c = frame.Pixel(x, y);
            pink += Pinkish(c) ? 1 : 0;
            green += Greenish(c) ? 1 : 0;
        }
    }
    EXPECT_GT(pink, 5000);
    EXPECT_GT(green, 5000);
    int white = 0;
    for (int y = 575; y < 600; ++y) {
        for (int x = 0; x < 150; ++x) {
            white += Near(frame.Pixel(x, y), kReadOutWhite, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 100) << "no read-out";

    ASSERT_TRUE(client.Focus(window));
    ASSERT_TRUE(client.TapKey(XK_Escape));
    ExpectCleanExit();
    EXPECT_TRUE(client.WaitForWindowGone(window, 5000));
    EXPECT_EQ(run.Stderr().find("freeglut"), std::string::npos) << run.Stderr();
}

TEST_F(MirrorcopyProgram, ClosingTheWindowEndsIt)
{
    ASSERT_TRUE(client.SendDeleteWindow(window));
    ExpectCleanExit();
}

// A left drag of 270 pixels turns the teapot a quarter: its outline moves.
// The dodecahedron's bob alone changes only the colours, not the outline.
TEST_F(MirrorcopyProgram, LeftDragTurnsTheTeapot)
{
    const RgbImage before = Capture();
    SleepMs(500);
    const RgbImage still = Capture();
    EXPECT_LT(OutlineChange(before, still), 200);

    ASSERT_TRUE(client.Drag(window, MouseButton::Left, 100, 300, 370, 300));
    SleepMs(500);
    EXPECT_GT(OutlineChange(before, Capture()), 5000);
}

// A right drag of 90 pixels downward tips the dodecahedron by 30 degrees:
// its darker faces turn to the front, so much less of the teapot is bright
// green, while the teapot's outline stays where it was.
TEST_F(MirrorcopyProgram, RightDragTurnsTheDodecahedron)
{
    const RgbImage before = Capture();
    const int greenBefore = before.Count(Greenish);
    ASSERT_GT(greenBefore, 20000);

    ASSERT_TRUE(client.Drag(window, MouseButton::Right, 700, 100, 700, 190));
    SleepMs(500);
    const RgbImage after = Capture();
    EXPECT_LT(after.Count(Greenish), greenBefore * 7 / 10);
    EXPECT_LT(OutlineChange(before, after), 200);
}

// Real key presses: each of 1-4 names its path in the overlay, H hides it
// and shows it again, and the teapot is drawn all along.
TEST_F(MirrorcopyProgram, KeysChooseTheCopyPathAndHHidesTheOverlay)
{
    EXPECT_TRUE(ReadOverlay(Capture()).empty());
    const struct {
        XKeySym key;
        const char* line;
    } cases[] = {
        {XK_2, "2: glTexSubImage2D from glReadPixels"},
        {XK_3, "3: glCopyTexSubImage2D"},
        {XK_4, "4: Framebuffer object"},
        {XK_1, "1: glTexImage2D from glReadPixels"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(TapKeyInWindow(c.key));
        EXPECT_TRUE(WaitForOverlayLine(0, c.line)) << OverlayNow();
        EXPECT_GT(Capture().Count(Greenish), 20000) << c.line;
    }
    EXPECT_TRUE(WaitForOverlayLine(1, "to texture ", true)) << OverlayNow();
    EXPECT_TRUE(WaitForOverlayLine(2, "frame ", true)) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_h));
    EXPECT_TRUE(WaitForNoOverlay()) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_h));
    EXPECT_TRUE(WaitForOverlayLine(0, "1: glTexImage2D from glReadPixels")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_Escape));
    ExpectCleanExit();
}

// Real key presses for the help and the pause: F1 lists the keys in place
// of the overlay's lines and again goes back to them; so does ?, typed as
// on a US layout, shift and /. P holds the bob (the teapot's picture stays
// the same frame after frame) and again lets it go on; Home turns a
// dragged teapot back.
TEST_F(MirrorcopyProgram, HelpPauseAndHomeFromTheKeyboard)
{
    const std::string title = "every key; F1 again hides this";
    ASSERT_TRUE(TapKeyInWindow(XK_F1));
    EXPECT_TRUE(WaitForOverlayLine(0, title)) << OverlayNow();
    EXPECT_TRUE(WaitForOverlayLine(1, "1      glTexImage2D from glReadPixels")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_F1));
    EXPECT_TRUE(WaitForOverlayLine(0, "1: glTexImage2D from glReadPixels")) << OverlayNow();
    ASSERT_TRUE(client.KeyDown(XK_Shift_L) && TapKeyInWindow(XK_slash) && client.KeyUp(XK_Shift_L));
    EXPECT_TRUE(WaitForOverlayLine(0, title)) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_slash));
    EXPECT_TRUE(WaitForOverlayLine(0, "1: glTexImage2D from glReadPixels")) << OverlayNow();

    // The teapot's picture, above the read-out and below the band.
    const auto teapot = [this]() {
        const RgbImage frame = Capture();
        const int top = 150;
        const int rows = frame.Height() - top - 30;
        const std::size_t rowBytes = 3 * static_cast<std::size_t>(frame.Width());
        const auto first = frame.Bytes().begin() + static_cast<long>(top * rowBytes);
        return RgbImage(frame.Width(), rows, std::vector<std::uint8_t>(first, first + static_cast<long>(rows * rowBytes)));
    };
    ASSERT_TRUE(TapKeyInWindow(XK_p));
    EXPECT_TRUE(WaitForOverlayLine(5, "bob paused: P goes on")) << OverlayNow();
    const RgbImage held = teapot();
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(CountDifferent(teapot(), held, 0), 0) << "the bob moved while paused";
    }
    ASSERT_TRUE(TapKeyInWindow(XK_p));
    const std::int64_t deadline = MonotonicMs() + kWaitMs;
    int moved = 0;
    while (moved < 500 && MonotonicMs() < deadline) {
        moved = CountDifferent(teapot(), held, 16);
    }
    EXPECT_GE(moved, 500) << "the bob did not go on";

    ASSERT_TRUE(client.Drag(window, MouseButton::Left, 400, 300, 600, 300));
    EXPECT_TRUE(WaitForOverlayLine(3, "teapot 67 0, dodecahedron 0 0 deg")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_Home));
    EXPECT_TRUE(WaitForOverlayLine(3, "teapot 0 0, dodecahedron 0 0 deg")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_Escape));
    ExpectCleanExit();
}

// On an OpenGL 2.1 without framebuffer objects or timer queries, 4 is
// refused with a line and the path stays; the cost is CPU time.
class MirrorcopyLimitedContext : public ProgramTest {};

TEST_F(MirrorcopyLimitedContext, RefusesTheFramebufferPathAndTimesOnTheCpu)
{
    ASSERT_FALSE(emptyFolder.Path().empty());
    ASSERT_TRUE(StartAnsweredNo(
        TheProgram("Mirrorcopy"), emptyFolder.Path(),
        {"MESA_GL_VERSION_OVERRIDE=2.1",
         "MESA_EXTENSION_OVERRIDE=-GL_ARB_framebuffer_object -GL_EXT_framebuffer_object -GL_ARB_timer_query"}))
        << Report();
    ASSERT_TRUE(TapKeyInWindow(XK_3));
    EXPECT_TRUE(WaitForOverlayLine(0, "3: glCopyTexSubImage2D")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_4));
    EXPECT_TRUE(WaitForOverlayLine(4, "key 4 refused: no framebuffer objects here")) << OverlayNow();
    EXPECT_TRUE(WaitForOverlayLine(0, "3: glCopyTexSubImage2D")) << OverlayNow();
    EXPECT_TRUE(WaitForOverlayLine(1, "to texture ", true)) << OverlayNow();
    EXPECT_NE(OverlayNow().find(" ms, CPU with glFinish]"), std::string::npos) << OverlayNow();
    EXPECT_GT(Capture().Count(Greenish), 20000);
    ASSERT_TRUE(TapKeyInWindow(XK_Escape));
    ExpectCleanExit();
}

// With no display there is no window: the shell's start-up failure line and
// exit code 1, never GLUT's own exit.
TEST(MirrorcopyWithoutDisplay, FailsThroughTheShell)
{
    const TempFolder folder("velkor-run");
    ASSERT_FALSE(folder.Path().empty());
    ProgramRun run;
    ASSERT_TRUE(run.Start(ProgramPath("Mirrorcopy"), folder.Path(), ""));
    int code = -1;
    ASSERT_TRUE(run.WaitForExit(15000, &code));
    EXPECT_EQ(code, 1);
    bool reported = false;
    for (const std::string& line : SplitLines(run.Stderr())) {
        reported = reported || line.rfind("Mirrorcopy: start-up failed:", 0) == 0;
    }
    EXPECT_TRUE(reported) << run.Stderr();
    EXPECT_EQ(run.Stderr().find("freeglut"), std::string::npos) << run.Stderr();
}

}  // namespace
