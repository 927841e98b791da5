// The three programs under the window managers of Debian that users run
// most (openbox, fluxbox, i3), each on a private Xvfb whose screen offers
// the program's size as a second mode: the window managed, windowed and in
// fullscreen, the focus moved to another window, and the program closed the
// way a taskbar closes it. Every run ends with 0 and nothing printed (a
// window manager's frame gone while SDL still asks about it is no error of
// the program's), with the screen's own mode back.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/WindowManager.h"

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
    ASSERT_TRUE(s.AnswerQuestion(c.fullscreen ? XK_Return : XK_Escape)) << s.Report();
    // The window as the manager keeps it: a tiling one sizes it its own way.
    s.window = s.client.WaitForWindow(c.program.title, kWaitMs);
    ASSERT_NE(s.window, 0u) << s.Report();
    ASSERT_TRUE(s.WaitForFirstFrame()) << s.Report();
    if (c.fullscreen) {
        EXPECT_FALSE(s.ScreenHasItsOwnMode()) << "Yes switched to the program's mode";
    }

    // Another window takes the focus, then the program is closed.
    const XWindow other = OpenManagedWindow(s.client, "another window", 300, 200);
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
