// The three programs under conditions a user does not choose, end to end on
// a private Xvfb each: the signals that ask a program to stop (windowed and
// fullscreen) and those of a crash (fullscreen), a failure line written to a
// closed pipe, a resize to X's largest window, an X server whose fonts
// cannot draw the start-up question (with and without zenity to show it),
// and OpenGL versions down to 1.1.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "testkit/Files.h"
#include "tests/support/ProgramSession.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Session = ProgramOnServer;
constexpr int kScreenWidth = ProgramOnServer::kScreenWidth;
constexpr int kScreenHeight = ProgramOnServer::kScreenHeight;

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

std::string SignalCaseName(const ::testing::TestParamInfo<SignalCase>& param)
{
    return std::string(param.param.program.name) + SignalName(param.param.signal);
}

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
    ASSERT_TRUE(s.StartWithItsMode(c.program));
    ASSERT_TRUE(s.AnswerQuestion(XK_Return)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    ASSERT_FALSE(s.ScreenHasItsOwnMode()) << "Yes switched to the program's mode";

    ASSERT_EQ(kill(s.run.Pid(), c.signal), 0);
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    EXPECT_TRUE(s.ScreenHasItsOwnMode()) << "the display mode is restored";
    EXPECT_EQ(s.run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, CloseSignal,
                         ::testing::ValuesIn(ForEveryProgram<SignalCase>(
                             {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM})),
                         SignalCaseName);

class CrashSignal : public ::testing::TestWithParam<SignalCase> {};

// A crash cannot run the end sequence, but it gives the display mode back
// before it ends the program, with the signal's own status.
TEST_P(CrashSignal, InFullscreenGivesTheModeBackAndEndsByTheSignal)
{
    const SignalCase& c = GetParam();
    NoCoreFiles();
    Session s;
    ASSERT_TRUE(s.StartWithItsMode(c.program, {WithoutSanitizerCrashHandlers()}));
    ASSERT_TRUE(s.AnswerQuestion(XK_Return)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    ASSERT_FALSE(s.ScreenHasItsOwnMode()) << "Yes switched to the program's mode";

    ASSERT_EQ(kill(s.run.Pid(), c.signal), 0);
    EXPECT_EQ(s.ExitCode(), 128 + c.signal) << s.Report();
    EXPECT_TRUE(s.ScreenHasItsOwnMode()) << "the display mode is restored";
}

INSTANTIATE_TEST_SUITE_P(Programs, CrashSignal,
                         ::testing::ValuesIn(ForEveryProgram<SignalCase>({SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})),
                         SignalCaseName);

class EveryProgram : public ::testing::TestWithParam<ProgramInfo> {};

// A start-up that fails (no display) with its stderr a pipe that nobody
// reads: the failed write of the line does not end the program by SIGPIPE,
// which still ends with 1.
TEST_P(EveryProgram, FailingWithStderrOnAClosedPipeEndsWithOne)
{
    const std::string gone = UnusedDisplay();
    ASSERT_FALSE(gone.empty());
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    close(pipeEnds[0]);  // no reader, from the start
    const std::string program = ProgramPath(GetParam().name);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        setenv("DISPLAY", gone.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    int status = 0;
    const std::int64_t deadline = MonotonicMs() + kWaitMs;
    while (waitpid(pid, &status, WNOHANG) == 0 && MonotonicMs() < deadline) {
        SleepMs(10);
    }
    if (MonotonicMs() >= deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "did not end";
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// --------------------------------------------------------- window size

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

// Only the server's built-in fonts, and no zenity to fall back on: SDL
// cannot show the question. The program opens its window as if answered
// No, with one line saying why.
TEST_P(EveryProgram, WithoutTheQuestionsFontsSaysWhyAndOpensItsWindow)
{
    const ProgramInfo& program = GetParam();
    Session s;
    ServerOptions options;
    options.args = {"-fp", "built-ins"};
    ASSERT_TRUE(s.Start(program, {PathWithout("zenity")}, options));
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

// Where zenity is installed, SDL shows the question through it when its own
// box cannot be drawn: a Yes there switches the display as the box's would.
TEST(QuestionThroughZenity, IsAnsweredYesAndSwitchesTheDisplay)
{
    const ProgramInfo& program = *FindProgram("Stampfield");
    ASSERT_NE(PathWithout("zenity"), "PATH=" + std::string(std::getenv("PATH")))
        << "no zenity on PATH (tools/install-deps installs it)";
    Session s;
    ServerOptions options;
    options.args = {"-fp", "built-ins"};
    options.modeWidth = program.width;
    options.modeHeight = program.height;
    ASSERT_TRUE(s.Start(program, {}, options));
    const XWindow box = s.client.WaitForMessageBox(program.title, kWaitMs);
    ASSERT_NE(box, 0u) << s.Report();
    ASSERT_TRUE(s.client.AnswerMessageBox(box, XK_Return)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    EXPECT_FALSE(s.ScreenHasItsOwnMode()) << "Yes switched to the program's mode";
    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    EXPECT_TRUE(s.ScreenHasItsOwnMode());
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
