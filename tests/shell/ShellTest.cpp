// The shell on the scripted platform: start-up order and arguments, the frame
// loop's time arithmetic, the drain of the queue, both mouse routings, the
// ways a run ends, and every start-up failure exit.
#include "shell/Demo.h"
#include "shell/Shell.h"
#include "tests/shell/FakePlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A scene that writes every call the shell makes on it into the fake's log,
// with whether a context was current at that moment.
class ProbeScene : public Demo {
public:
    // Static because the shell constructs the scene itself inside WinMain, so a test has no
    // instance to configure beforehand. SetUp puts it back to true for the next test.
    static inline bool initSucceeds = true;
    // Kept as raw doubles, outside the log, so that the time test can compare exact values. Static
    // for the same reason, and because the scene is already deleted when WinMain returns.
    static inline std::vector<double> advances;

    // Expected to log "no-context": the scene is made before the window class is registered.
    ProbeScene() { fake::Note("scene.construct" + Current()); }
    ~ProbeScene() override { fake::Note("scene.destroy" + Current()); }

    bool Init()
    {
        fake::Note("scene.Init" + Current());
        clock = 0.0;
        return initSucceeds;
    }
    bool Shutdown()
    {
        fake::Note("scene.Shutdown" + Current());
        return true;
    }
    void Resize(int w, int h)
    {
        width = w;
        // The stored height is at least 1, while the log entry below keeps the raw h. A minimise
        // therefore shows as scene.Resize(0,0) although height became 1.
        height = h == 0 ? 1 : h;
        fake::Note("scene.Resize(" + std::to_string(w) + "," + std::to_string(h) + ")" + Current());
    }
    void Advance(double seconds)
    {
        clock += seconds;
        advances.push_back(seconds);
        // The entry carries no number, so tests of call order do not depend on the scripted clock.
        fake::Note("scene.Advance");
    }
    void Render() { fake::Note("scene.Render"); }
    void Left(int a, int b) { fake::Note("scene.Left(" + std::to_string(a) + "," + std::to_string(b) + ")"); }
    void Right(int a, int b) { fake::Note("scene.Right(" + std::to_string(a) + "," + std::to_string(b) + ")"); }

private:
    // The leading space lets the result be appended straight to a call's name, as in "scene.Init
    // current".
    static std::string Current() { return fake::ContextCurrent() ? " current" : " no-context"; }
};

// The same scene with a key hook.
class KeyProbeScene : public ProbeScene {
public:
    // Declaring this member is what makes TakesKeys true for the class. The code is logged in
    // decimal, so 'A' appears as 65.
    void KeyDown(int key) { fake::Note("scene.KeyDown(" + std::to_string(key) + ")"); }
    // Forwards to Left, so a painted position is logged under the same "scene.Left" prefix as in
    // the other shells.
    void Paint(int x, int y) { Left(x, y); }
};

using DeltaShell = Shell<ProbeScene, DeltaRouting<ProbeScene, &ProbeScene::Left, &ProbeScene::Right>>;
using KeyShell = Shell<KeyProbeScene, AbsoluteRouting<KeyProbeScene, &KeyProbeScene::Paint>>;
// Stops the build if key detection changes for either scene; otherwise KeyShell could compile
// without ever delivering a key.
static_assert(!TakesKeys<ProbeScene>::value && TakesKeys<KeyProbeScene>::value);
using AbsoluteShell = Shell<ProbeScene, AbsoluteRouting<ProbeScene, &ProbeScene::Left>>;

// The first string opens every failure line, and the second is both the window title and the
// caption of the fullscreen question. 800 x 600 is the drawing area: a windowed run asks for a
// larger outer window.
const ProgramInfo kProbe{"Probe", "Probe Title", 800, 600, "", ""};

// lParam is 0, so bit 30, which marks a key that was already down, is clear and the message counts
// as a first press.
fake::Waiting Key(WPARAM key)
{
    return fake::Waiting{WM_KEYDOWN, key, 0};
}
// x goes into the low word and y into the high word, each cut to 16 bits. wParam stays 0 even
// during a drag, so the shell can know about held buttons only from the button messages
// themselves.
fake::Waiting Mouse(UINT message, int x, int y)
{
    return fake::Waiting{message, 0, MAKELPARAM(x, y)};
}
// Closes most scripts: the shell answers it by destroying the window, which leads to the quit
// message that ends the frame loop.
const fake::Waiting Escape = Key(VK_ESCAPE);

// Each test fills in the script, runs a whole WinMain on it, and then reads the log and the
// shell's globals. Since those globals outlive a run, SetUp must bring all of them back to a known
// state, or a button or mouse position left by one test would change the deltas of the next.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake::Reset();
        ResetShellState();
        ClearStartupFailure();
        // CurrentDemo is a separate variable for each scene type, so each one used here is cleared
        // by itself. This only resets the pointer and frees nothing.
        CurrentDemo<ProbeScene> = nullptr;
        CurrentDemo<KeyProbeScene> = nullptr;
        ProbeScene::initSucceeds = true;
        ProbeScene::advances.clear();
    }

    // Returns a reference, so changes must be made before the run that is to see them.
    fake::Script& Script() { return fake::TheScript(); }

    int RunDelta() { return DeltaShell::WinMain(nullptr, kProbe); }
    int RunAbsolute() { return AbsoluteShell::WinMain(nullptr, kProbe); }

    // The log entries whose names start with any of the prefixes, in order.
    static std::vector<std::string> Filtered(const std::vector<std::string>& prefixes)
    {
        std::vector<std::string> kept;
        for (const std::string& entry : fake::Log()) {
            for (const std::string& prefix : prefixes) {
                // Compares only the first prefix.size() characters; an entry shorter than the
                // prefix does not match.
                if (entry.compare(0, prefix.size(), prefix) == 0) {
                    kept.push_back(entry);
                    // Stops at the first match, so an entry that fits two prefixes is kept once.
                    break;
                }
            }
        }
        return kept;
    }

    // The same, with each entry cut to the prefix it matched.
    static std::vector<std::string> Names(const std::vector<std::string>& prefixes)
    {
        std::vector<std::string> kept;
        for (const std::string& entry : fake::Log()) {
            for (const std::string& prefix : prefixes) {
                if (entry.compare(0, prefix.size(), prefix) == 0) {
                    // When prefixes overlap, the one listed first names the entry. Used where the
                    // arguments do not matter to the test.
                    kept.push_back(prefix);
                    break;
                }
            }
        }
        return kept;
    }

    static std::vector<std::string> Hooks() { return Filtered({"scene.Left", "scene.Right"}); }

    // IndexOf gives -1 for text that is not in the log, so these checks pass only if none of the
    // three entries was written. A script that failed to end the run by itself is caught here even
    // when the exit code is 0.
    static void ExpectCleanEnd()
    {
        EXPECT_EQ(fake::IndexOf("frame limit reached"), -1);
        EXPECT_EQ(fake::IndexOf("GetMessageA would block"), -1);
        EXPECT_EQ(fake::IndexOf("PeekMessageA with unexpected"), -1);
    }
};

TEST_F(ShellTest, WindowedStartUpRunsInOrderWithTheGivenArguments)
{
    Script().frames = {{Escape}};
    ASSERT_EQ(RunDelta(), 0);
    ExpectCleanEnd();

    // The outer size 816 x 639 is the 800 x 600 drawing area plus 16 and 39 for the frame. The
    // resize falls between ShowWindow and UpdateWindow, and the paint after UpdateWindow, because
    // those calls deliver their messages directly, before the frame loop takes anything from the
    // queue. Hence the scene is resized before Init, but with the context already current.
    const std::vector<std::string> expected = {
        "scene.construct no-context",
        "RegisterClassExA(cbSize=80 style=0x23 proc=set clsExtra=0 wndExtra=0 instance=null icon=application "
        "cursor=arrow brush=null menu=null class=\"GLClass\" smallIcon=logo)",
        "MessageBoxA(null, \"Run in fullscreen mode?\", \"Probe Title\", 0x24)",
        "AdjustWindowRectEx(0,0,800,600, 0xcf0000, 0, 0x40100)",
        "CreateWindowExA(0x0, \"GLClass\", \"Probe Title\", 0x6cf0000, 0, 0, 816, 639, null, null, null, null)",
        "GetDC(set)",
        "ChoosePixelFormat(set, size=40 version=1 flags=0x25 type=0 colour=32 depth=32)",
        "SetPixelFormat(set, 7)",
        "wglCreateContext(set)",
        "wglMakeCurrent(set, set)",
        "GetDC(set)",
        "ShowWindow(set, 5)",
        "scene.Resize(800,600) current",
        "UpdateWindow(set)",
        "BeginPaint(set)",
        "EndPaint(set)",
        "scene.Init current",
    };
    // "wglMakeCurrent(set" leaves out the release at exit, which logs null arguments.
    // ChangeDisplaySettingsA is in the list so that an unwanted mode switch would appear in it and
    // break the comparison.
    const std::vector<std::string> startUp =
        Filtered({"scene.construct", "RegisterClassExA", "MessageBoxA", "ChangeDisplaySettingsA", "AdjustWindowRectEx",
                  "CreateWindowExA", "GetDC", "ChoosePixelFormat", "SetPixelFormat", "wglCreateContext",
                  "wglMakeCurrent(set", "ShowWindow", "scene.Resize", "UpdateWindow", "BeginPaint", "EndPaint",
                  "scene.Init"});
    EXPECT_EQ(startUp, expected);
    EXPECT_TRUE(fake::Entries("ChangeDisplaySettingsA").empty());
}

TEST_F(ShellTest, EveryHandledMessageAlsoGoesToTheDefaultProcedure)
{
    Script().frames = {{Mouse(WM_MOUSEMOVE, 1, 1), Key('A'), Escape}};
    ASSERT_EQ(RunDelta(), 0);
    // In Win32 numbering these are WM_CREATE, WM_SIZE, WM_PAINT, WM_MOUSEMOVE, WM_KEYDOWN and
    // WM_DESTROY. The closing parenthesis is part of the text so that 0x1 cannot match 0x10 or
    // 0x100.
    for (const char* message : {"0x1)", "0x5)", "0xf)", "0x200)", "0x100)", "0x2)"}) {
        EXPECT_NE(fake::IndexOf(std::string("DefWindowProcA(") + message), -1) << message;
    }
}

TEST_F(ShellTest, FullscreenStartUpSwitchesTheModeAndRestoresItLast)
{
    // Answers the fullscreen question. With no scripted answer, as in the windowed test, the run
    // stays in a window.
    Script().answers = {IDYES};
    Script().frames = {{Escape}};
    ASSERT_EQ(RunDelta(), 0);
    ExpectCleanEnd();

    EXPECT_EQ(fake::Entries("ChangeDisplaySettingsA"),
              (std::vector<std::string>{"ChangeDisplaySettingsA(size=156 800x600x32 fields=0x1c0000, 0x4)",
                                        "ChangeDisplaySettingsA(null, 0x0)"}));
    EXPECT_EQ(fake::Entries("AdjustWindowRectEx"),
              (std::vector<std::string>{"AdjustWindowRectEx(0,0,800,600, 0x80000000, 0, 0x40000)"}));
    // Without a frame the window is exactly 800 x 600. The style is the 0x80000000 given to
    // AdjustWindowRectEx with 0x6000000 added, the same addition as in the windowed case.
    EXPECT_EQ(fake::Entries("CreateWindowExA"),
              (std::vector<std::string>{
                  "CreateWindowExA(0x0, \"GLClass\", \"Probe Title\", 0x86000000, 0, 0, 800, 600, null, null, null, null)"}));
    EXPECT_EQ(fake::Entries("MessageBoxA").size(), 1u);

    // The end sequence: Shutdown and deletion with the context current, then
    // the context released, then the display mode restored.
    const std::vector<std::string> end = Filtered({"scene.Shutdown", "scene.destroy", "wglMakeCurrent(null",
                                                   "wglDeleteContext", "ChangeDisplaySettingsA(null"});
    EXPECT_EQ(end, (std::vector<std::string>{"scene.Shutdown current", "scene.destroy current",
                                             "wglMakeCurrent(null, null)", "wglDeleteContext(set)",
                                             "ChangeDisplaySettingsA(null, 0x0)"}));
}

TEST_F(ShellTest, RefusedModeShowsTheErrorBoxAndRunsWindowed)
{
    Script().answers = {IDYES};
    // The refusal is not fatal: the shell shows the error box, clears Fullscreen, takes the
    // windowed path with its frame and style, and the run still returns 0.
    Script().displayChange = DISP_CHANGE_BADMODE;
    Script().frames = {{Escape}};
    ASSERT_EQ(RunDelta(), 0);

    EXPECT_EQ(fake::Entries("MessageBoxA"),
              (std::vector<std::string>{
                  "MessageBoxA(null, \"Run in fullscreen mode?\", \"Probe Title\", 0x24)",
                  "MessageBoxA(null, \"Failed to create a fullscreen window; switching to windowed...\", null, 0x10)"}));
    EXPECT_EQ(fake::Entries("AdjustWindowRectEx"),
              (std::vector<std::string>{"AdjustWindowRectEx(0,0,800,600, 0xcf0000, 0, 0x40100)"}));
    // Only the attempted switch: nothing is restored at exit.
    EXPECT_EQ(fake::Entries("ChangeDisplaySettingsA").size(), 1u);
    EXPECT_FALSE(Fullscreen);
}

TEST_F(ShellTest, ElapsedTimeIsTheUnsignedDifferenceScaledBySinglePrecisionMilli)
{
    // 0.001f widened to double is about 0.0010000000475, slightly more than a thousandth. A step
    // of 1000 ms thus gives about 1.0000000475 seconds, which the last two checks place between 1
    // and 1 + 1e-7.
    const double milli = static_cast<double>(0.001f);
    // After Init: 1000. Frames: +3 ms, +1000 ms, a wrap of the counter, a
    // stall of an hour, then no time at all.
    Script().times = {1000, 1003, 2003, 0xFFFFFFF0u, 0x10, 0x10 + 3600000, 0x10 + 3600000};
    // Six frames use seven clock readings: one after Init and one for each frame. The fourth
    // difference is 0x10 - 0xFFFFFFF0, which in 32-bit unsigned arithmetic wraps to 0x20, or 32
    // ms.
    Script().frames = {{}, {}, {}, {}, {}, {Escape}};
    ASSERT_EQ(RunDelta(), 0);

    const std::vector<double> expected = {3 * milli,  1000 * milli, (0xFFFFFFF0u - 2003u) * milli,
                                          32 * milli, 3600000 * milli, 0.0};
    // Exact equality of doubles is intended: the expected values are formed by the same
    // multiplication, so a different constant or a rounding through float in the shell would show
    // up.
    ASSERT_EQ(ProbeScene::advances, expected);
    EXPECT_GT(ProbeScene::advances[1], 1.0);
    EXPECT_LT(ProbeScene::advances[1], 1.0 + 1e-7);
}

TEST_F(ShellTest, FramesAdvanceRenderAndSwapAndDrainEveryWaitingMessageBetweenThem)
{
    // The press at (5,5) does not set the position, so the first drag is measured from (0,0) and
    // gives (6,5). The next moves give (8-6, 0) = (2,0) and, one frame later, (9-8, 6-5) = (1,1).
    Script().frames = {{Mouse(WM_LBUTTONDOWN, 5, 5), Mouse(WM_MOUSEMOVE, 6, 5), Mouse(WM_MOUSEMOVE, 8, 5)},
                       {Mouse(WM_MOUSEMOVE, 9, 6)},
                       {Escape}};
    ASSERT_EQ(RunDelta(), 0);
    ExpectCleanEnd();
    // Each frame is drawn before its messages are taken, so even the frame that receives Escape is
    // advanced, rendered and swapped before Shutdown.
    const std::vector<std::string> loop =
        Filtered({"scene.Advance", "scene.Render", "SwapBuffers", "scene.Left", "scene.Shutdown"});
    EXPECT_EQ(loop, (std::vector<std::string>{
                        "scene.Advance", "scene.Render", "SwapBuffers(set)", "scene.Left(6,5)", "scene.Left(2,0)",
                        "scene.Advance", "scene.Render", "SwapBuffers(set)", "scene.Left(1,1)",
                        "scene.Advance", "scene.Render", "SwapBuffers(set)", "scene.Shutdown current"}));
    // Each taken message is translated, then dispatched.
    EXPECT_EQ(fake::Entries("TranslateMessage").size(), fake::Entries("DispatchMessageA").size());
}

TEST_F(ShellTest, DeltaRoutingMeasuresFromTheLastMovementSeen)
{
    Script().frames = {{
        Mouse(WM_MOUSEMOVE, 10, 20),   // no button: no hook, but the position moves
        Mouse(WM_LBUTTONDOWN, 50, 50), // a press alone changes no position
        Mouse(WM_MOUSEMOVE, 13, 16),   // left: from (10, 20)
        Mouse(WM_RBUTTONDOWN, 13, 16),
        Mouse(WM_MOUSEMOVE, 20, 10),   // both: left then right, same deltas
        Mouse(WM_LBUTTONUP, 20, 10),
        Mouse(WM_MOUSEMOVE, 0, 0),     // right only, to the corner
        Mouse(WM_RBUTTONUP, 0, 0),
        Mouse(WM_MOUSEMOVE, 5, 5),     // no button again
        Escape,
    }};
    ASSERT_EQ(RunDelta(), 0);
    // The deltas are (13-10, 16-20) = (3,-4), then (20-13, 10-16) = (7,-6) for both hooks, then
    // (0-20, 0-10) = (-20,-10). The first and last moves, made with no button down, call nothing.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"scene.Left(3,-4)", "scene.Left(7,-6)", "scene.Right(7,-6)",
                                                 "scene.Right(-20,-10)"}));
    // The last move came with no button down and was still recorded, so a later drag would start
    // from (5,5).
    EXPECT_EQ(LastMouseX, 5);
    EXPECT_EQ(LastMouseY, 5);
}

TEST_F(ShellTest, DeltaRoutingStartsFromTheOriginBeforeAnyMovement)
{
    Script().frames = {{Mouse(WM_RBUTTONDOWN, 100, 100), Mouse(WM_MOUSEMOVE, 100, 100), Escape}};
    ASSERT_EQ(RunDelta(), 0);
    // With the position reset to (0,0), the first movement is reported whole. The press at
    // (100,100) does not change that.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"scene.Right(100,100)"}));
}

TEST_F(ShellTest, PositionsAreTheZeroExtendedWordsOfLParam)
{
    // The high and low words hold 65535 and 0: positions are never negative.
    Script().frames = {{Mouse(WM_MOUSEMOVE, 0, 0), Mouse(WM_LBUTTONDOWN, 0, 0), Mouse(WM_MOUSEMOVE, 0xFFFF, 0),
                        Escape}};
    ASSERT_EQ(RunDelta(), 0);
    // A signed reading of the word 0xFFFF would give -1 here instead of 65535.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"scene.Left(65535,0)"}));
}

TEST_F(ShellTest, AbsoluteRoutingPaintsOnlyWhileTheLeftButtonIsHeld)
{
    Script().frames = {{
        Mouse(WM_MOUSEMOVE, 1, 2),      // no button
        Mouse(WM_LBUTTONDOWN, 3, 4),    // a press alone paints nothing
        Mouse(WM_MOUSEMOVE, 3, 4),
        Mouse(WM_MOUSEMOVE, 0, 767),
        Mouse(WM_LBUTTONUP, 0, 767),
        Mouse(WM_RBUTTONDOWN, 9, 9),    // the right button does nothing
        Mouse(WM_MOUSEMOVE, 10, 10),
        Escape,
    }};
    ASSERT_EQ(RunAbsolute(), 0);
    // The logged pairs are the pointer positions themselves and not differences: (0,767) follows
    // (3,4) unchanged.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"scene.Left(3,4)", "scene.Left(0,767)"}));
    // The right button was pressed and not released, yet the flag stays 0: this routing does not
    // track it.
    EXPECT_EQ(RightButtonDown, 0);
    EXPECT_EQ(LastMouseX, 0);  // absolute routing keeps no position
}

TEST_F(ShellTest, ButtonFlagsFollowOnlyTheMessagesThatArrive)
{
    // A release outside the client area never arrives, so the drag goes on
    // when the pointer comes back, with the whole jump as one delta.
    Script().frames = {{Mouse(WM_MOUSEMOVE, 10, 10), Mouse(WM_LBUTTONDOWN, 10, 10), Mouse(WM_MOUSEMOVE, 0, 10)},
                       {Mouse(WM_MOUSEMOVE, 300, 200)},
                       {Mouse(WM_LBUTTONUP, 300, 200), Mouse(WM_MOUSEMOVE, 301, 200), Escape}};
    ASSERT_EQ(RunDelta(), 0);
    // The second delta is (300-0, 200-10) = (300,190), measured from the last position seen before
    // the pointer left. The move to (301,200) comes after the release and calls nothing.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"scene.Left(-10,0)", "scene.Left(300,190)"}));
}

TEST_F(ShellTest, EscapeDestroysTheWindowAndOtherKeysDoNothing)
{
    Script().frames = {{Key('Q'), Key(VK_RETURN), Key(VK_SPACE)}, {}, {Escape}};
    ASSERT_EQ(RunDelta(), 0);
    ExpectCleanEnd();
    EXPECT_EQ(fake::Entries("DestroyWindow").size(), 1u);
    // One render for each of the three scripted frames; the empty frame shows that the loop goes
    // on drawing with nothing waiting.
    EXPECT_EQ(fake::Entries("scene.Render").size(), 3u);
    const std::vector<std::string> end =
        Filtered({"DestroyWindow", "PostQuitMessage", "GetMessageA -> WM_QUIT", "scene.Shutdown", "scene.destroy",
                  "wglMakeCurrent(null", "wglDeleteContext"});
    // Destroying the window posts the quit message, and the scene is shut down only after the loop
    // has taken it. The context must outlast the scene's destructor, so it is released last.
    EXPECT_EQ(end, (std::vector<std::string>{"DestroyWindow(set)", "PostQuitMessage(0)", "GetMessageA -> WM_QUIT 0",
                                             "scene.Shutdown current", "scene.destroy current",
                                             "wglMakeCurrent(null, null)", "wglDeleteContext(set)"}));
}

TEST_F(ShellTest, CloseRequestPostsQuitAndTheDefaultProcessingDestroysTheWindow)
{
    Script().frames = {{fake::Waiting{WM_CLOSE, 0, 0}}};
    ASSERT_EQ(RunDelta(), 0);
    ExpectCleanEnd();
    const std::vector<std::string> end =
        Filtered({"PostQuitMessage", "DefWindowProcA(0x10)", "DestroyWindow", "GetMessageA -> WM_QUIT", "scene.Shutdown"});
    // The first PostQuitMessage answers the close request itself; the second comes from the
    // destruction that the default processing sets off.
    EXPECT_EQ(end, (std::vector<std::string>{"PostQuitMessage(0)", "DefWindowProcA(0x10)", "DestroyWindow(set)",
                                             "PostQuitMessage(0)", "GetMessageA -> WM_QUIT 0",
                                             "scene.Shutdown current"}));
    // The loop ends at the first quit message it takes.
    EXPECT_EQ(fake::Entries("GetMessageA -> WM_QUIT").size(), 1u);
}

TEST_F(ShellTest, MinimisingPassesAZeroSizeAndFramesGoOn)
{
    Script().frames = {{fake::Waiting{WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0)}},
                       {},
                       {fake::Waiting{WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480)}},
                       {Escape}};
    ASSERT_EQ(RunDelta(), 0);
    // The first entry belongs to start-up. The zero size reaches the scene unfiltered, so a scene
    // that divides by its height has to guard against 0, as ProbeScene does.
    EXPECT_EQ(fake::Entries("scene.Resize"),
              (std::vector<std::string>{"scene.Resize(800,600) current", "scene.Resize(0,0) current",
                                        "scene.Resize(640,480) current"}));
    // Four frames and four renders: drawing does not pause while the window is minimised.
    EXPECT_EQ(fake::Entries("scene.Render").size(), 4u);
}

TEST_F(ShellTest, AFailedGetMessageIsStillTranslatedAndDispatched)
{
    // The fourth field marks the entry whose GetMessageA call fails. Its movement from (4,4) to
    // (6,7) must still arrive as (2,3), and the run must go on to the second frame.
    Script().frames = {{Mouse(WM_MOUSEMOVE, 4, 4), Mouse(WM_LBUTTONDOWN, 4, 4),
                        fake::Waiting{WM_MOUSEMOVE, 0, MAKELPARAM(6, 7), true}},
                       {Escape}};
    ASSERT_EQ(RunDelta(), 0);
    ExpectCleanEnd();
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"scene.Left(2,3)"}));
    EXPECT_EQ(fake::Entries("scene.Render").size(), 2u);
}

TEST_F(ShellTest, RenderNeverRunsBeforeInitAndResizeAlwaysDoes)
{
    Script().frames = {{Escape}};
    ASSERT_EQ(RunDelta(), 0);
    const int resize = fake::IndexOf("scene.Resize");
    const int init = fake::IndexOf("scene.Init");
    const int render = fake::IndexOf("scene.Render");
    // Only resize needs this guard. A missing resize would be -1 and pass the first comparison,
    // whereas a missing Init or Render would make one of the comparisons fail.
    ASSERT_GE(resize, 0);
    EXPECT_LT(resize, init);
    EXPECT_LT(init, render);
}

// ---- Start-up failures: one line naming the program and what failed, exit 1.

struct FailureCase {
    // Becomes the suffix of the test's name, so it must be unique and made of characters
    // GoogleTest accepts there, such as letters and digits.
    const char* name;
    bool registerFails;
    bool createFails;
    bool initFails;
    bool fullscreen;
    // The whole of the expected stderr, without its final newline.
    const char* line;
    std::vector<std::string> tail;  // the log from the failure on, filtered
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

// Takes SetUp and the helpers from ShellTest, so each case also starts from reset state.
class ShellFailureTest : public ShellTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ShellFailureTest, EndsWithCodeOneAndOneLine)
{
    const FailureCase& c = GetParam();
    Script().registerFails = c.registerFails;
    Script().createFails = c.createFails;
    // Inverted, because the scene's switch says that Init succeeds while the case says that it
    // fails.
    ProbeScene::initSucceeds = !c.initFails;
    if (c.fullscreen) {
        Script().answers = {IDYES};
    }
    ::testing::internal::CaptureStderr();
    // Stderr is captured around this call alone, and the capture must be ended before the checks
    // so that their own output is not swallowed.
    const int code = RunDelta();
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, std::string(c.line) + "\n");
    EXPECT_EQ(CurrentDemo<ProbeScene>, nullptr);  // deleted, once
    EXPECT_TRUE(fake::Entries("scene.Render").empty());
    EXPECT_TRUE(fake::Entries("scene.Shutdown").empty());
    // "ChangeDisplaySettingsA(null" picks out the restoring call and not the switch to fullscreen.
    // None of the expected tails contains wglDeleteContext, so a logged deletion on any of these
    // exits fails the comparison.
    const std::vector<std::string> tail = Names({"RegisterClassExA", "MessageBoxA", "CreateWindowExA", "scene.Init",
                                                    "ChangeDisplaySettingsA(null", "scene.destroy", "wglDeleteContext"});
    EXPECT_EQ(tail, c.tail);
}

// The four flags in each case are registerFails, createFails, initFails and fullscreen. A failed
// registration ends the run before the fullscreen question, so its tail has no MessageBoxA. On
// these exits the display mode is restored before the scene is destroyed, the reverse of the order
// at a normal end.
INSTANTIATE_TEST_SUITE_P(
    Exits, ShellFailureTest,
    ::testing::Values(
        FailureCase{"RegistrationFails", true, false, false, false,
                    "Probe: start-up failed: the window class could not be registered",
                    {"RegisterClassExA", "scene.destroy"}},
        FailureCase{"WindowCreationFails", false, true, false, false,
                    "Probe: start-up failed: the window could not be created",
                    {"RegisterClassExA", "MessageBoxA", "CreateWindowExA", "scene.destroy"}},
        FailureCase{"WindowCreationFailsFullscreen", false, true, false, true,
                    "Probe: start-up failed: the window could not be created",
                    {"RegisterClassExA", "MessageBoxA", "CreateWindowExA", "ChangeDisplaySettingsA(null", "scene.destroy"}},
        FailureCase{"InitFails", false, false, true, false, "Probe: start-up failed: the scene did not initialise",
                    {"RegisterClassExA", "MessageBoxA", "CreateWindowExA", "scene.Init", "scene.destroy"}},
        FailureCase{"InitFailsFullscreen", false, false, true, true,
                    "Probe: start-up failed: the scene did not initialise",
                    {"RegisterClassExA", "MessageBoxA", "CreateWindowExA", "scene.Init",
                     "ChangeDisplaySettingsA(null", "scene.destroy"}}),
    [](const ::testing::TestParamInfo<FailureCase>& testInfo) { return std::string(testInfo.param.name); });

// When the platform says why the window could not be made (no display to
// open, say), the line gives its words in place of the general ones.
TEST_F(ShellTest, AFailedWindowCreationGivesThePlatformsReason)
{
    Script().createFails = true;
    // Replaces the whole phrase "the window could not be created", while the program's name and
    // "start-up failed" stay in front.
    Script().createError = "no X display could be opened at :97";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunDelta(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Probe: start-up failed: no X display could be opened at :97\n");
    EXPECT_EQ(CurrentDemo<ProbeScene>, nullptr);
}

TEST_F(ShellTest, AFailedInitDeletesTheSceneWithTheContextStillCurrentAndGivesItsReason)
{
    ProbeScene::initSucceeds = false;
    // Plays the part of a scene that records its reason before Init returns false. It is called
    // ahead of the run, so the test also relies on WinMain not clearing a recorded reason. The
    // shell appends it to the general words after a colon.
    ReportStartupFailure("cannot read %s", "wall.tga");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunDelta(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Probe: start-up failed: the scene did not initialise: cannot read wall.tga\n");
    EXPECT_EQ(fake::Entries("scene.destroy"), (std::vector<std::string>{"scene.destroy current"}));
}

TEST_F(ShellTest, BeforeInitRunsOnceTheWindowExistsAndBeforeInit)
{
    // Static so that the lambda can count without capturing anything. It is set to 0 separately
    // because a static keeps its value if the test is repeated in one process.
    static int calls = 0;
    calls = 0;
    Script().frames = {{Escape}};
    ASSERT_EQ(DeltaShell::WinMain(nullptr, kProbe,
                                  [] {
                                      ++calls;
                                      fake::Note("beforeInit");
                                  }),
              0);
    EXPECT_EQ(calls, 1);
    const int hook = fake::IndexOf("beforeInit");
    // UpdateWindow is the last window call of start-up, so a later index means that the window is
    // complete when the hook runs.
    EXPECT_GT(hook, fake::IndexOf("UpdateWindow"));
    EXPECT_LT(hook, fake::IndexOf("scene.Init"));
}

// A scene with the key hook gets the first press of each scene key (digits,
// letters, F1 to F12, Home and the punctuation keys = - / [ ]), between
// frames, as its virtual-key code; repeats, other keys and key releases
// reach it not, and Escape still ends the run as before.
TEST_F(ShellTest, SceneKeysReachASceneThatTakesKeys)
{
    // Bit 30 of a key message's lParam says that the key was already down, which is how an
    // automatic repeat is told from a first press.
    const LPARAM repeat = LPARAM{1} << 30;
    // Letter keys have the codes of capital letters, so 'a' (97) and '/' (47) are not the A key or
    // the slash key; the latter is VK_OEM_2, or 191. Of all these entries 14 are to reach the
    // scene: five from the first frame, F1 from the second, seven from the third and C from the
    // last.
    Script().frames = {{Key('1'), Key('9'), Key('A'), Key('Z'), Key('0')},
                       {fake::Waiting{WM_KEYDOWN, 'H', repeat}, Key(VK_RETURN), Key(VK_SPACE), Key(VK_F1), Key('a'),
                        Key('/'), fake::Waiting{WM_KEYUP, 'C', LPARAM{3} << 30}, Key(VK_SHIFT)},
                       {Key(VK_F12), Key(VK_HOME), Key(VK_OEM_PLUS), Key(VK_OEM_MINUS), Key(VK_OEM_2), Key(VK_OEM_4),
                        Key(VK_OEM_6), fake::Waiting{WM_KEYDOWN, VK_OEM_4, repeat}, Key(VK_LEFT), Key(VK_TAB)},
                       {Key('C'), Escape}};
    ASSERT_EQ(KeyShell::WinMain(nullptr, kProbe), 0);
    ExpectCleanEnd();
    EXPECT_EQ(Filtered({"scene.KeyDown"}),
              (std::vector<std::string>{"scene.KeyDown(49)", "scene.KeyDown(57)", "scene.KeyDown(65)",
                                        "scene.KeyDown(90)", "scene.KeyDown(48)", "scene.KeyDown(112)",
                                        "scene.KeyDown(123)", "scene.KeyDown(36)", "scene.KeyDown(187)",
                                        "scene.KeyDown(189)", "scene.KeyDown(191)", "scene.KeyDown(219)",
                                        "scene.KeyDown(221)", "scene.KeyDown(67)"}));
    // Between frames: the first key after the first Render, before the second Advance.
    const std::vector<std::string> order = Names({"scene.Render", "scene.KeyDown", "scene.Advance"});
    ASSERT_GE(order.size(), 3u);
    // order[0] is the first Advance, which runs before any message is taken.
    EXPECT_EQ(order[1], "scene.Render");
    EXPECT_EQ(order[2], "scene.KeyDown");
    EXPECT_EQ(fake::Entries("DestroyWindow").size(), 1u);
    // Every key message still gets the default processing.
    EXPECT_EQ(fake::Entries("DefWindowProcA(0x100)").size(), 24u);
}

}  // namespace
