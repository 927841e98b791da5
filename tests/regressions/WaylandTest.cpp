// The programs under Weston, end to end. Weston's headless backend offers
// no seat, and without one SDL 2.26's Wayland driver crashes as it starts
// and XWayland has no keyboard or pointer to take test input from; so Weston
// runs here with its X11 backend, as one window on a private Xvfb whose
// keyboard and pointer are its seat. Nothing in it draws on a GPU: Weston
// composes with pixman and Mesa's EGL gives its Wayland clients llvmpipe
// through its software path, presenting through shared memory.
// - Under XWayland, with WAYLAND_DISPLAY set as on a Wayland desktop, the
//   programs are X clients; the harness drives them on XWayland's display.
// - Natively (SDL_VIDEODRIVER=wayland), Brightfold and Stampfield draw on
//   Weston's output, read back from Weston's window, and take input through
//   it. The start-up question is SDL's X box on the Xvfb (the XWayland of a
//   desktop). Mirrorcopy's freeglut needs an X display: without one it says
//   so in one line.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "testkit/Files.h"
#include "testkit/StampfieldColours.h"
#include "tests/support/FirstFrames.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/WestonSession.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// Lines the program printed besides those of libdecor, which SDL's Wayland
// driver loads and which says so when it has no decoration plugin.
std::vector<std::string> OwnLines(const std::string& stderrText)
{
    std::vector<std::string> own;
    for (const std::string& line : SplitLines(stderrText)) {
        if (line != "Couldn't open plugin directory: No such file or directory" &&
            line != "No plugins found, falling back on no decorations") {
            own.push_back(line);
        }
    }
    return own;
}

class UnderWeston : public ProgramSession {
public:
    static constexpr int kOutside = 64;  // pixels of the screen beside Weston's window

    // A program's environment on Weston through SDL's Wayland driver; the
    // leak check off (SDL's Wayland driver leaves its frame at exit).
    std::vector<std::string> NativeEnvironment() const
    {
        std::vector<std::string> env = weston.ClientEnvironment();
        env.push_back("SDL_VIDEODRIVER=wayland");
        env.push_back(WithoutLeakCheck());
        return env;
    }

    // A private Xvfb and Weston on it; with XWayland, the session's client
    // is XWayland's, otherwise the Xvfb's.
    bool StartWeston(bool xwayland)
    {
        // The screen a strip wider than Weston's window, so that the pointer
        // can leave the window and come back (see TapKeyOnOutput).
        if (!server.Start(kScreenWidth + kOutside, kScreenHeight)) {
            return Failed("Xvfb did not start: " + server.Log());
        }
        if (!weston.Start(Weston::Backend::NestedInX, kScreenWidth, kScreenHeight, xwayland, server.Display())) {
            return Failed("Weston did not start:\n" + weston.Log());
        }
        if (!output.Open(server.Display())) {
            return Failed("cannot connect to the Xvfb at " + server.Display());
        }
        if (!UseDisplay(xwayland ? weston.XwaylandDisplay() : server.Display())) {
            return false;
        }
        if (xwayland) {
            client.ReadWindowsThemselves();
        }
        return true;
    }

    // Polls what Weston's window shows until the condition holds.
    bool WaitForOutput(const std::function<bool(const RgbImage&)>& holds)
    {
        const std::int64_t deadline = MonotonicMs() + kWaitMs;
        while (MonotonicMs() < deadline) {
            const XWindow composed = FindWestonWindow(output);
            if (composed != 0 && output.CaptureWindow(composed, &shown) && holds(shown)) {
                return true;
            }
            SleepMs(50);
        }
        return Failed("Weston's output never showed what was waited for");
    }

    // Clicks the program's surface where the last look at the output found
    // its frame, which gives it Weston's keyboard focus as it would for a
    // user (a window mapped, or made fullscreen, does not always get it),
    // then gives Weston's window the X focus and taps the key: Weston hands
    // it to the surface that has its keyboard focus. A click without a
    // movement changes nothing in any of the programs.
    bool TapKeyOnOutput(XKeySym key)
    {
        const XWindow composed = FindWestonWindow(output);
        if (composed == 0 || frameX_ < 0) {
            return false;
        }
        // Moved there from a pixel beside it: a move to where the pointer
        // already is makes no motion event, and Weston would click where it
        // last saw the pointer, which in a new session is over the panel's
        // terminal launcher.
        // The pointer goes out of Weston's window and comes back first: a
        // Weston that missed the crossing into its window when it mapped it
        // under the pointer takes no motion until it sees one, and would
        // click where its pointer started, over the panel's terminal
        // launcher.
        WindowGeometry placed;
        if (!output.Geometry(composed, &placed) || !output.MovePointer(placed.x + placed.width + kOutside / 2, placed.y + 10)) {
            return false;
        }
        SleepMs(20);
        return output.MovePointerTo(composed, frameX_, frameY_) && output.ButtonDown(MouseButton::Left) &&
               output.ButtonUp(MouseButton::Left) && output.Focus(composed) && output.TapKey(key);
    }

    // Waits for the program's frame on the output and notes where it is.
    bool WaitForProgramOnOutput(const ProgramInfo& program)
    {
        if (!WaitForOutput([&](const RgbImage& image) { return ShowsFirstFrameOf(program, image); })) {
            return false;
        }
        // The program's pixel nearest the median of all of them: the first
        // one found from the top could be one of the few of the program's
        // colour elsewhere on the output (the green prompt of the panel's
        // terminal icon is Mirrorcopy's green), and a click there would
        // start a terminal, which would then take the keys.
        std::vector<int> xs, ys;
        for (int y = 0; y < shown.Height(); y += 4) {
            for (int x = 0; x < shown.Width(); x += 4) {
                if (FirstFrameOf(program).colour(shown.Pixel(x, y))) {
                    xs.push_back(x);
                    ys.push_back(y);
                }
            }
        }
        if (xs.empty()) {
            return Failed("no pixel of the program's frame to click on");
        }
        std::vector<int> sortedX = xs, sortedY = ys;
        std::nth_element(sortedX.begin(), sortedX.begin() + sortedX.size() / 2, sortedX.end());
        std::nth_element(sortedY.begin(), sortedY.begin() + sortedY.size() / 2, sortedY.end());
        const int midX = sortedX[sortedX.size() / 2];
        const int midY = sortedY[sortedY.size() / 2];
        long best = -1;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const long d = static_cast<long>(xs[i] - midX) * (xs[i] - midX) + static_cast<long>(ys[i] - midY) * (ys[i] - midY);
            if (best < 0 || d < best) {
                best = d;
                frameX_ = xs[i];
                frameY_ = ys[i];
            }
        }
        return true;
    }

    // Taps Escape until the program ends, with a deadline: a key that comes
    // while the compositor has not yet given the new surface its keyboard
    // focus reaches no one. The exit code, or -1.
    int EndWithEscape(const std::function<bool()>& tapEscape)
    {
        const std::int64_t deadline = MonotonicMs() + kWaitMs;
        while (run.Running() && MonotonicMs() < deadline && tapEscape()) {
            for (const std::int64_t tapped = MonotonicMs(); run.Running() && MonotonicMs() - tapped < 500;) {
                SleepMs(10);
            }
        }
        return ExitCode();
    }
    int EndWithEscapeInWindow()
    {
        return EndWithEscape([this] { return TapKeyInWindow(XK_Escape); });
    }
    int EndWithEscapeOnOutput()
    {
        return EndWithEscape([this] { return TapKeyOnOutput(XK_Escape); });
    }

    Weston weston;
    XClient output;  // of the Xvfb, where Weston's window shows its output
    RgbImage shown;

private:
    int frameX_ = -1;
    int frameY_ = -1;
};

// --------------------------------------------------------------- XWayland

class OnXwayland : public ::testing::TestWithParam<ProgramInfo> {};

// On a Wayland desktop the programs stay X clients, of XWayland.
TEST_P(OnXwayland, RunsAsAnXClientAndEndsWithEscape)
{
    const ProgramInfo& program = GetParam();
    UnderWeston s;
    ASSERT_TRUE(s.StartWeston(true)) << s.Report();
    ASSERT_TRUE(s.Launch(ProgramPath(program.name), ProgramDir(), s.weston.ClientEnvironment())) << s.Report();
    ASSERT_TRUE(s.Answer(program.title, XK_Escape)) << s.Report();
    ASSERT_TRUE(s.WaitForWindow(program.title, program.width, program.height)) << s.Report();
    const std::int64_t deadline = MonotonicMs() + kWaitMs;
    RgbImage frame;
    while (!(s.client.CaptureWindow(s.window, &frame) && ShowsFirstFrameOf(program, frame)) && MonotonicMs() < deadline) {
        SleepMs(50);
    }
    EXPECT_TRUE(ShowsFirstFrameOf(program, frame)) << "no frame of the program";
    EXPECT_EQ(s.EndWithEscapeInWindow(), 0) << s.Report();
    EXPECT_EQ(s.run.Stderr(), "");
}

// Yes: XWayland offers the program's size as a mode and shows it scaled
// over the output; the window covers the screen, which keeps its own size.
TEST(OnXwaylandFullscreen, StampfieldCoversTheScreenAndEndsWithEscape)
{
    const ProgramInfo& program = *FindProgram("Stampfield");
    UnderWeston s;
    ASSERT_TRUE(s.StartWeston(true)) << s.Report();
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s.client.ScreenSize(&width, &height));
    ASSERT_TRUE(s.Launch(ProgramPath(program.name), ProgramDir(), s.weston.ClientEnvironment())) << s.Report();
    ASSERT_TRUE(s.Answer(program.title, XK_Return)) << s.Report();
    EXPECT_EQ(s.client.WaitForMessageBox("Error", 1000), 0u) << "the mode was offered";
    ASSERT_TRUE(s.WaitForWindow(program.title, width, height)) << s.Report();
    ASSERT_TRUE(s.WaitForProgramOnOutput(program)) << s.Report();
    EXPECT_EQ(s.EndWithEscapeInWindow(), 0) << s.Report();
    int after = 0;
    int afterHeight = 0;
    ASSERT_TRUE(s.client.ScreenSize(&after, &afterHeight));
    EXPECT_EQ(after, width);
    EXPECT_EQ(afterHeight, height);
}

INSTANTIATE_TEST_SUITE_P(Programs, OnXwayland, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<ProgramInfo>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------- native Wayland

class Natively : public ::testing::TestWithParam<const char*> {};

TEST_P(Natively, DrawsOnWestonTakesInputAndEndsWithEscape)
{
    const ProgramInfo& program = *FindProgram(GetParam());
    UnderWeston s;
    ASSERT_TRUE(s.StartWeston(false)) << s.Report();
    std::vector<std::string> env = s.NativeEnvironment();
    ASSERT_TRUE(s.Launch(ProgramPath(program.name), ProgramDir(), env)) << s.Report();
    ASSERT_TRUE(s.Answer(program.title, XK_Escape)) << s.Report();
    ASSERT_TRUE(s.WaitForProgramOnOutput(program)) << s.Report();
    EXPECT_EQ(s.client.FindWindow(program.title), 0u) << "a Wayland window, not an X one";
    EXPECT_EQ(s.EndWithEscapeOnOutput(), 0) << s.Report();
    EXPECT_TRUE(OwnLines(s.run.Stderr()).empty()) << s.Report();
}

INSTANTIATE_TEST_SUITE_P(Programs, Natively, ::testing::Values("Brightfold", "Stampfield"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

// Yes: SDL's Wayland driver offers the program's size as a mode, which the
// compositor shows scaled to its whole output. A stroke in the lower-left
// panel, given through Weston's seat, paints the height map.
TEST(NativeFullscreen, StampfieldFillsTheOutputAndPaints)
{
    const ProgramInfo& program = *FindProgram("Stampfield");
    UnderWeston s;
    ASSERT_TRUE(s.StartWeston(false)) << s.Report();
    std::vector<std::string> env = s.NativeEnvironment();
    ASSERT_TRUE(s.Launch(ProgramPath(program.name), ProgramDir(), env)) << s.Report();
    ASSERT_TRUE(s.Answer(program.title, XK_Return)) << s.Report();
    // The frame over the whole output: the grid in the middle, the panel's
    // black in the lower-left corner.
    ASSERT_TRUE(s.WaitForOutput([&](const RgbImage& image) {
        return ShowsFirstFrameOf(program, image) && BrightestInPanel(image) == 0 && IsBlackish(image.Pixel(5, 1018));
    })) << s.Report();
    EXPECT_EQ(s.client.WaitForMessageBox("Error", 0), 0u) << "the mode was offered";

    ASSERT_TRUE(s.output.Drag(FindWestonWindow(s.output), MouseButton::Left, 40, 930, 130, 990));
    EXPECT_TRUE(s.WaitForOutput([](const RgbImage& image) { return BrightestInPanel(image) > 50; }))
        << "the stroke painted nothing";
    ASSERT_TRUE(s.WaitForProgramOnOutput(program)) << s.Report();
    EXPECT_EQ(s.EndWithEscapeOnOutput(), 0) << s.Report();
    EXPECT_TRUE(OwnLines(s.run.Stderr()).empty()) << s.Report();
}

// ------------------------------------------------ Mirrorcopy's freeglut

struct GlutCase {
    const char* name;
    bool xwayland;  // an X display beside the compositor
};

class MirrorcopyNatively : public ::testing::TestWithParam<GlutCase> {};

// freeglut needs an X display whatever draws the window: with XWayland
// there it runs on Wayland; without, it ends at start-up saying so.
TEST_P(MirrorcopyNatively, RunsWithXwaylandAndSaysItNeedsItWithout)
{
    const ProgramInfo& program = *FindProgram("Mirrorcopy");
    UnderWeston s;
    ASSERT_TRUE(s.StartWeston(GetParam().xwayland)) << s.Report();
    std::vector<std::string> env = s.NativeEnvironment();
    if (!GetParam().xwayland) {
        // No X at all: the question cannot be shown either (zenity would
        // show it on Wayland; it is kept out of this run).
        env.push_back("DISPLAY=");
        env.push_back(PathWithout("zenity"));
        ASSERT_TRUE(s.Launch(ProgramPath(program.name), ProgramDir(), env)) << s.Report();
        EXPECT_EQ(s.ExitCode(), 1) << s.Report();
        const std::vector<std::string> lines = OwnLines(s.run.Stderr());
        ASSERT_EQ(lines.size(), 2u) << s.Report();
        EXPECT_EQ(lines[0].rfind("Mirrorcopy: the message box \"Run in fullscreen mode?\" could not be shown: ", 0), 0u)
            << lines[0];
        EXPECT_EQ(lines[1], "Mirrorcopy: start-up failed: the scene did not initialise: GLUT needs an X display "
                            "(XWayland, under Wayland): DISPLAY is not set");
        return;
    }
    ASSERT_TRUE(s.Launch(ProgramPath(program.name), ProgramDir(), env)) << s.Report();
    ASSERT_TRUE(s.Answer(program.title, XK_Escape)) << s.Report();
    ASSERT_TRUE(s.WaitForProgramOnOutput(program)) << s.Report();
    EXPECT_EQ(s.client.FindWindow(program.title), 0u) << "a Wayland window, not an X one of XWayland's";
    EXPECT_EQ(s.EndWithEscapeOnOutput(), 0) << s.Report();
}

INSTANTIATE_TEST_SUITE_P(Displays, MirrorcopyNatively,
                         ::testing::Values(GlutCase{"WithXwayland", true}, GlutCase{"WithoutX", false}),
                         [](const ::testing::TestParamInfo<GlutCase>& param) { return std::string(param.param.name); });

}  // namespace
