// Every way a program can fail to start ends it with exit code 1 and one
// line "<Program>: start-up failed: ..." on stderr that names the cause: no
// reachable display and a display without OpenGL (all three programs, in
// the same words), and for Brightfold a missing or
// damaged data file and a shader source that does not compile cleanly, on
// every start, not only the first. The programs run for real on a private
// Xvfb; the start-up question is answered No.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "testkit/Files.h"
#include "testkit/TempFolder.h"
#include "tests/support/BrightfoldFaults.h"
#include "tests/support/ProgramTest.h"

#include <ostream>
#include <filesystem>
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

    // Starts the program (its executable in ProgramDir unless another is
    // named) from the folder on the shared server and answers the start-up
    // question No.
    void StartAnsweredNo(const ProgramInfo& program, const std::string& folder,
                         const std::vector<std::string>& extraEnv = {}, const std::string& executable = std::string())
    {
        ASSERT_NE(server_, nullptr) << "Xvfb did not start";
        ASSERT_TRUE(session_.UseDisplay(server_->Display()) &&
                    session_.Launch(executable.empty() ? ProgramPath(program.name) : executable, folder, extraEnv) &&
                    session_.Answer(program.title, XK_Escape))
            << session_.Report();
    }

    // The same, then waits for the program to end.
    void RunToExit(const ProgramInfo& program, const std::string& folder, const std::vector<std::string>& extraEnv = {},
                   const std::string& executable = std::string())
    {
        StartAnsweredNo(program, folder, extraEnv, executable);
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
    bool missingScreen = false;     // DISPLAY names screen 5 of a server that answers, shown as %S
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
        {"ScreenMissing", true, nullptr,
         "the X server at %S answers, but has no screen 5 (it has screen 0 only), and WAYLAND_DISPLAY is not set",
         true},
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
    XServer server;
    std::string display = c.display.xDisplay ? gone : "";
    if (c.display.missingScreen) {
        ASSERT_TRUE(server.Start(1280, 1024)) << server.Log();
        display = server.Display() + ".5";
    }
    ProgramRun run;
    ASSERT_TRUE(run.Start(ProgramPath(c.program.name), ProgramDir(), display, env));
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
    const std::size_t serverAt = says.find("%S");
    if (serverAt != std::string::npos) {
        says.replace(serverAt, 2, server.Display());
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

// ---- an OpenGL driver that does not load ---------------------------------------

// Mesa finds no driver in an empty driver folder, and cannot map one into an
// address space too small for it (`ulimit -v`); it says which it tried, and
// that is in the line, which does not blame the X server.
struct DriverCase {
    const char* name;
    bool emptyFolder;  // LIBGL_DRIVERS_PATH an empty folder; else ulimit -v
};

struct DriverRun {
    ProgramInfo program;
    DriverCase driver;
};

void PrintTo(const DriverRun& c, std::ostream* out)
{
    *out << c.program.name << " " << c.driver.name;
}

std::vector<DriverRun> DriverRuns()
{
    std::vector<DriverRun> runs;
    for (const ProgramInfo& program : kPrograms) {
        for (const DriverCase& driver : {DriverCase{"EmptyDriverFolder", true}, DriverCase{"SmallAddressSpace", false}}) {
            runs.push_back({program, driver});
        }
    }
    return runs;
}

class DriverNotLoaded : public StartupFailure, public testing::WithParamInterface<DriverRun> {};

TEST_P(DriverNotLoaded, EndsWithOneAndTheLoadersWords)
{
    const DriverRun& c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (!c.driver.emptyFolder) {
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any such limit";
    }
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    if (!c.driver.emptyFolder) {
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any such limit";
    }
#endif
#endif
    const TempFolder empty("velkor-no-drivers");
    ASSERT_NE(server_, nullptr) << "Xvfb did not start";
    ASSERT_TRUE(session_.UseDisplay(server_->Display()));
    if (c.driver.emptyFolder) {
        ASSERT_TRUE(session_.Launch(ProgramPath(c.program.name), ProgramDir(), {"LIBGL_DRIVERS_PATH=" + empty.Path()}));
    } else {
        // Room for the program and its libraries, none for the driver's
        // (a limit a little higher lets the driver load, and it then fails
        // inside Mesa without a word of its own).
        ASSERT_TRUE(session_.Launch("/bin/sh", ProgramDir(), {},
                                    {"-c", "ulimit -v 150000 && exec \"$0\"", ProgramPath(c.program.name)}));
    }
    ASSERT_TRUE(session_.Answer(c.program.title, XK_Escape)) << session_.Report();
    EXPECT_EQ(session_.ExitCode(), 1) << session_.Report();
    const std::vector<std::string> lines = SplitLines(run_.Stderr());
    ASSERT_EQ(lines.size(), 1u) << session_.Report();
    const std::string lead = std::string(c.program.name) +
                             ": start-up failed: no OpenGL on this display: the OpenGL driver did not load: ";
    EXPECT_EQ(lines[0].compare(0, lead.size(), lead), 0) << lines[0];
    EXPECT_NE(lines[0].find("swrast", lead.size()), std::string::npos) << "the loader's words: " << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Drivers, DriverNotLoaded, testing::ValuesIn(DriverRuns()),
                         [](const testing::TestParamInfo<DriverRun>& param) {
                             return std::string(param.param.program.name) + param.param.driver.name;
                         });

// ---- Brightfold's data files ------------------------------------------------

class BrightfoldDataFault : public StartupFailure, public testing::WithParamInterface<DataFault> {};

TEST_P(BrightfoldDataFault, EndsWithCodeOneAndNamesTheFile)
{
    const DataFault& fault = GetParam();
    BrightfoldDataFolder folder;
    ASSERT_TRUE(folder.FillWith(fault)) << "Brightfold's data files are not beside it in " << ProgramDir();

    RunToExit(Brightfold(), folder.Path(), {}, ProgramForFault(fault, folder, "Brightfold"));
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

// ---- where the data files are found ------------------------------------------

// Started from another folder, as `build/bin/Brightfold` from the source
// tree: the files beside the program are found.
TEST_F(StartupFailure, StartsFromAnotherFolderWithItsDataBesideIt)
{
    const TempFolder elsewhere("velkor-elsewhere");
    StartAnsweredNo(Brightfold(), elsewhere.Path());
    ASSERT_TRUE(session_.WaitForWindow(Brightfold().title, Brightfold().width, Brightfold().height) &&
                session_.WaitForFirstFrame())
        << session_.Report();
    ASSERT_TRUE(session_.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(session_.ExitCode(), 0) << session_.Report();
    EXPECT_EQ(run_.Stderr(), "");
}

// The working directory comes first: a damaged file there is the one read
// (and named as the user gave it), though an intact one lies beside the program.
TEST_F(StartupFailure, AFileInTheWorkingDirectoryIsReadFirst)
{
    TempFolder workingDir("velkor-working");
    ASSERT_TRUE(workingDir.Write("parallax_frag_shad.txt", std::string("this is not a shader {\n")));
    RunToExit(Brightfold(), workingDir.Path());
    EXPECT_EQ(exitCode_, 1);
    const std::vector<std::string> failures = FailureLines("Brightfold", run_.Stderr());
    ASSERT_EQ(failures.size(), 1u) << run_.Stderr();
    EXPECT_NE(failures[0].find(": parallax_frag_shad.txt did not compile cleanly"), std::string::npos) << failures[0];
}

// Found beside the program, a damaged file is named with its folder, so the
// user knows which one it was.
TEST_F(StartupFailure, ADamagedFileBesideTheProgramIsNamedWithItsFolder)
{
    BrightfoldDataFolder programFolder;
    ASSERT_TRUE(programFolder.Fill());
    ASSERT_TRUE(programFolder.Write("parallax_color_texture.tga", std::string(300, '\xA5')));
    const std::string program = programFolder.CopyOfProgram("Brightfold");
    ASSERT_FALSE(program.empty());
    const TempFolder workingDir("velkor-working");
    RunToExit(Brightfold(), workingDir.Path(), {}, program);
    EXPECT_EQ(exitCode_, 1);
    const std::vector<std::string> failures = FailureLines("Brightfold", run_.Stderr());
    ASSERT_EQ(failures.size(), 1u) << run_.Stderr();
    EXPECT_NE(failures[0].find(programFolder.File("parallax_color_texture.tga")), std::string::npos)
        << failures[0];
}

// In none of the three places: the line names the file, both folders and
// the installed data folder beside the program's (share/velkor of its parent).
TEST_F(StartupFailure, AFileInNoPlaceIsNamedWithAllThreePlaces)
{
    BrightfoldDataFolder programFolder;
    const std::string program = programFolder.CopyOfProgram("Brightfold");
    ASSERT_FALSE(program.empty());
    const TempFolder workingDir("velkor-working");
    RunToExit(Brightfold(), workingDir.Path(), {}, program);
    EXPECT_EQ(exitCode_, 1);
    const std::string installed =
        std::filesystem::path(programFolder.Path()).parent_path().string() + "/share/velkor";
    EXPECT_EQ(run_.Stderr(),
              "Brightfold: start-up failed: the scene did not initialise: parallax_color_texture.tga is in none of "
              "the working directory (" + workingDir.Path() + "), the program's folder (" + programFolder.Path() +
              ") and the installed data folder (" + installed + ")\n");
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
