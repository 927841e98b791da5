// Every way the scene's start-up can be refused: a missing or unreadable
// file, an image of the wrong size or depth, a shader whose compiler log is
// not empty (a warning counts), a program that does not link or has no
// active rm_Tangent. Each gives one reason naming what failed, and whatever
// Init had already made is released with the scene.
#include "tests/parallax/ParallaxSceneFixture.h"
#include "tests/support/SystemFiles.h"

#include "shell/StartupFailure.h"

#include <chrono>
#include <ostream>
#include <string>

namespace {

const char* const VertexWithWarning = R"(#version 120
#extension GL_VELKOR_no_such_extension : warn
attribute vec3 rm_Tangent;
varying vec3 tangent;
void main()
{
    tangent = rm_Tangent;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";

const char* const FragmentWithWarning = R"(#version 120
#extension GL_VELKOR_no_such_extension : warn
varying vec3 tangent;
void main()
{
    gl_FragColor = vec4(tangent, 1.0);
}
)";

const char* const FragmentWithError = R"(#version 120
void main()
{
    gl_FragColor = undeclared;
}
)";

const char* const VertexWithoutTangent = R"(#version 120
attribute vec3 rm_Tangent;
varying vec3 tangent;
void main()
{
    tangent = vec3(1.0, 0.0, 0.0);
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";

// Compiles cleanly, but a vertex shader needs a main to link.
const char* const VertexWithoutMain = R"(#version 120
attribute vec3 rm_Tangent;
vec3 Unused()
{
    return rm_Tangent;
}
)";

const char* const PlainFragment = R"(#version 120
varying vec3 tangent;
void main()
{
    gl_FragColor = vec4(tangent, 1.0);
}
)";

struct FailureCase {
    const char* name;
    const char* file;         // the file replaced, or removed when contents is null
    const char* contents;
    Bytes (*image)();         // or bytes made here (an image, mostly) written in its place
    const char* otherShader;  // a matching partner for a replaced shader, or null
    const char* reasonHas[2];
};

Bytes SmallImage()
{
    return TgaImageFile(256, 256, 32, [](float, float) { return Rgba{10, 20, 30, 255}; });
}

Bytes Image24Bit()
{
    return TgaImageFile(512, 512, 24, [](float, float) { return Rgba{10, 20, 30, 255}; });
}

Bytes TallImage()
{
    return TgaImageFile(512, 1024, 32, [](float, float) { return Rgba{10, 20, 30, 255}; });
}

// 512 x 512 with five bytes a pixel.
Bytes Image40Bit()
{
    Bytes bytes = TgaHeader(2, 512, 512, 40);
    bytes.resize(bytes.size() + 512 * 512 * 5, 0x40);
    return bytes;
}

// Image type 3 (greyscale) with 32 bits a pixel.
Bytes GreyscaleImage32Bit()
{
    Bytes bytes = TgaImageFile(512, 512, 32, [](float, float) { return Rgba{10, 20, 30, 255}; });
    bytes[2] = 3;
    return bytes;
}

// Valid GLSL up to a NUL byte after its first line, which would end the
// text early for the GL.
Bytes FragmentWithNul()
{
    const std::string text = std::string("#version 120\n") + '\0' + "void main() { gl_FragColor = vec4(1.0); }\n";
    return Bytes(text.begin(), text.end());
}

Bytes NotAnImage()
{
    const std::string text = "this is not a TGA file at all";
    return Bytes(text.begin(), text.end());
}

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrightfoldInitFailure : public BrightfoldScene, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BrightfoldInitFailure, InitFailsAndNamesTheCause)
{
    const FailureCase c = GetParam();
    WriteSceneFiles(folder, [](float, float) { return Solid(200, 160, 120); }, FlatTop);
    if (c.image != nullptr) {
        ASSERT_TRUE(folder.Write(c.file, c.image()));
    } else if (c.contents != nullptr) {
        ASSERT_TRUE(folder.Write(c.file, std::string(c.contents)));
    } else {
        ASSERT_TRUE(folder.Remove(c.file));
    }
    if (c.otherShader != nullptr) {
        const bool vertexReplaced = std::string(c.file) == ParallaxVertexShaderFile;
        ASSERT_TRUE(folder.Write(vertexReplaced ? ParallaxFragmentShaderFile : ParallaxVertexShaderFile,
                                 std::string(c.otherShader)));
    }

    testing::internal::CaptureStderr();
    const bool started = Start();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(started);

    const char* reason = StartupFailureReason();
    ASSERT_NE(reason, nullptr);
    for (const char* part : c.reasonHas) {
        if (part != nullptr) {
            EXPECT_NE(std::string(reason).find(part), std::string::npos) << "reason: " << reason;
        }
    }
    // A missing file is named first, with the places it was looked for:
    // the working directory, which is the test's folder, the folder of the
    // test program and the installed data folder beside it.
    const bool missing = c.image == nullptr && c.contents == nullptr;
    if (missing) {
        const std::string text = reason;
        EXPECT_EQ(text.rfind(std::string(c.file) + " ", 0), 0u) << "reason: " << reason;
        const std::string leaf = folder.Path().substr(folder.Path().find_last_of("/\\") + 1);
        EXPECT_NE(text.find(leaf + "), the program's folder"), std::string::npos)
            << "the working directory is named: " << reason;
        EXPECT_NE(text.find(") and the installed data folder ("), std::string::npos) << reason;
    }

    // What Init made before it gave up goes with the scene.
    const GLuint colour = scene->colorTexture;
    const GLuint normBump = scene->normBumpTexture;
    const GLuint heights = scene->heightTexture;
    Stop();
    for (const GLuint texture : {colour, normBump, heights}) {
        if (texture != 0) {
            EXPECT_FALSE(glIsTexture(texture));
        }
    }
    if (std::string(reason).find("compile") != std::string::npos) {
        EXPECT_NE(printed.find(c.file), std::string::npos) << "the compiler log is printed under the file's name";
        EXPECT_GT(printed.size(), std::string(c.file).size() + 4) << printed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, BrightfoldInitFailure,
    ::testing::Values(
        FailureCase{"MissingColourImage", ParallaxColorTextureFile, nullptr, nullptr, nullptr,
                    {"parallax_color_texture.tga is in none of the working directory (", "), the program's folder ("}},
        FailureCase{"MissingNormBumpImage", ParallaxNormBumpTextureFile, nullptr, nullptr, nullptr,
                    {"parallax_normbump_texture.tga is in none of the working directory (", "), the program's folder ("}},
        FailureCase{"MissingVertexShader", ParallaxVertexShaderFile, nullptr, nullptr, nullptr,
                    {"parallax_vert_shad.txt is in none of the working directory (", "), the program's folder ("}},
        FailureCase{"MissingFragmentShader", ParallaxFragmentShaderFile, nullptr, nullptr, nullptr,
                    {"parallax_frag_shad.txt is in none of the working directory (", "), the program's folder ("}},
        FailureCase{"EmptyVertexShader", ParallaxVertexShaderFile, "", nullptr, nullptr,
                    {"parallax_vert_shad.txt is empty", nullptr}},
        FailureCase{"NulInFragmentShader", ParallaxFragmentShaderFile, nullptr, FragmentWithNul, nullptr,
                    {"parallax_frag_shad.txt holds a NUL byte (at byte 13)", nullptr}},
        FailureCase{"GarbageColourImage", ParallaxColorTextureFile, nullptr, NotAnImage, nullptr,
                    {ParallaxColorTextureFile, "has colour-map type 104"}},
        FailureCase{"SmallColourImage", ParallaxColorTextureFile, nullptr, SmallImage, nullptr,
                    {ParallaxColorTextureFile, "256 x 256"}},
        FailureCase{"TallNormBumpImage", ParallaxNormBumpTextureFile, nullptr, TallImage, nullptr,
                    {ParallaxNormBumpTextureFile, "512 x 1024"}},
        FailureCase{"NormBumpImageOf24Bits", ParallaxNormBumpTextureFile, nullptr, Image24Bit, nullptr,
                    {ParallaxNormBumpTextureFile, "24 bits"}},
        // A depth the reader describes as 32 bits, and a greyscale type it
        // describes as 8 bits: the reason says what the file holds.
        FailureCase{"ColourImageOf40Bits", ParallaxColorTextureFile, nullptr, Image40Bit, nullptr,
                    {"parallax_color_texture.tga is a 512 x 512 colour image at 40 bits per pixel", nullptr}},
        FailureCase{"GreyscaleNormBumpImage", ParallaxNormBumpTextureFile, nullptr, GreyscaleImage32Bit, nullptr,
                    {"parallax_normbump_texture.tga is a 512 x 512 greyscale image at 32 bits per pixel", nullptr}},
        FailureCase{"VertexShaderWarning", ParallaxVertexShaderFile, VertexWithWarning, nullptr, PlainFragment,
                    {ParallaxVertexShaderFile, "did not compile cleanly"}},
        FailureCase{"FragmentShaderWarning", ParallaxFragmentShaderFile, FragmentWithWarning, nullptr,
                    VertexWithoutTangent, {ParallaxFragmentShaderFile, "did not compile cleanly"}},
        FailureCase{"FragmentShaderError", ParallaxFragmentShaderFile, FragmentWithError, nullptr, nullptr,
                    {ParallaxFragmentShaderFile, "did not compile cleanly"}},
        FailureCase{"TangentNotActive", ParallaxVertexShaderFile, VertexWithoutTangent, nullptr, PlainFragment,
                    {"rm_Tangent", nullptr}},
        FailureCase{"ProgramDoesNotLink", ParallaxVertexShaderFile, VertexWithoutMain, nullptr, PlainFragment,
                    {"did not link", nullptr}}),
    CaseName());

struct Compiled {
    GLint status = 0;
    GLint logLength = 0;
};

// Compiles a source straight through the GL, without the loader.
Compiled CompileAsIs(GLenum type, const std::string& source)
{
    const GLhandleARB shader = glCreateShaderObjectARB(type);
    const GLcharARB* text = source.c_str();
    glShaderSourceARB(shader, 1, &text, nullptr);
    glCompileShaderARB(shader);
    Compiled result;
    glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &result.status);
    glGetObjectParameterivARB(shader, GL_OBJECT_INFO_LOG_LENGTH_ARB, &result.logLength);
    glDeleteObjectARB(shader);
    return result;
}

// The source with a comment that no earlier run has seen, so that no
// shader cache knows it yet.
std::string NeverSeen(const char* source)
{
    return std::string(source) + "// " +
           std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + "\n";
}

// The warning fixtures must really be warnings: they compile, with a log.
TEST_F(BrightfoldScene, WarningFixturesCompileWithALog)
{
    for (const auto& [type, source] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER_ARB, VertexWithWarning},
                                       std::pair<GLenum, const char*>{GL_FRAGMENT_SHADER_ARB, FragmentWithWarning}}) {
        const Compiled compiled = CompileAsIs(type, NeverSeen(source));
        EXPECT_EQ(compiled.status, GL_TRUE);
        EXPECT_GT(compiled.logLength, 1);
    }
}

// With Mesa's shader cache on, as in this test's environment, a source that
// compiled before comes back from the cache with an empty log, warnings
// and all. The scene sees through that: it refuses a warning every time.
TEST_F(BrightfoldScene, WarningShaderIsRefusedAgainOnceTheCacheKnowsIt)
{
    const std::string source = NeverSeen(FragmentWithWarning);
    ASSERT_GT(CompileAsIs(GL_FRAGMENT_SHADER_ARB, source).logLength, 1);
    ASSERT_LE(CompileAsIs(GL_FRAGMENT_SHADER_ARB, source).logLength, 1)
        << "the shader cache did not answer the second compile: is it off?";

    WriteSceneFiles(folder, [](float, float) { return Solid(200, 160, 120); }, FlatTop);
    ASSERT_TRUE(folder.Write(ParallaxVertexShaderFile, VertexWithoutTangent));
    ASSERT_TRUE(folder.Write(ParallaxFragmentShaderFile, source));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ClearStartupFailure();
        testing::internal::CaptureStderr();
        const bool started = Start();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(started);
        ASSERT_NE(StartupFailureReason(), nullptr);
        EXPECT_NE(std::string(StartupFailureReason()).find("did not compile cleanly"), std::string::npos);
        EXPECT_NE(printed.find("GL_VELKOR_no_such_extension"), std::string::npos) << "the whole log is printed:\n"
                                                                                 << printed;
    }
}

// The committed shaders compile on this GL with an empty log, and the scene
// starts from them; nothing of the start-up is left as a GL error.
TEST_F(BrightfoldScene, CommittedShadersStartCleanly)
{
    WriteSceneFiles(folder, [](float, float) { return Solid(200, 160, 120); }, FlatTop);
    testing::internal::CaptureStderr();
    const bool started = Start();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(started) << (StartupFailureReason() != nullptr ? StartupFailureReason() : "") << "\n" << printed;
    EXPECT_EQ(printed, "");
    EXPECT_EQ(StartupFailureReason(), nullptr);
}

}  // namespace
