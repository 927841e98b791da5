// The three programs under the window managers of Debian that users run
// most (openbox, fluxbox, i3), each on a private Xvfb whose screen offers
// the program's size as a second mode: the window managed, windowed and in
// fullscreen, the focus moved to another window, and the program closed the
// way a taskbar closes it. Every run ends with 0 and nothing printed (a
// window manager's frame gone while SDL still asks about it is no error of
// the program's), with the screen's own mode back.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "testkit/Files.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/WindowManager.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct DesktopCase {
    ProgramInfo program;
    const char* manager;
    bool fullscreen;
};

void PrintTo(const DesktopCase& c, std::ostream* out)
{
    *out << c.program.name << " under " << c.manager << (c.fullscreen ? " in fullscreen" : " windowed");
}

std::vector<DesktopCase> Cases()
{
    std::vector<DesktopCase> cases;
    for (const char* manager : {"openbox", "fluxbox", "i3"}) {
        for (const ProgramInfo& program : kPrograms) {
            for (const bool fullscreen : {false, true}) {
                cases.push_back({program, manager, fullscreen});
            }
        }
    }
    return cases;
}

// Waits until the part of the window on the screen shows anything but
// black: a manager may frame a fullscreen window for a moment and push part
// of it off the screen.
bool WaitForFrames(ProgramSession& s)
{
    const std::int64_t deadline = MonotonicMs() + kWaitMs;
    while (MonotonicMs() < deadline) {
        WindowGeometry g;
        int width = 0;
        int height = 0;
        RgbImage image;
        if (s.client.Geometry(s.window, &g) && s.client.ScreenSize(&width, &height)) {
            const int left = std::max(g.x, 0);
            const int top = std::max(g.y, 0);
            const int right = std::min(g.x + g.width, width);
            const int bottom = std::min(g.y + g.height, height);
            if (right > left && bottom > top && s.client.CaptureRoot(left, top, right - left, bottom - top, &image) &&
                image.Count([](const Rgb& c) { return c.r != 0 || c.g != 0 || c.b != 0; }) > 0) {
                return true;
            }
        }
        SleepMs(50);
    }
    return false;
}

class UnderWindowManager : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(UnderWindowManager, ClosedThroughItAfterTheFocusMovedEndsWithZero)
{
    const DesktopCase& c = GetParam();
    ProgramOnServer s;
    ASSERT_TRUE(s.StartServer(ProgramOnServer::kScreenWidth, ProgramOnServer::kScreenHeight,
                              ServerOptions{{}, c.program.width, c.program.height}))
        << s.Report();
    WindowManager manager;
    ASSERT_TRUE(manager.Start(c.manager, s.server.Display(), s.client)) << c.manager << " did not start:\n"
                                                                         << manager.Log();
    s.program = &c.program;
    ASSERT_TRUE(s.Launch(ProgramPath(c.program.name), ProgramDir())) << s.Report();
    // The question once the manager has framed it and made it the active
    // window (as a pager asks, where it did not do so by itself): a key sent
    // before would be lost in the change of focus.
    const XWindow box = s.client.WaitForMessageBox(c.program.title, kWaitMs);
    ASSERT_NE(box, 0u) << s.Report();
    ASSERT_TRUE(ActivateThroughWindowManager(s.client, box, kWaitMs)) << c.manager << " did not activate the question";
    ASSERT_TRUE(s.client.AnswerMessageBox(box, c.fullscreen ? XK_Return : XK_Escape)) << s.Report();
    // The window as the manager keeps it: a tiling one sizes it its own way.
    s.window = s.client.WaitForWindow(c.program.title, kWaitMs);
    ASSERT_NE(s.window, 0u) << s.Report();
    ASSERT_TRUE(WaitForFrames(s)) << "no frame" << s.Report();
    if (c.fullscreen) {
        EXPECT_FALSE(s.ScreenHasItsOwnMode()) << "Yes switched to the program's mode";
    }

    // Another window takes the focus, then the program is closed.
    const XWindow other = OpenManagedWindow(s.client, "another window", 300, 200, kWaitMs);
    ASSERT_NE(other, 0u);
    EXPECT_TRUE(ActivateThroughWindowManager(s.client, other, kWaitMs)) << c.manager << " gave it no focus";
    ASSERT_TRUE(CloseThroughWindowManager(s.client, s.window));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    EXPECT_EQ(s.run.Stderr(), "");
    EXPECT_TRUE(s.ScreenHasItsOwnMode()) << "the display mode is restored";
}

INSTANTIATE_TEST_SUITE_P(Desktops, UnderWindowManager, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DesktopCase>& param) {
                             return std::string(param.param.program.name) + "Under" + param.param.manager +
                                    (param.param.fullscreen ? "Fullscreen" : "Windowed");
                         });

}  // namespace
