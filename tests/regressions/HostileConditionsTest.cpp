// The three programs under conditions a user does not choose, end to end on
// a private Xvfb each: SIGINT, SIGTERM and SIGHUP (windowed and fullscreen),
// a resize to X's largest window, an X server whose fonts cannot draw the
// start-up question, and OpenGL versions down to 1.1.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/ProgramSession.h"

#include <csignal>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// One program on a server of its own, started from the program folder
// (where Brightfold finds its data; the others read nothing).
class Session : public ProgramSession {
public:
    bool Start(const ProgramInfo& program, const std::vector<std::string>& env = {},
               const ServerOptions& options = {})
    {
        program_ = &program;
        return StartServer(kScreenWidth, kScreenHeight, options) &&
               Launch(ProgramPath(program.name), ProgramDir(), env);
    }

    bool AnswerQuestion(XKeySym key) { return Answer(program_->title, key); }

    // The window at the program's size, showing its first frame.
    bool WaitForRunning()
    {
        return WaitForWindow(program_->title, program_->width, program_->height) && WaitForFirstFrame();
    }

private:
    const ProgramInfo* program_ = nullptr;
};

// Every program with every one of the values: {program, value} cases.
template <class Case, class Value>
std::vector<Case> ForEveryProgram(std::initializer_list<Value> values)
{
    std::vector<Case> cases;
    for (const ProgramInfo& program : kPrograms) {
        for (const Value& value : values) {
            cases.push_back({program, value});
        }
    }
    return cases;
}

// --------------------------------------------------------------- signals

struct SignalCase {
    ProgramInfo program;
    int signal;
};


class CloseSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(CloseSignal, EndsTheRunWithExitCodeZero)
{
    const SignalCase& c = GetParam();
    Session s;
    ASSERT_TRUE(s.Start(c.program));
    ASSERT_TRUE(s.AnswerQuestion(XK_Escape)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    ASSERT_EQ(kill(s.run.Pid(), c.signal), 0);
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    EXPECT_FALSE(s.client.Viewable(s.window));
    EXPECT_EQ(s.run.Stderr(), "");
}

// Yes switches the screen to the program's size, a mode the server offers
// beside its own; after the signal the screen is back in its own mode.
TEST_P(CloseSignal, InFullscreenEndsTheRunAndRestoresTheDisplayMode)
{
    const SignalCase& c = GetParam();
    Session s;
    ServerOptions options;
    options.modeWidth = c.program.width;
    options.modeHeight = c.program.height;
    ASSERT_TRUE(s.Start(c.program, {}, options));
    ASSERT_TRUE(s.AnswerQuestion(XK_Return)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s.client.ScreenSize(&width, &height));
    ASSERT_EQ(width, c.program.width) << "Yes switched to the program's mode";
    ASSERT_EQ(height, c.program.height);

    ASSERT_EQ(kill(s.run.Pid(), c.signal), 0);
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    ASSERT_TRUE(s.client.ScreenSize(&width, &height));
    EXPECT_EQ(width, kScreenWidth) << "the display mode is restored";
    EXPECT_EQ(height, kScreenHeight);
    EXPECT_EQ(s.run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, CloseSignal,
                         ::testing::ValuesIn(ForEveryProgram<SignalCase>({SIGINT, SIGTERM, SIGHUP})),
                         [](const ::testing::TestParamInfo<SignalCase>& param) {
                             return std::string(param.param.program.name) + SignalName(param.param.signal);
                         });

// --------------------------------------------------------- window size

class EveryProgram : public ::testing::TestWithParam<ProgramInfo> {};

// Polls until the window's size stops changing; that size.
WindowGeometry SettledSize(const XClient& x, XWindow window)
{
    WindowGeometry last;
    x.Geometry(window, &last);
    std::int64_t since = MonotonicMs();
    const std::int64_t deadline = since + kWaitMs;
    while (MonotonicMs() < deadline && MonotonicMs() - since < 500) {
        SleepMs(50);
        WindowGeometry now;
        if (x.Geometry(window, &now) && (now.width != last.width || now.height != last.height)) {
            last = now;
            since = MonotonicMs();
        }
    }
    return last;
}

// Without a window manager nothing holds a window to its size hints. X's
// largest window comes back to the largest the GL renders; that limit is
// a real one (one pixel more comes back to it too, and it is kept when
// asked for), and the program goes on until Escape.
TEST_P(EveryProgram, SurvivesAResizeToXsLargestWindow)
{
    Session s;
    ASSERT_TRUE(s.Start(GetParam()));
    ASSERT_TRUE(s.AnswerQuestion(XK_Escape)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();

    ASSERT_TRUE(s.client.ResizeWindow(s.window, 32767, 32767));
    const WindowGeometry limit = SettledSize(s.client, s.window);
    ASSERT_TRUE(s.run.Running()) << s.Report();
    EXPECT_LT(limit.width, 32767);
    EXPECT_LT(limit.height, 32767);
    EXPECT_GT(limit.width, GetParam().width);

    ASSERT_TRUE(s.client.ResizeWindow(s.window, limit.width + 1, limit.height + 1));
    EXPECT_TRUE(s.client.WaitForSize(s.window, limit.width, limit.height, kWaitMs));
    ASSERT_TRUE(s.client.ResizeWindow(s.window, GetParam().width, GetParam().height));
    ASSERT_TRUE(s.client.WaitForSize(s.window, GetParam().width, GetParam().height, kWaitMs));
    ASSERT_TRUE(s.run.Running()) << s.Report();

    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    EXPECT_EQ(s.run.Stderr(), "");
}

// ------------------------------------------------ the unshowable question

// Only the server's built-in fonts: SDL cannot draw the question. The
// program opens its window as if answered No, with one line saying why.
TEST_P(EveryProgram, WithoutTheQuestionsFontsSaysWhyAndOpensItsWindow)
{
    const ProgramInfo& program = GetParam();
    Session s;
    ServerOptions options;
    options.args = {"-fp", "built-ins"};
    ASSERT_TRUE(s.Start(program, {}, options));
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    EXPECT_EQ(s.client.WaitForMessageBox(program.title, 0), 0u);
    const std::vector<std::string> lines = SplitLines(s.run.Stderr());
    ASSERT_EQ(lines.size(), 1u) << s.Report();
    const std::string lead =
        std::string(program.name) + ": the message box \"Run in fullscreen mode?\" could not be shown: ";
    EXPECT_EQ(lines[0].compare(0, lead.size(), lead), 0) << lines[0];
    EXPECT_GT(lines[0].size(), lead.size()) << "the reason follows";
    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryProgram, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<ProgramInfo>& param) { return std::string(param.param.name); });

// ------------------------------------------------------------ old OpenGL

struct GlCase {
    ProgramInfo program;
    const char* version;  // MESA_GL_VERSION_OVERRIDE
};

class OldOpenGl : public ::testing::TestWithParam<GlCase> {};

// Any OpenGL the display offers is taken. Stampfield and Mirrorcopy need
// only OpenGL 1.1; Brightfold needs only the extensions it checks for, and
// Mesa goes on offering them under an older version.
TEST_P(OldOpenGl, RunsAndEndsWithEscape)
{
    const GlCase& c = GetParam();
    Session s;
    ASSERT_TRUE(s.Start(c.program, {std::string("MESA_GL_VERSION_OVERRIDE=") + c.version}));
    ASSERT_TRUE(s.AnswerQuestion(XK_Escape)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    EXPECT_EQ(s.run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Versions, OldOpenGl, ::testing::ValuesIn(ForEveryProgram<GlCase>({"1.1", "1.5", "2.0"})),
                         [](const ::testing::TestParamInfo<GlCase>& param) {
                             std::string version = param.param.version;
                             version.erase(version.find('.'), 1);
                             return std::string(param.param.program.name) + "Gl" + version;
                         });

}  // namespace
