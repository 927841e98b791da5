// Every way a program can fail to start ends it with exit code 1 and one
// line "<Program>: start-up failed: ..." on stderr that names the cause: no
// reachable display (all three programs), and for Brightfold a missing or
// damaged data file and a shader source that does not compile cleanly, on
// every start, not only the first. The programs run for real on a private
// Xvfb; the start-up question is answered No.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "tests/support/BrightfoldFaults.h"
#include "tests/support/Files.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TempFolder.h"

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

class NoDisplay : public testing::TestWithParam<ProgramInfo> {};

TEST_P(NoDisplay, EndsWithCodeOneAndOneLine)
{
    // A display number no test beside this one takes, with no server behind it.
    const std::string gone = UnusedDisplay();
    ASSERT_FALSE(gone.empty());
    const ProgramInfo& program = GetParam();
    ProgramRun run;
    ASSERT_TRUE(run.Start(ProgramPath(program.name), ProgramDir(), gone));
    int code = -1;
    ASSERT_TRUE(run.WaitForExit(20000, &code)) << program.name << " did not end without a display";
    EXPECT_EQ(code, 1);
    const std::vector<std::string> lines = SplitLines(run.Stderr());
    ASSERT_EQ(lines.size(), 1u) << "stderr:\n" << run.Stderr();
    EXPECT_EQ(FailureLines(program.name, run.Stderr()).size(), 1u) << lines[0];
    // The line names the display that could not be opened, not the scene
    // or OpenGL.
    EXPECT_EQ(lines.back(), std::string(program.name) + ": start-up failed: no X display could be opened at " + gone);
}

INSTANTIATE_TEST_SUITE_P(Programs, NoDisplay, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramInfo>& param) { return std::string(param.param.name); });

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
