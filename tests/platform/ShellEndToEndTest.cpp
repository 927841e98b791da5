// The shell end to end on the real SDL2 layer: the probe programs run on a
// private Xvfb each, driven with real X input and read back from the screen.
#include "tests/platform/ProbeSession.h"

#include "platform/Win32.h"
#include "tests/platform/ProbeScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kLargeScreenWidth = 1280;
constexpr int kLargeScreenHeight = 1024;
const Rgb kProbeColour{kProbeRed, kProbeGreen, kProbeBlue};

// Where the layer puts a framed window's client area: the outer rectangle
// starts at the position the shell asks for (the screen's origin), so the
// client sits inside it by the frame AdjustWindowRectEx adds.
void FrameOffset(int* left, int* top)
{
    RECT rectangle{0, 0, 100, 100};
    AdjustWindowRectEx(&rectangle, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    *left = -rectangle.left;
    *top = -rectangle.top;
}

// The lines the input hooks printed, in order.
std::vector<std::string> HookLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> hooks;
    for (const std::string& line : lines) {
        if (line.rfind("left ", 0) == 0 || line.rfind("right ", 0) == 0 || line.rfind("paint ", 0) == 0) {
            hooks.push_back(line);
        }
    }
    return hooks;
}

// Waits for at least `count` hook lines, then for the output to settle, so
// a loaded machine gets the time it needs and late extra calls still show.
void WaitForHooks(ProbeSession& s, std::size_t count)
{
    s.WaitFor([count](const std::vector<std::string>& lines) { return HookLines(lines).size() >= count; });
    ASSERT_TRUE(s.WaitForQuiet()) << s.Report();
}

// Every sample of a 5 x 5 grid over the window shows the probe's colour.
void ExpectProbeColour(XClient& x, XWindow window)
{
    RgbImage image;
    ASSERT_TRUE(x.CaptureWindow(window, &image));
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const int px = (image.Width() - 1) * column / 4;
            const int py = (image.Height() - 1) * row / 4;
            const Rgb pixel = image.Pixel(px, py);
            EXPECT_TRUE(Near(pixel, kProbeColour, 2))
                << "at " << px << "," << py << ": " << pixel.r << " " << pixel.g << " " << pixel.b;
        }
    }
}

// A probe on a large screen, answered No, running windowed.
class WindowedProbe : public ::testing::Test {
protected:
    void StartProbe(const ProbeKind& kind)
    {
        ASSERT_TRUE(s.Start(kind, kLargeScreenWidth, kLargeScreenHeight));
        ASSERT_TRUE(s.AnswerQuestion(XK_Escape)) << s.Report();
        ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    }

    // Escape, then the run must end cleanly.
    void EndWithEscape()
    {
        ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
        EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    }

    ProbeSession s;
};

// ------------------------------------------------------------ start-up

class StartupQuestion : public ::testing::TestWithParam<const ProbeKind*> {};

TEST_P(StartupQuestion, IsAskedBeforeAnyWindowWithTheTitleAsCaption)
{
    const ProbeKind& kind = *GetParam();
    ProbeSession s;
    ASSERT_TRUE(s.Start(kind, kLargeScreenWidth, kLargeScreenHeight));
    const XWindow box = s.client.WaitForMessageBox(kind.title, kWaitMs);
    ASSERT_NE(box, 0u) << s.Report();
    // Only the scene object exists while the question is open.
    SleepMs(300);
    EXPECT_EQ(s.client.FindWindow(kind.title), 0u);
    EXPECT_EQ(s.Lines(), std::vector<std::string>{"construct current=0"});
    ASSERT_TRUE(s.client.AnswerMessageBox(box, XK_Escape));
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
}

TEST_P(StartupQuestion, NoGivesAFramedWindowOfTheProgramSizeAtTheOrigin)
{
    const ProbeKind& kind = *GetParam();
    ProbeSession s;
    ASSERT_TRUE(s.Start(kind, kLargeScreenWidth, kLargeScreenHeight));
    ASSERT_TRUE(s.AnswerQuestion(XK_Escape)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();

    int left = 0;
    int top = 0;
    FrameOffset(&left, &top);
    WindowGeometry geometry;
    ASSERT_TRUE(s.client.Geometry(s.window, &geometry));
    EXPECT_EQ(geometry.width, kind.width);
    EXPECT_EQ(geometry.height, kind.height);
    EXPECT_EQ(geometry.x, left) << "outer left edge at the screen's origin";
    EXPECT_EQ(geometry.y, top) << "outer top edge at the screen's origin";
    EXPECT_GT(top, 0) << "a framed window has a caption above its client area";
    EXPECT_EQ(s.client.WaitForMessageBox("Error", 0), 0u);

    // Frames are presented: the window shows the scene's clear colour.
    ExpectProbeColour(s.client, s.window);

    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    ExpectOrderlyRun(s.Lines(), kind);
    EXPECT_EQ(s.run.Stderr(), "");
}

TEST_P(StartupQuestion, YesOnAScreenOfTheProgramSizeGivesABorderlessFullscreenWindow)
{
    const ProbeKind& kind = *GetParam();
    ProbeSession s;
    ASSERT_TRUE(s.Start(kind, kind.width, kind.height));
    ASSERT_TRUE(s.AnswerQuestion(XK_Return)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    EXPECT_TRUE(s.client.WaitForSize(s.window, kind.width, kind.height, kWaitMs));

    WindowGeometry geometry;
    ASSERT_TRUE(s.client.Geometry(s.window, &geometry));
    EXPECT_EQ(geometry.x, 0);
    EXPECT_EQ(geometry.y, 0);
    EXPECT_EQ(geometry.width, kind.width);
    EXPECT_EQ(geometry.height, kind.height);
    EXPECT_EQ(s.client.WaitForMessageBox("Error", 500), 0u) << "the mode is accepted: no error box";
    ExpectProbeColour(s.client, s.window);

    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    ExpectOrderlyRun(s.Lines(), kind);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s.client.ScreenSize(&width, &height));
    EXPECT_EQ(width, kind.width);
    EXPECT_EQ(height, kind.height);
}

// A larger screen that offers the probe's size as a second mode: Yes
// switches to it, Escape pressed at once ends the run (SDL takes the focus
// as its own only a while after a mode change; the key is the window's
// all the same), and the screen gets its own mode back.
TEST_P(StartupQuestion, YesOnALargerScreenOfferingTheModeSwitchesItUntilEscape)
{
    const ProbeKind& kind = *GetParam();
    ProbeSession s;
    ServerOptions options;
    options.modeWidth = kind.width;
    options.modeHeight = kind.height;
    ASSERT_TRUE(s.Start(kind, kLargeScreenWidth, kLargeScreenHeight, {}, options));
    ASSERT_TRUE(s.AnswerQuestion(XK_Return)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s.client.ScreenSize(&width, &height));
    EXPECT_EQ(width, kind.width);
    EXPECT_EQ(height, kind.height);

    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    ExpectOrderlyRun(s.Lines(), kind);
    ASSERT_TRUE(s.client.ScreenSize(&width, &height));
    EXPECT_EQ(width, kLargeScreenWidth);
    EXPECT_EQ(height, kLargeScreenHeight);
}

TEST_P(StartupQuestion, YesOnALargerScreenShowsTheErrorBoxThenRunsWindowed)
{
    const ProbeKind& kind = *GetParam();
    ProbeSession s;
    ASSERT_TRUE(s.Start(kind, kLargeScreenWidth, kLargeScreenHeight));
    ASSERT_TRUE(s.AnswerQuestion(XK_Return)) << s.Report();

    // The error box has no caption of its own: the platform's default.
    const XWindow box = s.client.WaitForMessageBox("Error", kWaitMs);
    ASSERT_NE(box, 0u) << s.Report();
    EXPECT_EQ(s.client.FindWindow(kind.title), 0u) << "the window comes after the box";
    ASSERT_TRUE(s.client.AnswerMessageBox(box, XK_Return));
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();

    int left = 0;
    int top = 0;
    FrameOffset(&left, &top);
    WindowGeometry geometry;
    ASSERT_TRUE(s.client.Geometry(s.window, &geometry));
    EXPECT_EQ(geometry.x, left);
    EXPECT_EQ(geometry.y, top);
    EXPECT_EQ(geometry.width, kind.width);
    EXPECT_EQ(geometry.height, kind.height);
    ExpectProbeColour(s.client, s.window);

    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    ExpectOrderlyRun(s.Lines(), kind);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s.client.ScreenSize(&width, &height));
    EXPECT_EQ(width, kLargeScreenWidth);
    EXPECT_EQ(height, kLargeScreenHeight);
}

INSTANTIATE_TEST_SUITE_P(Probes, StartupQuestion, ::testing::Values(&kDeltaProbe, &kAbsoluteProbe),
                         [](const ::testing::TestParamInfo<const ProbeKind*>& param) {
                             return std::string(param.param->name);
                         });

// ------------------------------------------------------- ending the run

enum class Ending { Escape, DeleteWindow, AltF4 };

class RunEnding : public WindowedProbe, public ::testing::WithParamInterface<Ending> {};

TEST_P(RunEnding, EndsWithExitCodeZeroAfterShutdownAndDestructor)
{
    StartProbe(kDeltaProbe);
    switch (GetParam()) {
    case Ending::Escape:
        ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
        break;
    case Ending::DeleteWindow:
        ASSERT_TRUE(s.client.SendDeleteWindow(s.window));
        break;
    case Ending::AltF4:
        ASSERT_TRUE(s.client.MovePointerTo(s.window, 5, 5) && s.client.Focus(s.window));
        ASSERT_TRUE(s.client.KeyDown(XK_Alt_L));
        ASSERT_TRUE(s.client.TapKey(XK_F4));
        ASSERT_TRUE(s.client.KeyUp(XK_Alt_L));
        break;
    }
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    EXPECT_FALSE(s.client.Viewable(s.window));
    ExpectOrderlyRun(s.Lines(), kDeltaProbe);
    EXPECT_EQ(s.run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Ways, RunEnding, ::testing::Values(Ending::Escape, Ending::DeleteWindow, Ending::AltF4),
                         [](const ::testing::TestParamInfo<Ending>& param) {
                             switch (param.param) {
                             case Ending::Escape: return std::string("Escape");
                             case Ending::DeleteWindow: return std::string("DeleteWindow");
                             case Ending::AltF4: return std::string("AltF4");
                             }
                             return std::string("Unknown");
                         });

TEST_F(WindowedProbe, KeysOtherThanEscapeDoNothing)
{
    StartProbe(kDeltaProbe);
    ASSERT_TRUE(s.TapKeyInWindow(XK_b));
    ASSERT_TRUE(s.WaitForQuiet());
    const std::size_t before = s.Lines().size();
    for (XKeySym key : {XK_Return, XK_space, XK_a, XK_F1, XK_Left}) {
        ASSERT_TRUE(s.TapKeyInWindow(key));
    }
    ASSERT_TRUE(s.WaitForQuiet(500));
    EXPECT_TRUE(s.run.Running());
    EXPECT_TRUE(s.client.Viewable(s.window));
    EXPECT_EQ(s.Lines().size(), before) << s.Report();
    EndWithEscape();
}

// Real X key presses reach a scene with the key hook as virtual-key codes:
// digits, letters (the same code shifted or not), F1, Home and the
// punctuation keys; Return and the arrows reach it not.
TEST_F(WindowedProbe, SceneKeysArriveAsTheirVirtualKeyCodes)
{
    StartProbe(kAbsoluteProbe);
    const struct {
        XKeySym key;
        const char* line;  // null: no line
    } cases[] = {
        {XK_1, "key 49"},          {XK_z, "key 90"},           {XK_F1, "key 112"},         {XK_Home, "key 36"},
        {XK_equal, "key 187"},     {XK_minus, "key 189"},      {XK_slash, "key 191"},      {XK_bracketleft, "key 219"},
        {XK_bracketright, "key 221"}, {XK_Return, nullptr},    {XK_Left, nullptr},         {XK_KP_Add, nullptr},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        ASSERT_TRUE(s.TapKeyInWindow(c.key));
        if (c.line != nullptr) {
            expected.push_back(c.line);
        }
    }
    s.WaitFor([&](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("key ", 0) == 0; }) >=
               static_cast<std::ptrdiff_t>(expected.size());
    });
    ASSERT_TRUE(s.WaitForQuiet(500));
    std::vector<std::string> keys;
    for (const std::string& line : s.Lines()) {
        if (line.rfind("key ", 0) == 0) {
            keys.push_back(line);
        }
    }
    EXPECT_EQ(keys, expected) << s.Report();
    EndWithEscape();
}

// ------------------------------------------------------------- failures

// Windowed, and fullscreen on a screen that takes the mode (which is put
// back before the scene is deleted).
class FailedInit : public ::testing::TestWithParam<bool> {};

TEST_P(FailedInit, ExitsWithOneLineNamingTheProgramWithoutShutdown)
{
    const bool fullscreen = GetParam();
    ProbeSession s;
    ASSERT_TRUE(s.Start(kDeltaProbe, fullscreen ? kDeltaProbe.width : kLargeScreenWidth,
                        fullscreen ? kDeltaProbe.height : kLargeScreenHeight, {"VELKOR_PROBE_FAIL_INIT=1"}));
    ASSERT_TRUE(s.AnswerQuestion(fullscreen ? XK_Return : XK_Escape)) << s.Report();
    EXPECT_EQ(s.ExitCode(), 1) << s.Report();
    EXPECT_EQ(s.run.Stderr(),
              "ProbeDelta: start-up failed: the scene did not initialise: the probe scene was told to fail\n");
    // Deleted without Shutdown, the context still current; never rendered.
    const std::vector<std::string> lines = s.Lines();
    EXPECT_EQ(IndexOfPrefix(lines, "shutdown"), -1) << s.Report();
    EXPECT_EQ(IndexOfPrefix(lines, "frame"), -1) << s.Report();
    EXPECT_EQ(IndexOf(lines, "render before init"), -1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "destroy current=1");
    EXPECT_EQ(s.client.WaitForMessageBox("Error", 0), 0u) << "no message on this path";
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s.client.ScreenSize(&width, &height));
    EXPECT_EQ(width, fullscreen ? kDeltaProbe.width : kLargeScreenWidth);
    EXPECT_EQ(height, fullscreen ? kDeltaProbe.height : kLargeScreenHeight);
}

INSTANTIATE_TEST_SUITE_P(Modes, FailedInit, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& param) {
    return std::string(param.param ? "Fullscreen" : "Windowed");
});

TEST(StartupFailure, ADeadDisplayExitsWithOneClearLine)
{
    const std::string dead = UnusedDisplay();
    ASSERT_FALSE(dead.empty());
    for (const ProbeKind* kind : {&kDeltaProbe, &kAbsoluteProbe}) {
        ProgramRun run;
        ASSERT_TRUE(run.Start(kind->path, "/tmp", dead));
        int code = -1;
        ASSERT_TRUE(run.WaitForExit(kWaitMs, &code)) << "no display must not hang";
        EXPECT_EQ(code, 1);
        // The line names the display it could not open.
        EXPECT_EQ(run.Stderr(), std::string(kind->name) + ": start-up failed: no display could be opened: no X server answers at " +
                                    dead + ", and WAYLAND_DISPLAY is not set\n");
    }
    ProgramRun run;
    ASSERT_TRUE(run.Start(kDeltaProbe.path, "/tmp", ""));
    int code = -1;
    ASSERT_TRUE(run.WaitForExit(kWaitMs, &code));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(run.Stderr(), "ProbeDelta: start-up failed: no display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
}

// --------------------------------------------------------- mouse routing

enum class Buttons { Left, Right, Both };

struct DeltaCase {
    Buttons buttons;
    std::vector<std::string> expected;  // the hook lines of the drag, in order
};

class DeltaRoutingDrag : public WindowedProbe, public ::testing::WithParamInterface<DeltaCase> {};

// From (100, 100) to (150, 80) in five equal steps: each one is (10, -4).
TEST_P(DeltaRoutingDrag, CallsTheButtonsHooksWithEachMovement)
{
    StartProbe(kDeltaProbe);
    const DeltaCase& drag = GetParam();
    ASSERT_TRUE(s.client.MovePointerTo(s.window, 100, 100));
    SleepMs(50);
    if (drag.buttons != Buttons::Right) {
        ASSERT_TRUE(s.client.ButtonDown(MouseButton::Left));
    }
    if (drag.buttons != Buttons::Left) {
        ASSERT_TRUE(s.client.ButtonDown(MouseButton::Right));
    }
    SleepMs(50);
    ASSERT_TRUE(s.client.MoveInSteps(s.window, 100, 100, 150, 80, 5));
    if (drag.buttons != Buttons::Right) {
        ASSERT_TRUE(s.client.ButtonUp(MouseButton::Left));
    }
    if (drag.buttons != Buttons::Left) {
        ASSERT_TRUE(s.client.ButtonUp(MouseButton::Right));
    }
    // Movement after the release calls nothing.
    ASSERT_TRUE(s.client.MoveInSteps(s.window, 150, 80, 200, 200, 3));
    WaitForHooks(s, drag.expected.size());
    EXPECT_EQ(HookLines(s.Lines()), drag.expected) << s.Report();
    EndWithEscape();
}

std::vector<std::string> Repeat(const std::vector<std::string>& lines, int times)
{
    std::vector<std::string> all;
    for (int i = 0; i < times; ++i) {
        all.insert(all.end(), lines.begin(), lines.end());
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Buttons, DeltaRoutingDrag,
                         ::testing::Values(DeltaCase{Buttons::Left, Repeat({"left 10 -4"}, 5)},
                                           DeltaCase{Buttons::Right, Repeat({"right 10 -4"}, 5)},
                                           // Left hook first, then right, same deltas.
                                           DeltaCase{Buttons::Both, Repeat({"left 10 -4", "right 10 -4"}, 5)}),
                         [](const ::testing::TestParamInfo<DeltaCase>& param) {
                             switch (param.param.buttons) {
                             case Buttons::Left: return std::string("Left");
                             case Buttons::Right: return std::string("Right");
                             case Buttons::Both: return std::string("Both");
                             }
                             return std::string("Unknown");
                         });

TEST_F(WindowedProbe, ADragMeasuresFromTheLastMovementSeenBeforeThePress)
{
    StartProbe(kDeltaProbe);
    // Moves without a button set the last position and call nothing.
    ASSERT_TRUE(s.client.MoveInSteps(s.window, 300, 300, 200, 200, 4));
    SleepMs(50);
    ASSERT_TRUE(s.client.ButtonDown(MouseButton::Left));
    SleepMs(50);
    // The press by itself moves nothing; the first movement measures from (200, 200).
    ASSERT_TRUE(s.client.MovePointerTo(s.window, 230, 190));
    SleepMs(50);
    ASSERT_TRUE(s.client.ButtonUp(MouseButton::Left));
    WaitForHooks(s, 1);
    EXPECT_EQ(HookLines(s.Lines()), std::vector<std::string>{"left 30 -10"}) << s.Report();
    EndWithEscape();
}

TEST_F(WindowedProbe, AButtonReleasedOutsideTheWindowKeepsTheDragGoing)
{
    StartProbe(kDeltaProbe);
    ASSERT_TRUE(s.client.MovePointerTo(s.window, 100, 100));
    SleepMs(50);
    ASSERT_TRUE(s.client.ButtonDown(MouseButton::Left));
    SleepMs(50);
    ASSERT_TRUE(s.client.MoveInSteps(s.window, 100, 100, 120, 100, 2));
    // Out to the right of the client area, released there: not seen.
    ASSERT_TRUE(s.client.MoveInSteps(s.window, 120, 100, kDeltaProbe.width + 100, 100, 3));
    ASSERT_TRUE(s.client.ButtonUp(MouseButton::Left));
    SleepMs(100);
    // Back over the client area: the drag goes on, with the whole jump from
    // the last position seen inside as one delta.
    ASSERT_TRUE(s.client.MovePointerTo(s.window, 200, 100));
    SleepMs(50);
    ASSERT_TRUE(s.client.MovePointerTo(s.window, 210, 105));
    SleepMs(50);
    // A press and release inside end it.
    ASSERT_TRUE(s.client.ButtonDown(MouseButton::Left));
    SleepMs(30);
    ASSERT_TRUE(s.client.ButtonUp(MouseButton::Left));
    SleepMs(30);
    ASSERT_TRUE(s.client.MoveInSteps(s.window, 210, 105, 260, 105, 2));
    s.WaitFor([](const std::vector<std::string>& lines) {
        return std::find(lines.begin(), lines.end(), "left 10 5") != lines.end();
    });
    ASSERT_TRUE(s.WaitForQuiet());

    const std::vector<std::string> left = s.LinesStartingWith("left ");
    ASSERT_GE(left.size(), 4u) << s.Report();
    EXPECT_EQ(left[0], "left 10 0");
    EXPECT_EQ(left[1], "left 10 0");
    // Positions outside the client area are never passed on: the sum of all
    // deltas is the movement between the first and last positions seen.
    const Sum sum = SumOf(left, "left");
    EXPECT_EQ(sum.a, 210 - 100) << s.Report();
    EXPECT_EQ(sum.b, 105 - 100) << s.Report();
    EXPECT_EQ(left.back(), "left 10 5") << s.Report();
    EndWithEscape();
}

struct AbsoluteCase {
    const char* name;
    MouseButton button;
    int x1, y1, x2, y2, steps;
    std::vector<std::string> expected;
};

class AbsoluteRoutingDrag : public WindowedProbe, public ::testing::WithParamInterface<AbsoluteCase> {};

TEST_P(AbsoluteRoutingDrag, PaintsAtEachPositionWithTheLeftButtonOnly)
{
    StartProbe(kAbsoluteProbe);
    const AbsoluteCase& drag = GetParam();
    ASSERT_TRUE(s.client.MovePointerTo(s.window, drag.x1, drag.y1));
    SleepMs(50);
    ASSERT_TRUE(s.client.ButtonDown(drag.button));
    SleepMs(100);  // a press by itself paints nothing
    ASSERT_TRUE(s.client.MoveInSteps(s.window, drag.x1, drag.y1, drag.x2, drag.y2, drag.steps));
    ASSERT_TRUE(s.client.ButtonUp(drag.button));
    ASSERT_TRUE(s.client.MoveInSteps(s.window, drag.x2, drag.y2, 300, 300, 2));
    WaitForHooks(s, drag.expected.size());
    EXPECT_EQ(HookLines(s.Lines()), drag.expected) << s.Report();
    EndWithEscape();
}

INSTANTIATE_TEST_SUITE_P(
    Drags, AbsoluteRoutingDrag,
    ::testing::Values(
        AbsoluteCase{"Left", MouseButton::Left, 100, 100, 150, 80, 5,
                     {"paint 110 96", "paint 120 92", "paint 130 88", "paint 140 84", "paint 150 80"}},
        // Over the top-left corner: 0, never negative.
        AbsoluteCase{"LeftToTheCorner", MouseButton::Left, 3, 3, 0, 0, 3, {"paint 2 2", "paint 1 1", "paint 0 0"}},
        AbsoluteCase{"Right", MouseButton::Right, 100, 100, 150, 80, 5, {}}),
    [](const ::testing::TestParamInfo<AbsoluteCase>& param) { return std::string(param.param.name); });

}  // namespace
