// The overlay on a real context: its font, what it draws and where, the
// state it leaves, and that hidden it makes no call; and that the call
// recorder the start-frame tests rely on takes every call the code makes.
#include "overlay/BitmapFont.h"
#include "overlay/Overlay.h"
#include "testkit/Files.h"
#include "testkit/GlTestWindow.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/OverlayReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Every glyph is its own, so a screenshot reads back unambiguously; every
// one but the space lights something and keeps the cell's last column
// blank; characters outside the font are drawn as '?'.
TEST(BitmapFont, EveryGlyphIsDistinctAndInItsCell)
{
    std::map<std::string, char> seen;
    for (char c = font::kFirst; c <= font::kLast; ++c) {
        std::string pattern;
        for (int y = 0; y < font::kCellHeight; ++y) {
            EXPECT_FALSE(font::Lit(c, font::kCellWidth - 1, y)) << c;
            for (int x = 0; x < font::kCellWidth; ++x) {
                pattern += font::Lit(c, x, y) ? '#' : '.';
            }
        }
        EXPECT_EQ(pattern.find('#') == std::string::npos, c == ' ') << c;
        EXPECT_TRUE(seen.emplace(pattern, c).second) << c << " looks like " << seen[pattern];
    }
    EXPECT_EQ(font::Drawn('\t'), '?');
    EXPECT_EQ(font::Drawn(static_cast<char>(0xE9)), '?');
    EXPECT_FALSE(font::Lit('A', -1, 0));
    EXPECT_FALSE(font::Lit('A', 0, font::kCellHeight));
}

class OverlayDraw : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override
    {
        ASSERT_TRUE(window.Open(kWidth, kHeight));
        ASSERT_TRUE(GLeeInit());
    }
    void TearDown() override
    {
        glrecord::Stop();
        overlay.Release();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // A frame of one bright colour with the overlay over it, top row first.
    RgbImage Draw(float r, float g, float b)
    {
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        overlay.Draw(kWidth, kHeight);
        RgbImage image = window.ReadBack(0, 0, kWidth, kHeight).Flipped();
        window.Swap();
        return image;
    }

    GlTestWindow window;
    Overlay overlay;
};

// Hidden, the overlay makes no OpenGL call at all, whatever its lines.
TEST_F(OverlayDraw, HiddenItMakesNoCall)
{
    overlay.SetLine(0, "hidden");
    glrecord::Start();
    overlay.Draw(kWidth, kHeight);
    overlay.Toggle();
    overlay.Toggle();
    overlay.Draw(kWidth, kHeight);
    glrecord::Stop();
    EXPECT_TRUE(glrecord::Calls().empty()) << glrecord::Calls().front();

    // Shown, it draws: the recorder sees it.
    overlay.Show();
    glrecord::Start();
    overlay.Draw(kWidth, kHeight);
    glrecord::Stop();
    EXPECT_FALSE(glrecord::Calls().empty());
}

// Light text on a dark band from the top-left corner, just as large as its
// lines, read back as written on any ground; over white too the band stays
// dark enough to read. Long lines are cut to the band's 42 characters, and
// what the font lacks shows as '?'.
TEST_F(OverlayDraw, LightTextOnADarkBandInTheCorner)
{
    overlay.Show();
    overlay.SetLine(0, "1: Texture only");
    overlay.SetLine(1, "%.1f dB against the reference", 31.45);
    overlay.SetLine(3, "%s", "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const std::string printable = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    for (const float ground : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE("ground " + std::to_string(ground));
        const RgbImage image = Draw(ground, ground, 1.0f);
        const std::vector<std::string> lines = ReadOverlay(image);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "1: Texture only");
        EXPECT_EQ(lines[1], "31.4 dB against the reference");
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[3], "0123456789 abcdefghijklmnopqrstuvwxyz ABCD");
        // The band: 42 characters and four lines, no more.
        EXPECT_EQ(overlay.BandWidth(), 42 * 12 + 8);
        EXPECT_EQ(overlay.BandHeight(), 80);
        EXPECT_LT(Brightness(image.Pixel(1, 1)), 250);
        EXPECT_LT(Brightness(image.Pixel(511, 79)), 250);
        const Rgb outside = image.Pixel(512, 40);
        EXPECT_GT(outside.b, 250) << "the ground beside the band";
        EXPECT_GT(image.Pixel(200, 80).b, 250) << "the ground below the band";
    }
    overlay.SetLine(0, "%s", printable.c_str());
    overlay.SetLine(1, "tab\there, e\xe9");
    overlay.ClearLine(3);
    const std::vector<std::string> lines = ReadOverlay(Draw(0.2f, 0.2f, 0.2f));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], printable);
    EXPECT_EQ(lines[1], "tab?here, e?");
    EXPECT_EQ(overlay.BandHeight(), 2 * 18 + 8);
}

// The scene's state comes through a drawing of the overlay as it was: the
// viewport, both matrices and the matrix mode left at modelview, the active
// texture unit and its binding, the program in use, the enables it touches.
TEST_F(OverlayDraw, LeavesTheScenesStateAsItWas)
{
    overlay.Show();
    overlay.SetLine(0, "state");
    GLuint textures[2] = {0, 0};
    glGenTextures(2, textures);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    const GLuint program = glCreateProgram();
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    const char* source = "#version 110\nvoid main() { gl_Position = ftransform(); }\n";
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glLinkProgram(program);
    glUseProgram(program);
    glViewport(10, 20, 300, 200);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30, 0, 0, 1);
    for (GLenum cap : {GL_DEPTH_TEST, GL_LIGHTING, GL_CULL_FACE, GL_TEXTURE_2D}) {
        glEnable(cap);
    }
    glDisable(GL_BLEND);
    GLfloat projection[16];
    GLfloat modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);

    overlay.Draw(kWidth, kHeight);

    GLint value = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(value, static_cast<GLint>(program));
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, static_cast<GLint>(textures[1]));
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, static_cast<GLint>(textures[0]));
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{10, 20, 300, 200}));
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_MODELVIEW);
    GLfloat after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_TRUE(std::equal(after, after + 16, projection));
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_TRUE(std::equal(after, after + 16, modelview));
    for (GLenum cap : {GL_DEPTH_TEST, GL_LIGHTING, GL_CULL_FACE}) {
        EXPECT_TRUE(glIsEnabled(cap)) << cap;
    }
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "unit 0 had texturing off, unit 1 on";
    glActiveTexture(GL_TEXTURE1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    glUseProgram(0);
    glDeleteProgram(program);
    glDeleteShader(shader);
    glDeleteTextures(2, textures);
    for (GLenum cap : {GL_DEPTH_TEST, GL_LIGHTING, GL_CULL_FACE, GL_TEXTURE_2D}) {
        glDisable(cap);
    }
    glActiveTexture(GL_TEXTURE0);
}

// The start-frame tests compare recorded calls with the ones a scene must
// make: a call the recorder does not take would pass unseen. Every gl*
// function the scenes, the meshes and the overlay name is in its list.
TEST(GlCallRecorder, TakesEveryCallTheCodeMakes)
{
    const std::vector<std::string> names = glrecord::RecordedNames();
    const std::set<std::string> recorded(names.begin(), names.end());
    const std::regex call("\\b(gl[A-Z][A-Za-z0-9]*|glu[A-Z][A-Za-z0-9]*|glut[A-Z][A-Za-z0-9]*)\\s*\\(");
    int files = 0;
    for (const char* folder : {"demos", "geometry", "overlay"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath(folder))) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") {
                continue;
            }
            ++files;
            const std::string text = ReadText(entry.path().string());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
                EXPECT_EQ(recorded.count((*it)[1]), 1u) << (*it)[1] << " in " << entry.path();
            }
        }
    }
    EXPECT_GT(files, 10);
}

}  // namespace
