// The three programs under conditions a user does not choose, end to end on
// a private Xvfb each: SIGINT, SIGTERM and SIGHUP (windowed and fullscreen),
// a resize to X's largest window, an X server whose fonts cannot draw the
// start-up question, and OpenGL versions down to 1.1.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "tests/support/Programs.h"
#include "tests/support/XSession.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Program {
    ProgramInfo info;
    int width;   // client size, and the fullscreen mode
    int height;
};

const Program kAll[] = {
    {kPrograms[0], 1024, 768},
    {kPrograms[1], 1024, 768},
    {kPrograms[2], 800, 600},
};

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kWaitMs = 20000;

std::string ProgramDir()
{
    const char* dir = std::getenv("VELKOR_PROGRAM_DIR");
    return dir != nullptr ? dir : ".";
}

std::string SignalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal" + std::to_string(signal);
    }
}

// One program on a server of its own, started from its folder (where
// Brightfold finds its data; the others read nothing).
class Session {
public:
    bool Start(const Program& program, const std::vector<std::string>& env = {},
               const std::vector<std::string>& serverArgs = {}, bool addProgramMode = false)
    {
        program_ = &program;
        if (!server.Start(kScreenWidth, kScreenHeight, serverArgs) || !x.Open(server.Display())) {
            return false;
        }
        if (addProgramMode && !x.AddScreenMode(program.width, program.height)) {
            return false;
        }
        return run.Start(ProgramDir() + "/" + program.info.name, ProgramDir(), server.Display(), env);
    }

    bool Answer(XKeySym key)
    {
        const XWindow box = x.WaitForMessageBox(program_->info.title, kWaitMs);
        return box != 0 && x.AnswerMessageBox(box, key);
    }

    // The window at the program's size, showing its first frame.
    bool WaitForFirstFrame()
    {
        window = x.WaitForWindow(program_->info.title, kWaitMs);
        if (window == 0 || !x.WaitForSize(window, program_->width, program_->height, kWaitMs)) {
            return false;
        }
        const std::int64_t deadline = MonotonicMs() + kWaitMs;
        while (MonotonicMs() < deadline) {
            ScreenImage image;
            if (x.CaptureWindow(window, &image)) {
                for (int y = 0; y < image.Height(); y += 4) {
                    for (int px = 0; px < image.Width(); px += 4) {
                        const ScreenPixel c = image.Pixel(px, y);
                        if (c.r != 0 || c.g != 0 || c.b != 0) {
                            return true;
                        }
                    }
                }
            }
            SleepMs(50);
        }
        return false;
    }

    bool Escape() { return x.MovePointerTo(window, 5, 5) && x.Focus(window) && x.TapKey(XK_Escape); }

    int ExitCode()
    {
        int code = -1;
        return run.WaitForExit(kWaitMs, &code) ? code : -1;
    }

    XServer server;
    XClient x;
    ProgramRun run;
    XWindow window = 0;

private:
    const Program* program_ = nullptr;
};

std::string ProgramName(const Program& program)
{
    return program.info.name;
}

// --------------------------------------------------------------- signals

struct SignalCase {
    Program program;
    int signal;
};

std::vector<SignalCase> AllSignalCases()
{
    std::vector<SignalCase> cases;
    for (const Program& program : kAll) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            cases.push_back({program, signal});
        }
    }
    return cases;
}

class CloseSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(CloseSignal, EndsTheRunWithExitCodeZero)
{
    const SignalCase& c = GetParam();
    Session s;
    ASSERT_TRUE(s.Start(c.program));
    ASSERT_TRUE(s.Answer(XK_Escape)) << s.run.Stderr();
    ASSERT_TRUE(s.WaitForFirstFrame()) << s.run.Stderr();
    ASSERT_EQ(kill(s.run.Pid(), c.signal), 0);
    EXPECT_EQ(s.ExitCode(), 0) << s.run.Stderr();
    EXPECT_FALSE(s.x.Viewable(s.window));
    EXPECT_EQ(s.run.Stderr(), "");
}

// Yes switches the screen to the program's size, a mode the server offers
// beside its own; after the signal the screen is back in its own mode.
TEST_P(CloseSignal, InFullscreenEndsTheRunAndRestoresTheDisplayMode)
{
    const SignalCase& c = GetParam();
    Session s;
    ASSERT_TRUE(s.Start(c.program, {}, {}, true));
    ASSERT_TRUE(s.Answer(XK_Return)) << s.run.Stderr();
    ASSERT_TRUE(s.WaitForFirstFrame()) << s.run.Stderr();
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s.x.ScreenSize(&width, &height));
    ASSERT_EQ(width, c.program.width) << "Yes switched to the program's mode";
    ASSERT_EQ(height, c.program.height);

    ASSERT_EQ(kill(s.run.Pid(), c.signal), 0);
    EXPECT_EQ(s.ExitCode(), 0) << s.run.Stderr();
    ASSERT_TRUE(s.x.ScreenSize(&width, &height));
    EXPECT_EQ(width, kScreenWidth) << "the display mode is restored";
    EXPECT_EQ(height, kScreenHeight);
    EXPECT_EQ(s.run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, CloseSignal, ::testing::ValuesIn(AllSignalCases()),
                         [](const ::testing::TestParamInfo<SignalCase>& param) {
                             return ProgramName(param.param.program) + SignalName(param.param.signal);
                         });

// --------------------------------------------------------- window size

class EveryProgram : public ::testing::TestWithParam<Program> {};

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
    ASSERT_TRUE(s.Answer(XK_Escape)) << s.run.Stderr();
    ASSERT_TRUE(s.WaitForFirstFrame()) << s.run.Stderr();

    ASSERT_TRUE(s.x.ResizeWindow(s.window, 32767, 32767));
    const WindowGeometry limit = SettledSize(s.x, s.window);
    ASSERT_TRUE(s.run.Running()) << s.run.Stderr();
    EXPECT_LT(limit.width, 32767);
    EXPECT_LT(limit.height, 32767);
    EXPECT_GT(limit.width, GetParam().width);

    ASSERT_TRUE(s.x.ResizeWindow(s.window, limit.width + 1, limit.height + 1));
    EXPECT_TRUE(s.x.WaitForSize(s.window, limit.width, limit.height, kWaitMs));
    ASSERT_TRUE(s.x.ResizeWindow(s.window, GetParam().width, GetParam().height));
    ASSERT_TRUE(s.x.WaitForSize(s.window, GetParam().width, GetParam().height, kWaitMs));
    ASSERT_TRUE(s.run.Running()) << s.run.Stderr();

    ASSERT_TRUE(s.Escape());
    EXPECT_EQ(s.ExitCode(), 0) << s.run.Stderr();
    EXPECT_EQ(s.run.Stderr(), "");
}

// ------------------------------------------------ the unshowable question

// Only the server's built-in fonts: SDL cannot draw the question. The
// program opens its window as if answered No, with one line saying why.
TEST_P(EveryProgram, WithoutTheQuestionsFontsSaysWhyAndOpensItsWindow)
{
    const Program& program = GetParam();
    Session s;
    ASSERT_TRUE(s.Start(program, {}, {"-fp", "built-ins"}));
    ASSERT_TRUE(s.WaitForFirstFrame()) << s.run.Stderr();
    EXPECT_EQ(s.x.WaitForMessageBox(program.info.title, 0), 0u);
    const std::vector<std::string> lines = SplitLines(s.run.Stderr());
    ASSERT_EQ(lines.size(), 1u) << s.run.Stderr();
    const std::string lead =
        std::string(program.info.name) + ": the message box \"Run in fullscreen mode?\" could not be shown: ";
    EXPECT_EQ(lines[0].compare(0, lead.size(), lead), 0) << lines[0];
    EXPECT_GT(lines[0].size(), lead.size()) << "the reason follows";
    ASSERT_TRUE(s.Escape());
    EXPECT_EQ(s.ExitCode(), 0) << s.run.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryProgram, ::testing::ValuesIn(kAll),
                         [](const ::testing::TestParamInfo<Program>& param) { return ProgramName(param.param); });

// ------------------------------------------------------------ old OpenGL

struct GlCase {
    Program program;
    const char* version;  // MESA_GL_VERSION_OVERRIDE
};

std::vector<GlCase> AllGlCases()
{
    std::vector<GlCase> cases;
    for (const Program& program : kAll) {
        for (const char* version : {"1.1", "1.5", "2.0"}) {
            cases.push_back({program, version});
        }
    }
    return cases;
}

class OldOpenGl : public ::testing::TestWithParam<GlCase> {};

// Any OpenGL the display offers is taken. Stampfield and Mirrorcopy need
// only OpenGL 1.1; Brightfold needs only the extensions it checks for, and
// Mesa goes on offering them under an older version.
TEST_P(OldOpenGl, RunsAndEndsWithEscape)
{
    const GlCase& c = GetParam();
    Session s;
    ASSERT_TRUE(s.Start(c.program, {std::string("MESA_GL_VERSION_OVERRIDE=") + c.version}));
    ASSERT_TRUE(s.Answer(XK_Escape)) << s.run.Stderr();
    ASSERT_TRUE(s.WaitForFirstFrame()) << s.run.Stderr();
    ASSERT_TRUE(s.Escape());
    EXPECT_EQ(s.ExitCode(), 0) << s.run.Stderr();
    EXPECT_EQ(s.run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Versions, OldOpenGl, ::testing::ValuesIn(AllGlCases()),
                         [](const ::testing::TestParamInfo<GlCase>& param) {
                             std::string version = param.param.version;
                             version.erase(version.find('.'), 1);
                             return ProgramName(param.param.program) + "Gl" + version;
                         });

}  // namespace
