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

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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
    // The line names the display that could not be opened, not the scene
    // or OpenGL.
    EXPECT_EQ(lines.back(), std::string(program.name) + ": start-up failed: no X display could be opened at " + gone);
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
    bool (*replace)(const std::string& path) = nullptr;  // or replaced by something that is not a plain file
    const char* says = nullptr;                          // words the line must hold besides the file's name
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

// A TGA header and pixels of a given type and depth, 512 x 512.
std::string TgaOfType(int imageType, int bitsPerPixel)
{
    Bytes bytes = TgaHeader(static_cast<std::uint8_t>(imageType), 512, 512, static_cast<std::uint8_t>(bitsPerPixel));
    bytes.resize(bytes.size() + std::size_t{512} * 512 * static_cast<std::size_t>(bitsPerPixel / 8), 0x7f);
    return std::string(bytes.begin(), bytes.end());
}
std::string FortyBits(const std::string&) { return TgaOfType(2, 40); }
std::string GreyscaleOf32Bits(const std::string&) { return TgaOfType(3, 32); }

// Just past the largest source accepted, in real GLSL padded with a comment.
std::string OverOneMebibyte(const std::string& original)
{
    std::string source = original + "//";
    source.append(1024 * 1024 + 1 - source.size(), 'x');
    return source;
}
std::string NulInside(const std::string& original)
{
    std::string source = original;
    source.insert(source.find('\n') + 1, 1, '\0');
    return source;
}

bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }
bool MakeDirectory(const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }
// A device that never ends: read as a file it would give zeros for ever.
bool LinkToDevZero(const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }
bool MakeSocket(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        close(fd);
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);  // the socket file stays
    return bound;
}
// 1 GiB of NUL bytes, sparse: nothing of it is written to the disk.
bool MakeGibibyteOfNuls(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool sized = ftruncate(fd, off_t{1} << 30) == 0;
    close(fd);
    return sized;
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
    // Not plain files: refused at once, where opening them the ordinary
    // way would wait for ever (a FIFO) or read without end (a device).
    {"FifoColourTexture", "parallax_color_texture.tga", false, nullptr, false, MakeFifo, "is a FIFO"},
    {"FifoNormBumpTexture", "parallax_normbump_texture.tga", false, nullptr, false, MakeFifo, "is a FIFO"},
    {"FifoVertexShader", "parallax_vert_shad.txt", false, nullptr, false, MakeFifo, "is a FIFO"},
    {"FifoFragmentShader", "parallax_frag_shad.txt", false, nullptr, false, MakeFifo, "is a FIFO"},
    {"DirectoryColourTexture", "parallax_color_texture.tga", false, nullptr, false, MakeDirectory, "is a directory"},
    {"DeviceNormBumpTexture", "parallax_normbump_texture.tga", false, nullptr, false, LinkToDevZero, "is a device"},
    {"DeviceFragmentShader", "parallax_frag_shad.txt", false, nullptr, false, LinkToDevZero, "is a device"},
    {"SocketVertexShader", "parallax_vert_shad.txt", false, nullptr, false, MakeSocket, "is a socket"},
    // Shader sources no compiler should be handed.
    {"GibibyteOfNulsAsFragmentShader", "parallax_frag_shad.txt", false, nullptr, false, MakeGibibyteOfNuls,
     "1073741824 bytes"},
    {"VertexShaderOverOneMebibyte", "parallax_vert_shad.txt", false, OverOneMebibyte, false, nullptr, "1 MiB"},
    {"NulInFragmentShader", "parallax_frag_shad.txt", false, NulInside, false, nullptr, "NUL byte"},
    // Images described as they are, not as the reader labels them.
    {"FortyBitColourTexture", "parallax_color_texture.tga", false, FortyBits, false, nullptr, "40 bits"},
    {"GreyscaleNormBumpTexture", "parallax_normbump_texture.tga", false, GreyscaleOf32Bits, false, nullptr,
     "greyscale image at 32 bits"},
};

class BrightfoldDataFault : public StartupFailure, public testing::WithParamInterface<DataFault> {};

TEST_P(BrightfoldDataFault, EndsWithCodeOneAndNamesTheFile)
{
    const DataFault& fault = GetParam();
    DataFolder folder;
    ASSERT_TRUE(folder.Fill()) << "Brightfold's data files are not beside it in " << ProgramDir();
    if (fault.remove) {
        ASSERT_TRUE(folder.Remove(fault.file));
    } else if (fault.replace != nullptr) {
        ASSERT_TRUE(folder.Remove(fault.file));
        ASSERT_TRUE(fault.replace(folder.File(fault.file))) << fault.file;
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
    if (fault.says != nullptr) {
        EXPECT_NE(failures[0].find(fault.says), std::string::npos) << failures[0];
    }
    const std::vector<std::string> lines = SplitLines(stderrText);
    if (fault.logAllowed) {
        EXPECT_EQ(lines.back(), failures[0]) << "the failure line comes last";
    } else {
        EXPECT_EQ(lines.size(), 1u) << "stderr:\n" << stderrText;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BrightfoldDataFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<DataFault>& param) { return std::string(param.param.name); });

// ---- OpenGL without what Brightfold calls ---------------------------------

struct MissingExtension {
    const char* name;
    const char* removed;  // from MESA_EXTENSION_OVERRIDE
    const char* named;    // what the line names as missing
};

class BrightfoldWithout : public StartupFailure, public testing::WithParamInterface<MissingExtension> {};

// Checked before any of the extension's functions is called: the program
// ends with its one line, not inside the extension loader.
TEST_P(BrightfoldWithout, EndsWithCodeOneAndNamesTheExtension)
{
    const MissingExtension& c = GetParam();
    RunToExit(Brightfold(), ProgramDir(), {std::string("MESA_EXTENSION_OVERRIDE=-") + c.removed});
    EXPECT_EQ(exitCode_, 1);
    const std::string stderrText = run_.Stderr();
    const std::vector<std::string> failures = FailureLines("Brightfold", stderrText);
    ASSERT_EQ(failures.size(), 1u) << "stderr:\n" << stderrText;
    EXPECT_NE(failures[0].find(std::string("the OpenGL context does not offer ") + c.named), std::string::npos)
        << failures[0];
    // Mesa may warn about the override itself; nothing else is printed.
    for (const std::string& line : SplitLines(stderrText)) {
        EXPECT_TRUE(line == failures[0] || line.rfind("Warning: extension", 0) == 0) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, BrightfoldWithout,
    testing::Values(MissingExtension{"ShaderObjects", "GL_ARB_shader_objects", "GL_ARB_shader_objects"},
                    MissingExtension{"VertexShader", "GL_ARB_vertex_shader", "GL_ARB_vertex_shader"},
                    MissingExtension{"FragmentShader", "GL_ARB_fragment_shader", "GL_ARB_fragment_shader"},
                    // Mesa cannot take this one away alone: its always-offered
                    // extensions go together, GL_ARB_shader_objects first.
                    MissingExtension{"ShadingLanguage", "GL_ARB_shading_language_100", "GL_ARB_"}),
    [](const testing::TestParamInfo<MissingExtension>& param) { return std::string(param.param.name); });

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
