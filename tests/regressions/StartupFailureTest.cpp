// Every way a program can fail to start ends it with exit code 1 and one
// line "<Program>: start-up failed: ..." on stderr that names the cause: no
// reachable display (all three programs), and for Brightfold a missing or
// damaged data file and a shader source that does not compile cleanly, on
// every start, not only the first. The programs run for real on a private
// Xvfb; the start-up question is answered No.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TempFolder.h"
#include "tools/assetgen/TgaWriter.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

const ProgramInfo& Brightfold()
{
    return TheProgram("Brightfold");
}

// The files a program reads from its working directory, from its table line.
std::vector<std::string> DataFiles(const ProgramInfo& program)
{
    std::vector<std::string> files;
    std::istringstream names(program.dataFiles);
    for (std::string name; names >> name;) {
        files.push_back(name);
    }
    return files;
}

// A well-formed uncompressed TGA of one grey, bottom row first.
std::string TgaFile(int width, int height, int bitsPerPixel)
{
    const Bytes pixels(static_cast<std::size_t>(width) * height * (bitsPerPixel / 8), 0x7f);
    const Bytes file = EncodeTga(width, height, pixels, TgaLayout{false, false, bitsPerPixel});
    return std::string(file.begin(), file.end());
}

// The lines of stderr that report a failed start-up.
std::vector<std::string> FailureLines(const std::string& program, const std::string& stderrText)
{
    std::vector<std::string> found;
    for (const std::string& line : SplitLines(stderrText)) {
        if (line.rfind(program + ": start-up failed: ", 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

// A private folder holding copies of Brightfold's data files.
class DataFolder : public TempFolder {
public:
    DataFolder() : TempFolder("velkor-startup") {}
    bool Fill() const
    {
        for (const std::string& file : DataFiles(Brightfold())) {
            const std::string bytes = ReadText(ProgramPath(file));
            if (bytes.empty() || !Write(file, bytes)) {
                return false;
            }
        }
        return true;
    }
};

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
    // With no display there is no window: the line must say so, not blame
    // the scene or OpenGL for what is the platform's failure.
    EXPECT_NE(lines.back().find("the window could not be created"), std::string::npos) << lines.back();
}

INSTANTIATE_TEST_SUITE_P(Programs, NoDisplay, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramInfo>& param) { return std::string(param.param.name); });

// ---- Brightfold's data files ------------------------------------------------

struct DataFault {
    const char* name;   // test name
    const char* file;   // the data file changed
    bool remove;        // missing instead of rewritten
    std::string (*contents)(const std::string& original);
    bool logAllowed;    // a compiler log may come before the line
};

std::string Truncated(const std::string& original) { return original.substr(0, 18 + 4000); }
std::string HeaderOnly(const std::string& original) { return original.substr(0, 18); }
std::string Garbage(const std::string&) { return std::string(300, '\xA5'); }
std::string ColourMapped(const std::string& original)
{
    std::string bytes = original;
    bytes[1] = 1;
    bytes[2] = 1;
    return bytes;
}
std::string Small(const std::string&) { return TgaFile(64, 64, 32); }
std::string TwentyFourBits(const std::string&) { return TgaFile(512, 512, 24); }
std::string NotGlsl(const std::string&) { return "this is not a shader {\n"; }
std::string Empty(const std::string&) { return std::string(); }
std::string UndeclaredName(const std::string& original)
{
    // Valid up to the last closing brace, then a statement using a name
    // that does not exist.
    const std::size_t brace = original.rfind('}');
    return original.substr(0, brace) + "  undeclaredValue = 1.0;\n}\n";
}

const DataFault kFaults[] = {
    {"MissingColourTexture", "parallax_color_texture.tga", true, nullptr, false},
    {"MissingNormBumpTexture", "parallax_normbump_texture.tga", true, nullptr, false},
    {"MissingVertexShader", "parallax_vert_shad.txt", true, nullptr, false},
    {"MissingFragmentShader", "parallax_frag_shad.txt", true, nullptr, false},
    {"TruncatedColourTexture", "parallax_color_texture.tga", false, Truncated, false},
    {"HeaderOnlyNormBumpTexture", "parallax_normbump_texture.tga", false, HeaderOnly, false},
    {"GarbageColourTexture", "parallax_color_texture.tga", false, Garbage, false},
    {"ColourMappedNormBumpTexture", "parallax_normbump_texture.tga", false, ColourMapped, false},
    {"SmallColourTexture", "parallax_color_texture.tga", false, Small, false},
    {"TwentyFourBitNormBumpTexture", "parallax_normbump_texture.tga", false, TwentyFourBits, false},
    {"VertexShaderNotGlsl", "parallax_vert_shad.txt", false, NotGlsl, true},
    {"FragmentShaderUndeclaredName", "parallax_frag_shad.txt", false, UndeclaredName, true},
    {"EmptyVertexShader", "parallax_vert_shad.txt", false, Empty, false},
};

class BrightfoldDataFault : public StartupFailure, public testing::WithParamInterface<DataFault> {};

TEST_P(BrightfoldDataFault, EndsWithCodeOneAndNamesTheFile)
{
    const DataFault& fault = GetParam();
    DataFolder folder;
    ASSERT_TRUE(folder.Fill()) << "Brightfold's data files are not beside it in " << ProgramDir();
    if (fault.remove) {
        ASSERT_TRUE(folder.Remove(fault.file));
    } else {
        const std::string original = ReadText(folder.File(fault.file));
        ASSERT_TRUE(folder.Write(fault.file, fault.contents(original)));
    }

    RunToExit(Brightfold(), folder.Path());
    EXPECT_EQ(exitCode_, 1);
    const std::string stderrText = run_.Stderr();
    const std::vector<std::string> failures = FailureLines("Brightfold", stderrText);
    ASSERT_EQ(failures.size(), 1u) << "stderr:\n" << stderrText;
    EXPECT_NE(failures[0].find(fault.file), std::string::npos) << failures[0];
    const std::vector<std::string> lines = SplitLines(stderrText);
    if (fault.logAllowed) {
        EXPECT_EQ(lines.back(), failures[0]) << "the failure line comes last";
    } else {
        EXPECT_EQ(lines.size(), 1u) << "stderr:\n" << stderrText;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrightfoldDataFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<DataFault>& param) { return std::string(param.param.name); });

// A fragment shader that compiles with a warning is refused on every start,
// not only on the first: the GL's shader cache must not hand back a clean
// log for a source it has seen compile before.
TEST_F(StartupFailure, AWarningShaderIsRefusedOnEveryStart)
{
    DataFolder folder;
    ASSERT_TRUE(folder.Fill()) << "Brightfold's data files are not beside it in " << ProgramDir();
    const std::string source = ReadText(folder.File("parallax_frag_shad.txt"));
    const std::size_t versionEnd = source.find('\n') + 1;
    ASSERT_TRUE(folder.Write("parallax_frag_shad.txt", source.substr(0, versionEnd) +
                                                           "#extension GL_VELKOR_no_such_extension : warn\n" +
                                                           source.substr(versionEnd)));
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
    DataFolder folder;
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
