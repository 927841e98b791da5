// The shell on the real SDL2 layer under conditions a user does not choose:
// a signal to end the program, a crash in fullscreen, a resize far past what
// the GL can render, an X server whose fonts cannot draw the start-up
// question, an old OpenGL.
// Each probe runs on a private Xvfb of its own.
#include "tests/platform/ProbeSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kLargeScreenWidth = 1280;
constexpr int kLargeScreenHeight = 1024;

bool SendSignal(const ProbeSession& s, int signal)
{
    return s.run.Pid() > 0 && kill(s.run.Pid(), signal) == 0;
}

// The probe started on a larger screen that offers its size as a second
// mode, and running in fullscreen there after a Yes.
void StartInFullscreen(ProbeSession& s, const std::vector<std::string>& env = {})
{
    ServerOptions options;
    options.modeWidth = kDeltaProbe.width;
    options.modeHeight = kDeltaProbe.height;
    ASSERT_TRUE(s.Start(kDeltaProbe, kLargeScreenWidth, kLargeScreenHeight, env, options));
    ASSERT_TRUE(s.AnswerQuestion(XK_Return)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s.client.ScreenSize(&width, &height));
    ASSERT_EQ(width, kDeltaProbe.width) << "Yes switches to the probe's mode";
    ASSERT_EQ(height, kDeltaProbe.height);
}

// ------------------------------------------------------------- signals

class CloseSignal : public ::testing::TestWithParam<int> {};

// The run ends through the same sequence as closing the window: window
// destroyed, Shutdown and the destructor with the context current, exit 0.
TEST_P(CloseSignal, EndsTheRunLikeClosingTheWindow)
{
    ProbeSession s;
    ASSERT_TRUE(s.Start(kDeltaProbe, kLargeScreenWidth, kLargeScreenHeight));
    ASSERT_TRUE(s.AnswerQuestion(XK_Escape)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    ASSERT_TRUE(SendSignal(s, GetParam()));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    EXPECT_FALSE(s.client.Viewable(s.window));
    ExpectOrderlyRun(s.Lines(), kDeltaProbe);
    EXPECT_EQ(s.run.Stderr(), "");
}

// Fullscreen on a screen that offers the probe's size as a second mode:
// the signal's end sequence puts the screen back to its own mode.
TEST_P(CloseSignal, InFullscreenRestoresTheDisplayMode)
{
    ProbeSession s;
    ASSERT_NO_FATAL_FAILURE(StartInFullscreen(s));
    ASSERT_TRUE(SendSignal(s, GetParam()));
    int width = 0;
    int height = 0;
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    ExpectOrderlyRun(s.Lines(), kDeltaProbe);
    ASSERT_TRUE(s.client.ScreenSize(&width, &height));
    EXPECT_EQ(width, kLargeScreenWidth) << "the display mode is restored";
    EXPECT_EQ(height, kLargeScreenHeight);
    EXPECT_EQ(s.run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, CloseSignal, ::testing::ValuesIn(kCloseSignals),
                         [](const ::testing::TestParamInfo<int>& param) { return SignalName(param.param); });

// ------------------------------------------------------------ crashes

struct CrashCase {
    const char* name;
    const char* fault;  // VELKOR_PROBE_CRASH: a real fault on the first left drag; null: the signal sent
    int signal;
};

void PrintTo(const CrashCase& c, std::ostream* out)
{
    *out << c.name;
}

class Crash : public ::testing::TestWithParam<CrashCase> {};

// In fullscreen on a screen that offers the probe's size: the crash gives
// the display mode back, and still ends the process by its signal, without
// the end sequence.
TEST_P(Crash, GivesTheModeBackAndEndsByItsSignal)
{
    const CrashCase& c = GetParam();
    NoCoreFiles();
    ProbeSession s;
    std::vector<std::string> env = {WithoutSanitizerCrashHandlers()};
    if (c.fault != nullptr) {
        env.push_back(std::string("VELKOR_PROBE_CRASH=") + c.fault);
    }
    ASSERT_NO_FATAL_FAILURE(StartInFullscreen(s, env));
    int width = 0;
    int height = 0;

    if (c.fault != nullptr) {
        ASSERT_TRUE(s.client.Drag(s.window, MouseButton::Left, 100, 100, 150, 120));
    } else {
        ASSERT_TRUE(SendSignal(s, c.signal));
    }
    EXPECT_EQ(s.ExitCode(), 128 + c.signal) << s.Report();
    EXPECT_EQ(IndexOfPrefix(s.Lines(), "shutdown"), -1) << "a crash runs no end sequence";
    ASSERT_TRUE(s.client.ScreenSize(&width, &height));
    EXPECT_EQ(width, kLargeScreenWidth) << "the display mode is restored";
    EXPECT_EQ(height, kLargeScreenHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, Crash,
    ::testing::Values(CrashCase{"NullWrite", "segv", SIGSEGV}, CrashCase{"NullWriteInAnotherThread", "segv-in-thread", SIGSEGV},
                      CrashCase{"IllegalInstruction", "trap", SIGILL}, CrashCase{"Abort", "abort", SIGABRT},
                      CrashCase{"SentSIGSEGV", nullptr, SIGSEGV}, CrashCase{"SentSIGBUS", nullptr, SIGBUS},
                      CrashCase{"SentSIGFPE", nullptr, SIGFPE}, CrashCase{"SentSIGILL", nullptr, SIGILL},
                      CrashCase{"SentSIGABRT", nullptr, SIGABRT}),
    [](const ::testing::TestParamInfo<CrashCase>& param) { return std::string(param.param.name); });

// A signal while the question is open cannot close a window that does not
// exist yet: the question stays, and the run ends as soon as its window
// takes the request, after its first frame.
TEST(CloseSignalDuringTheQuestion, EndsTheRunOnceTheWindowExists)
{
    ProbeSession s;
    ASSERT_TRUE(s.Start(kDeltaProbe, kLargeScreenWidth, kLargeScreenHeight));
    const XWindow box = s.client.WaitForMessageBox(kDeltaProbe.title, kWaitMs);
    ASSERT_NE(box, 0u) << s.Report();
    ASSERT_TRUE(SendSignal(s, SIGTERM));
    ASSERT_TRUE(s.client.AnswerMessageBox(box, XK_Escape)) << "the question stays until answered";
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    ExpectOrderlyRun(s.Lines(), kDeltaProbe);
    EXPECT_EQ(s.run.Stderr(), "");
}

// Whether the process catches the signal, from the kernel's own record.
bool Catches(pid_t pid, int signal)
{
    std::FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (status == nullptr) {
        return false;
    }
    char line[256];
    unsigned long long caught = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "SigCgt: %llx", &caught) == 1) {
            break;
        }
    }
    std::fclose(status);
    return (caught >> (signal - 1)) & 1u;
}

// A run that cannot get to its end sequence can still be stopped: once a
// signal has been taken as a close request, the same signal again has its
// ordinary effect.
TEST(CloseSignalTwice, EndsTheProgramAtOnce)
{
    ProbeSession s;
    ASSERT_TRUE(s.Start(kDeltaProbe, kLargeScreenWidth, kLargeScreenHeight));
    // While the question is open the close request waits, so the second
    // signal is what ends the run.
    ASSERT_NE(s.client.WaitForMessageBox(kDeltaProbe.title, kWaitMs), 0u) << s.Report();
    ASSERT_TRUE(Catches(s.run.Pid(), SIGTERM));
    ASSERT_TRUE(SendSignal(s, SIGTERM));
    const std::int64_t deadline = MonotonicMs() + kWaitMs;
    while (Catches(s.run.Pid(), SIGTERM) && MonotonicMs() < deadline) {
        SleepMs(10);
    }
    ASSERT_FALSE(Catches(s.run.Pid(), SIGTERM)) << "the first signal was taken";
    ASSERT_TRUE(s.run.Running());
    ASSERT_TRUE(SendSignal(s, SIGTERM));
    EXPECT_EQ(s.ExitCode(), 128 + SIGTERM) << s.Report();
}

// A signal ignored when the program starts (as `nohup` leaves SIGHUP)
// stays ignored: it neither closes the window nor ends the program.
TEST(IgnoredSignal, StaysIgnored)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &previous), 0);
    ProbeSession s;
    const bool started = s.Start(kDeltaProbe, kLargeScreenWidth, kLargeScreenHeight);
    sigaction(SIGHUP, &previous, nullptr);
    ASSERT_TRUE(started);
    ASSERT_TRUE(s.AnswerQuestion(XK_Escape)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    EXPECT_FALSE(Catches(s.run.Pid(), SIGHUP));
    ASSERT_TRUE(SendSignal(s, SIGHUP));
    ASSERT_TRUE(s.WaitForQuiet(500)) << "still running, nothing more to say" << s.Report();
    EXPECT_TRUE(s.client.Viewable(s.window));
    EXPECT_EQ(IndexOfPrefix(s.Lines(), "shutdown"), -1);
    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    ExpectOrderlyRun(s.Lines(), kDeltaProbe);
}

// -------------------------------------------------------- window size

struct Renderable {
    int width = 0;
    int height = 0;
};

// The probe's report of the largest window its GL can render.
bool ReadRenderable(const ProbeSession& s, Renderable* limit)
{
    const std::vector<std::string> lines = s.LinesStartingWith("gl renderable ");
    int version13 = 0;
    return !lines.empty() &&
           std::sscanf(lines[0].c_str(), "gl renderable %d %d version_1_3 %d", &limit->width, &limit->height,
                       &version13) == 3 &&
           limit->width > 0 && limit->height > 0;
}

struct SizeRequest {
    int width;
    int height;
};

// Whatever size is asked for from outside (there is no window manager to
// hold the window to its size hints), the window comes back within what
// the GL can render, the scene is never told of a larger size, and frames
// go on.
TEST(OversizedWindow, ComesBackWithinWhatTheGlRendersAndTheRunGoesOn)
{
    ProbeSession s;
    ASSERT_TRUE(s.Start(kDeltaProbe, kLargeScreenWidth, kLargeScreenHeight));
    ASSERT_TRUE(s.AnswerQuestion(XK_Escape)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    Renderable limit;
    ASSERT_TRUE(ReadRenderable(s, &limit)) << s.Report();
    ASSERT_LT(limit.width, 32767) << "this GL would render any window; nothing to limit";

    // Each request is followed by an ordinary size, so that every one of
    // them changes the size the scene was last given.
    const SizeRequest requests[] = {
        {32767, 32767},                       // X's largest window
        {640, 360},
        {32767, 300},                         // too wide only
        {640, 360},
        {limit.width + 1, limit.height + 1},  // one past the limit
        {640, 360},
        {limit.width, limit.height},          // exactly the limit: taken as it is
        {640, 360},
    };
    for (const SizeRequest& request : requests) {
        SCOPED_TRACE(std::to_string(request.width) + " x " + std::to_string(request.height));
        const int width = std::min(request.width, limit.width);
        const int height = std::min(request.height, limit.height);
        const std::string resized = "resize " + std::to_string(width) + " " + std::to_string(height) + " current=1";
        const int before = static_cast<int>(s.Lines().size());
        ASSERT_TRUE(s.client.ResizeWindow(s.window, request.width, request.height));
        ASSERT_TRUE(s.WaitFor([&](const std::vector<std::string>& lines) {
            const int at = IndexOfPrefix(lines, resized, before);
            return at >= 0 && IndexOfPrefix(lines, "frame ", at) > at;
        })) << s.Report();
        ASSERT_TRUE(s.client.WaitForSize(s.window, width, height, kWaitMs));
        ASSERT_TRUE(s.run.Running());
    }
    // Requests in quick succession, at any point of the frame: the GL's
    // drawable is never larger than it can render, whenever it looks.
    for (int i = 0; i < 150; ++i) {
        ASSERT_TRUE(s.client.ResizeWindow(s.window, 32767, 32767));
        SleepMs(i % 4);
        ASSERT_TRUE(s.client.ResizeWindow(s.window, 640, 360));
        SleepMs(i % 3);
    }
    ASSERT_TRUE(s.client.WaitForSize(s.window, 640, 360, kWaitMs));
    ASSERT_TRUE(s.run.Running()) << s.Report();

    for (const std::string& line : s.LinesStartingWith("resize ")) {
        int width = 0;
        int height = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "resize %d %d", &width, &height), 2) << line;
        EXPECT_LE(width, limit.width) << line;
        EXPECT_LE(height, limit.height) << line;
    }
    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    EXPECT_EQ(s.run.Stderr(), "");
}

// ------------------------------------------------- the unshowable question

// An X server with only its built-in fonts cannot draw SDL's message box,
// and without zenity SDL has no other way to show it: the program says so
// in one line and goes on as if answered No.
TEST(UnshowableQuestion, SaysWhyInOneLineAndOpensTheWindow)
{
    ProbeSession s;
    ServerOptions options;
    options.args = {"-fp", "built-ins"};
    ASSERT_TRUE(s.Start(kDeltaProbe, kLargeScreenWidth, kLargeScreenHeight, {PathWithout("zenity")}, options));
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    EXPECT_EQ(s.client.WaitForMessageBox(kDeltaProbe.title, 0), 0u) << "no question was shown";
    WindowGeometry geometry;
    ASSERT_TRUE(s.client.Geometry(s.window, &geometry));
    EXPECT_EQ(geometry.width, kDeltaProbe.width);
    EXPECT_EQ(geometry.height, kDeltaProbe.height);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s.client.ScreenSize(&width, &height));
    EXPECT_EQ(width, kLargeScreenWidth) << "windowed: the display mode is untouched";

    const std::vector<std::string> lines = SplitLines(s.run.Stderr());
    ASSERT_EQ(lines.size(), 1u) << s.Report();
    const std::string lead = "ProbeDelta: the message box \"Run in fullscreen mode?\" could not be shown: ";
    ASSERT_EQ(lines[0].compare(0, lead.size(), lead), 0) << lines[0];
    // The reason is the box's own (it has no font to draw with), not that of
    // the fallbacks SDL tries after it.
    EXPECT_NE(lines[0].find("font", lead.size()), std::string::npos) << lines[0];

    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    ExpectOrderlyRun(s.Lines(), kDeltaProbe);
}

// -------------------------------------------------------- old OpenGL

struct OldGl {
    const char* name;
    const char* version;  // MESA_GL_VERSION_OVERRIDE
    int version13;        // whether GLeeEnabled("GL_VERSION_1_3") holds
};

class OldOpenGl : public ::testing::TestWithParam<OldGl> {};

// The context is asked for without a profile or version, so whatever
// OpenGL the display offers is taken, down to 1.1.
TEST_P(OldOpenGl, IsTakenAndRunsTheFrames)
{
    const OldGl& gl = GetParam();
    ProbeSession s;
    ASSERT_TRUE(s.Start(kDeltaProbe, kLargeScreenWidth, kLargeScreenHeight,
                        {std::string("MESA_GL_VERSION_OVERRIDE=") + gl.version}));
    ASSERT_TRUE(s.AnswerQuestion(XK_Escape)) << s.Report();
    ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    const std::vector<std::string> report = s.LinesStartingWith("gl renderable ");
    ASSERT_EQ(report.size(), 1u) << s.Report();
    EXPECT_NE(report[0].find(" version_1_3 " + std::to_string(gl.version13)), std::string::npos) << report[0];
    ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    ExpectOrderlyRun(s.Lines(), kDeltaProbe);
    EXPECT_EQ(s.run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Versions, OldOpenGl,
                         ::testing::Values(OldGl{"Gl11", "1.1", 0}, OldGl{"Gl12", "1.2", 0}, OldGl{"Gl13", "1.3", 1},
                                           OldGl{"Gl15", "1.5", 1}, OldGl{"Gl20", "2.0", 1}),
                         [](const ::testing::TestParamInfo<OldGl>& param) { return std::string(param.param.name); });

}  // namespace
