// Every way a program can fail to start ends it with exit code 1 and one
// line "<Program>: start-up failed: ..." on stderr that names the cause: no
// reachable display and a display without OpenGL (all three programs, in
// the same words), and for Brightfold a missing or
// damaged data file and a shader source that does not compile cleanly, on
// every start, not only the first. The programs run for real on a private
// Xvfb; the start-up question is answered No.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "tests/support/BrightfoldFaults.h"
#include "tests/support/Files.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TempFolder.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

const ProgramInfo& Brightfold()
{
    return TheProgram("Brightfold");
}

class StartupFailure : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new XServer();
        if (!server_->Start(1280, 1024)) {
            delete server_;
            server_ = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

    // Starts the program from the folder on the shared server and answers
    // the start-up question No.
    void StartAnsweredNo(const ProgramInfo& program, const std::string& folder,
                         const std::vector<std::string>& extraEnv = {})
    {
        ASSERT_NE(server_, nullptr) << "Xvfb did not start";
        ASSERT_TRUE(session_.UseDisplay(server_->Display()) &&
                    session_.Launch(ProgramPath(program.name), folder, extraEnv) &&
                    session_.Answer(program.title, XK_Escape))
            << session_.Report();
    }

    // The same, then waits for the program to end.
    void RunToExit(const ProgramInfo& program, const std::string& folder, const std::vector<std::string>& extraEnv = {})
    {
        StartAnsweredNo(program, folder, extraEnv);
        exitCode_ = session_.ExitCode();
        ASSERT_NE(exitCode_, -1) << program.name << " did not end";
    }

    static XServer* server_;
    ProgramSession session_;
    ProgramRun& run_ = session_.run;
    int exitCode_ = -1;
};

XServer* StartupFailure::server_ = nullptr;

// ---- no display -------------------------------------------------------------

struct NoDisplayCase {
    const char* name;
    bool xDisplay;                  // DISPLAY names a display with no server behind it
    const char* waylandDisplay;     // WAYLAND_DISPLAY, or null for none
    const char* says;               // the line after "no display could be opened: ", X's display as %X
};

struct NoDisplayRun {
    ProgramInfo program;
    NoDisplayCase display;
};

void PrintTo(const NoDisplayRun& c, std::ostream* out)
{
    *out << c.program.name << " " << c.display.name;
}

std::vector<NoDisplayRun> NoDisplayRuns()
{
    const NoDisplayCase cases[] = {
        {"XGone", true, nullptr, "no X server answers at %X, and WAYLAND_DISPLAY is not set"},
        {"NeitherSet", false, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"BothGone", true, "velkor-no-compositor",
         "no X server answers at %X, and no Wayland compositor answers at velkor-no-compositor"},
    };
    std::vector<NoDisplayRun> runs;
    for (const ProgramInfo& program : kPrograms) {
        for (const NoDisplayCase& c : cases) {
            runs.push_back({program, c});
        }
    }
    return runs;
}

class NoDisplay : public testing::TestWithParam<NoDisplayRun> {};

// Whatever was tried, X and Wayland, the line names each and what was
// found there, and nothing of the scene or OpenGL.
TEST_P(NoDisplay, EndsWithCodeOneAndOneLineNamingWhatWasTried)
{
    const NoDisplayRun& c = GetParam();
    // A display number no test beside this one takes, with no server behind it.
    const std::string gone = UnusedDisplay();
    ASSERT_FALSE(gone.empty());
    const TempFolder runtime("velkor-runtime");  // where a Wayland compositor's socket would be
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime.Path()};
    if (c.display.waylandDisplay != nullptr) {
        env.push_back(std::string("WAYLAND_DISPLAY=") + c.display.waylandDisplay);
    }
    ProgramRun run;
    ASSERT_TRUE(run.Start(ProgramPath(c.program.name), ProgramDir(), c.display.xDisplay ? gone : "", env));
    int code = -1;
    ASSERT_TRUE(run.WaitForExit(20000, &code)) << c.program.name << " did not end without a display";
    EXPECT_EQ(code, 1);
    const std::vector<std::string> lines = SplitLines(run.Stderr());
    ASSERT_EQ(lines.size(), 1u) << "stderr:\n" << run.Stderr();
    std::string says = c.display.says;
    const std::size_t at = says.find("%X");
    if (at != std::string::npos) {
        says.replace(at, 2, gone);
    }
    EXPECT_EQ(lines[0], std::string(c.program.name) + ": start-up failed: no display could be opened: " + says);
}

INSTANTIATE_TEST_SUITE_P(Programs, NoDisplay, testing::ValuesIn(NoDisplayRuns()),
                         [](const testing::TestParamInfo<NoDisplayRun>& param) {
                             return std::string(param.param.program.name) + param.param.display.name;
                         });

// ---- a display without OpenGL -------------------------------------------------

struct NoGlDisplay {
    const char* name;
    std::vector<std::string> serverArgs;  // after the harness's own, so they win
    const char* says;                      // what the line gives as the reason
};

struct NoGlCase {
    ProgramInfo program;
    NoGlDisplay display;
};

void PrintTo(const NoGlCase& c, std::ostream* out)
{
    *out << c.program.name << " " << c.display.name;
}

std::vector<NoGlCase> NoGlCases()
{
    const NoGlDisplay displays[] = {
        {"WithoutGlx", {"-extension", "GLX"}, " offers no GLX"},
        // Xvfb offers GLX only on a screen deep enough for it.
        {"DepthEight", {"-screen", "0", "1280x1024x8"}, " offers no GLX (its screen is 8 bits deep)"},
    };
    std::vector<NoGlCase> cases;
    for (const ProgramInfo& program : kPrograms) {
        for (const NoGlDisplay& display : displays) {
            cases.push_back({program, display});
        }
    }
    return cases;
}

class NoOpenGl : public testing::TestWithParam<NoGlCase> {};

// The same words in every program, naming the display and what it lacks.
TEST_P(NoOpenGl, EndsWithCodeOneAndOneLineNamingWhatTheDisplayLacks)
{
    const NoGlCase& c = GetParam();
    ProgramOnServer s;
    ServerOptions options;
    options.args = c.display.serverArgs;
    ASSERT_TRUE(s.Start(c.program, {}, options)) << s.Report();
    ASSERT_TRUE(s.AnswerQuestion(XK_Escape)) << s.Report();
    EXPECT_EQ(s.ExitCode(), 1) << s.Report();
    const std::vector<std::string> lines = SplitLines(s.run.Stderr());
    ASSERT_EQ(lines.size(), 1u) << s.Report();
    const std::string lead = std::string(c.program.name) + ": start-up failed: no OpenGL on this display: the X server at " +
                             s.server.Display();
    EXPECT_EQ(lines[0].compare(0, lead.size(), lead), 0) << lines[0];
    EXPECT_NE(lines[0].find(c.display.says, lead.size()), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Displays, NoOpenGl, testing::ValuesIn(NoGlCases()),
                         [](const testing::TestParamInfo<NoGlCase>& param) {
                             return std::string(param.param.program.name) + param.param.display.name;
                         });

// ---- Brightfold's data files ------------------------------------------------

class BrightfoldDataFault : public StartupFailure, public testing::WithParamInterface<DataFault> {};

TEST_P(BrightfoldDataFault, EndsWithCodeOneAndNamesTheFile)
{
    const DataFault& fault = GetParam();
    BrightfoldDataFolder folder;
    ASSERT_TRUE(folder.FillWith(fault)) << "Brightfold's data files are not beside it in " << ProgramDir();

    RunToExit(Brightfold(), folder.Path());
    EXPECT_EQ(exitCode_, 1);
    EXPECT_TRUE(ReportsFault(fault, run_.Stderr(), false));
}

INSTANTIATE_TEST_SUITE_P(Files, BrightfoldDataFault, testing::ValuesIn(BrightfoldDataFaults()),
                         [](const testing::TestParamInfo<DataFault>& param) { return std::string(param.param.name); });

// ---- OpenGL without what Brightfold calls ---------------------------------

class BrightfoldWithout : public StartupFailure, public testing::WithParamInterface<MissingExtension> {};

// Checked before any of the extension's functions is called: the program
// ends with its one line, not inside the extension loader.
TEST_P(BrightfoldWithout, EndsWithCodeOneAndNamesTheExtension)
{
    const MissingExtension& c = GetParam();
    RunToExit(Brightfold(), ProgramDir(), {WithoutExtension(c)});
    EXPECT_EQ(exitCode_, 1);
    EXPECT_TRUE(ReportsMissingExtension(c, run_.Stderr()));
}

INSTANTIATE_TEST_SUITE_P(Extensions, BrightfoldWithout, testing::ValuesIn(BrightfoldMissingExtensions()),
                         [](const testing::TestParamInfo<MissingExtension>& param) {
                             return std::string(param.param.name);
                         });

// A fragment shader that compiles with a warning is refused on every start,
// not only on the first: the GL's shader cache must not hand back a clean
// log for a source it has seen compile before.
TEST_F(StartupFailure, AWarningShaderIsRefusedOnEveryStart)
{
    BrightfoldDataFolder folder;
    ASSERT_TRUE(folder.Fill()) << "Brightfold's data files are not beside it in " << ProgramDir();
    ASSERT_TRUE(folder.Write("parallax_frag_shad.txt", WithWarning(ReadText(folder.File("parallax_frag_shad.txt")))));
    const TempFolder cache("velkor-shader-cache");
    ASSERT_FALSE(cache.Path().empty());

    for (int attempt = 1; attempt <= 2; ++attempt) {
        RunToExit(Brightfold(), folder.Path(), {"XDG_CACHE_HOME=" + cache.Path()});
        EXPECT_EQ(exitCode_, 1) << "attempt " << attempt;
        EXPECT_NE(run_.Stderr().find("parallax_frag_shad.txt"), std::string::npos) << run_.Stderr();
    }
}

// The same folder with nothing changed starts: the faults above are what
// makes the difference, not the copying.
TEST_F(StartupFailure, IntactCopyOfTheDataStarts)
{
    BrightfoldDataFolder folder;
    ASSERT_TRUE(folder.Fill()) << "Brightfold's data files are not beside it in " << ProgramDir();
    StartAnsweredNo(Brightfold(), folder.Path());
    ASSERT_TRUE(session_.WaitForWindow(Brightfold().title, Brightfold().width, Brightfold().height) &&
                session_.WaitForFirstFrame())
        << session_.Report();
    ASSERT_TRUE(run_.Running()) << session_.Report();
    ASSERT_TRUE(session_.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(session_.ExitCode(), 0) << session_.Report();
    EXPECT_TRUE(FailureLines("Brightfold", run_.Stderr()).empty()) << run_.Stderr();
}

}  // namespace
