// The shader loader in a real OpenGL context: what the GL receives, what
// comes back for files that cannot be used, and the info-log length rule.
#include "assets/DataFile.h"
#include "assets/LoadShader.h"
#include "testkit/GlTestWindow.h"
#include "testkit/TempFolder.h"
#include "tests/support/SystemFiles.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

const char kGoodVertex[] =
    "void main()\n"
    "{\n"
    "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "}\n";

const char kGoodFragment[] =
    "uniform sampler2D TextureColor;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D(TextureColor, gl_TexCoord[0].st);\n"
    "}\n";

const char kBadFragment[] =
    "void main()\n"
    "{\n"
    "    gl_FragColor = undefinedThing;\n"
    "}\n";

// Many independent errors: a log far longer than 128 characters.
std::string ManyErrors()
{
    std::string source = "void main()\n{\n";
    for (int i = 0; i < 40; ++i) {
        source += "    gl_FragColor = missing" + std::to_string(i) + ";\n";
    }
    return source + "}\n";
}

class LoadShaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window_.Open(64, 64));
        ASSERT_TRUE(GLeeInit());
        ASSERT_FALSE(folder_.Path().empty());
    }
    void TearDown() override
    {
        for (GLhandleARB handle : handles_) {
            glDeleteObjectARB(handle);
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        EXPECT_TRUE(folder_.Write(name, text));
        return folder_.File(name);
    }

    GLhandleARB Load(GLenum type, const std::string& path, char* log, GLint* length)
    {
        const GLhandleARB handle = LoadShader(type, path.c_str(), log, length);
        if (handle != 0) {
            handles_.push_back(handle);
        }
        return handle;
    }

    static GLint Parameter(GLhandleARB handle, GLenum name)
    {
        GLint value = -12345;
        glGetObjectParameterivARB(handle, name, &value);
        return value;
    }

    // The source the GL holds for the object, exactly.
    static std::string SourceOf(GLhandleARB handle)
    {
        const GLint length = Parameter(handle, GL_OBJECT_SHADER_SOURCE_LENGTH_ARB);
        if (length <= 0) {
            return {};
        }
        std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
        GLsizei written = 0;
        glGetShaderSourceARB(handle, length, &written, text.data());
        return std::string(text.data(), static_cast<std::size_t>(written));
    }

    GlTestWindow window_;
    TempFolder folder_{"velkor-shader"};
    std::vector<GLhandleARB> handles_;
};

TEST_F(LoadShaderTest, GoodSourcesCompileWithAnEmptyLog)
{
    struct Case {
        GLenum type;
        const char* source;
    };
    for (const Case& c : {Case{GL_VERTEX_SHADER_ARB, kGoodVertex}, Case{GL_FRAGMENT_SHADER_ARB, kGoodFragment}}) {
        const std::string path = Write("good.txt", c.source);
        char log[128];
        std::memset(log, 0x5A, sizeof log);
        GLint length = 128;
        const GLhandleARB handle = Load(c.type, path, log, &length);
        ASSERT_NE(handle, 0u);
        EXPECT_LE(length, 0);
        EXPECT_EQ(Parameter(handle, GL_OBJECT_COMPILE_STATUS_ARB), GL_TRUE);
        EXPECT_EQ(Parameter(handle, GL_OBJECT_SUBTYPE_ARB), static_cast<GLint>(c.type));
        EXPECT_EQ(SourceOf(handle), c.source);
        EXPECT_EQ(static_cast<unsigned char>(log[0]), 0x5A) << "an empty log must leave the buffer alone";
    }
}

// The text goes over as text mode reads it, with the length read: no
// terminator is needed in the file, and only where text mode translates
// line ends (Windows) does each CR LF arrive as LF, the source shorter by one
// byte a line.
TEST_F(LoadShaderTest, SourceArrivesAsTextModeReadsIt)
{
    const std::string crlf = "void main()\r\n{\r\n    gl_Position = gl_Vertex;\r\n}";
    const std::string path = Write("crlf.txt", crlf);
    GLint length = 128;
    char log[128];
    const GLhandleARB handle = Load(GL_VERTEX_SHADER_ARB, path, log, &length);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(SourceOf(handle), TextModeRead(crlf));
    EXPECT_EQ(Parameter(handle, GL_OBJECT_COMPILE_STATUS_ARB), GL_TRUE);
}

// A real shader, padded with a comment to exactly `size` bytes.
std::string PaddedTo(std::size_t size)
{
    std::string source = std::string(kGoodVertex) + "//";
    source.append(size - source.size(), 'x');
    return source;
}

// Files that cannot be a source give 0 and no shader object, leave the
// length alone, and say why, in words that follow the file's name.
TEST_F(LoadShaderTest, UnusableFilesGiveZeroAndSayWhy)
{
    struct Case {
        std::string path;
        std::string reason;
    };
    // A sparse GiB of NUL bytes: refused by its length, never read.
    const std::string huge = Write("huge.txt", "");
    std::error_code error;
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30, error);
    ASSERT_FALSE(error) << error.message();
    // Not "nul.txt": on Windows that name is the NUL device.
    const std::string nul = Write("nul-inside.txt", std::string("void main()\n") + '\0' + "{\n}\n");
    std::vector<Case> cases = {
        {Write("empty.txt", ""), "is empty"},
        {Write("over.txt", PaddedTo(1024 * 1024 + 1)),
         "is 1048577 bytes long, more than the 1 MiB (1048576 bytes) a shader source may have"},
        {huge, "is 1073741824 bytes long, more than the 1 MiB (1048576 bytes) a shader source may have"},
        {nul, "holds a NUL byte (at byte 12), which is no part of a shader source"},
        {Write("nul-last.txt", std::string(kGoodVertex) + '\0'),
         "holds a NUL byte (at byte 76), which is no part of a shader source"},
    };
    ASSERT_EQ(std::strlen(kGoodVertex), 76u);
    const std::vector<NotAFile> kinds = MakeNotAFiles(folder_);
    ASSERT_FALSE(kinds.empty());
    for (const NotAFile& kind : kinds) {
        cases.push_back({kind.path, kind.reason});
    }
    const Watchdog watchdog(30, "a shader source blocked");  // a FIFO or pipe opened the ordinary way waits for ever
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        char log[16];
        GLint length = 77;
        EXPECT_EQ(Load(GL_FRAGMENT_SHADER_ARB, c.path, log, &length), 0u);
        EXPECT_EQ(length, 77);
        ASSERT_NE(LastLoadFailure(), nullptr);
        EXPECT_EQ(LastLoadFailure(), c.reason);
    }
    GLint length = 77;
    char log[16];
    EXPECT_EQ(Load(GL_FRAGMENT_SHADER_ARB, folder_.File("missing.txt"), log, &length), 0u);
    EXPECT_EQ(length, 77);
    EXPECT_TRUE(IsMissingFileReason(LastLoadFailure()));
    EXPECT_EQ(LoadShader(GL_FRAGMENT_SHADER_ARB, nullptr, log, &length), 0u);
    EXPECT_EQ(length, 77);
}

// The largest source taken is exactly 1 MiB, and it arrives whole.
TEST_F(LoadShaderTest, ASourceOfExactlyOneMebibyteCompiles)
{
    const std::string source = PaddedTo(1024 * 1024);
    char log[128];
    GLint length = 128;
    const GLhandleARB handle = Load(GL_VERTEX_SHADER_ARB, Write("limit.txt", source), log, &length);
    ASSERT_NE(handle, 0u) << LastLoadFailure();
    EXPECT_EQ(LastLoadFailure(), nullptr);
    EXPECT_LE(length, 0);
    EXPECT_EQ(Parameter(handle, GL_OBJECT_COMPILE_STATUS_ARB), GL_TRUE);
    EXPECT_EQ(SourceOf(handle), source);
}

// A compile can fail without a word in its log (a shader compiled without
// any source does on Mesa); judged by the log alone it would pass.
TEST_F(LoadShaderTest, TheCompileStatusIsJudgedAsWellAsTheLog)
{
    const GLhandleARB silent = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    handles_.push_back(silent);
    glCompileShaderARB(silent);
    ASSERT_EQ(Parameter(silent, GL_OBJECT_COMPILE_STATUS_ARB), GL_FALSE);
    ASSERT_LE(Parameter(silent, GL_OBJECT_INFO_LOG_LENGTH_ARB), 1) << "this GL explains even that";
    EXPECT_TRUE(CompileFailedWithoutLog(silent));

    char log[512];
    GLint length = sizeof log;
    const GLhandleARB logged = Load(GL_FRAGMENT_SHADER_ARB, Write("bad.txt", kBadFragment), log, &length);
    ASSERT_NE(logged, 0u);
    EXPECT_FALSE(CompileFailedWithoutLog(logged)) << "its log tells the caller";
    length = sizeof log;
    const GLhandleARB clean = Load(GL_FRAGMENT_SHADER_ARB, Write("good.txt", kGoodFragment), log, &length);
    ASSERT_NE(clean, 0u);
    EXPECT_FALSE(CompileFailedWithoutLog(clean));
}

TEST_F(LoadShaderTest, FailedCompileStillGivesAHandleAndTheLog)
{
    const std::string path = Write("bad.txt", kBadFragment);
    char log[512];
    GLint length = sizeof log;
    const GLhandleARB handle = Load(GL_FRAGMENT_SHADER_ARB, path, log, &length);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Parameter(handle, GL_OBJECT_COMPILE_STATUS_ARB), GL_FALSE);
    const GLint reported = Parameter(handle, GL_OBJECT_INFO_LOG_LENGTH_ARB);
    ASSERT_GT(reported, 1);
    ASSERT_LT(reported, static_cast<GLint>(sizeof log)) << "log does not fit this test's buffer";
    EXPECT_EQ(length, reported - 1);
    EXPECT_EQ(std::strlen(log), static_cast<std::size_t>(reported - 1));
    EXPECT_NE(std::string(log).find("undefinedThing"), std::string::npos) << log;
}

// A log longer than the buffer: at most the capacity is written, NUL
// included, and the full length is reported.
TEST_F(LoadShaderTest, LongLogIsCutAtTheCapacity)
{
    const std::string path = Write("many.txt", ManyErrors());
    for (const GLint capacity : {128, 16, 1}) {
        SCOPED_TRACE(capacity);
        constexpr std::size_t kGuard = 64;
        std::vector<unsigned char> buffer(static_cast<std::size_t>(capacity) + kGuard, 0xAB);
        GLint length = capacity;
        const GLhandleARB handle = Load(GL_FRAGMENT_SHADER_ARB, path, reinterpret_cast<char*>(buffer.data()), &length);
        ASSERT_NE(handle, 0u);
        const GLint reported = Parameter(handle, GL_OBJECT_INFO_LOG_LENGTH_ARB);
        ASSERT_GT(reported, 300);
        EXPECT_EQ(length, reported - 1);
        const void* terminator = std::memchr(buffer.data(), 0, static_cast<std::size_t>(capacity));
        ASSERT_NE(terminator, nullptr) << "no NUL within the capacity";
        EXPECT_EQ(static_cast<const unsigned char*>(terminator) - buffer.data(), capacity - 1);
        for (std::size_t i = static_cast<std::size_t>(capacity); i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], 0xAB) << "written past the capacity at " << i;
        }
    }
}

// Without both log arguments the shader is still made and compiled, and
// nothing is written.
TEST_F(LoadShaderTest, NullLogArguments)
{
    const std::string good = Write("good.txt", kGoodVertex);
    const std::string bad = Write("bad.txt", kBadFragment);

    GLint length = 128;
    GLhandleARB handle = Load(GL_FRAGMENT_SHADER_ARB, bad, nullptr, &length);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(length, 128);
    EXPECT_EQ(Parameter(handle, GL_OBJECT_COMPILE_STATUS_ARB), GL_FALSE);

    char log[128];
    std::memset(log, 0x5A, sizeof log);
    handle = Load(GL_FRAGMENT_SHADER_ARB, bad, log, nullptr);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(static_cast<unsigned char>(log[0]), 0x5A);
    EXPECT_GT(Parameter(handle, GL_OBJECT_INFO_LOG_LENGTH_ARB), 1);

    handle = Load(GL_VERTEX_SHADER_ARB, good, nullptr, nullptr);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Parameter(handle, GL_OBJECT_COMPILE_STATUS_ARB), GL_TRUE);
}

}  // namespace
