// Mirrorcopy's keys on a real context: the start frame call for call, the
// four copy paths giving the same teapot, the overlay naming the path in use
// and hiding without a trace.
#include "demos/texturecopy/GlutStartup.h"
#include "demos/texturecopy/TextureCopyDemo.h"
#include "testkit/MirrorcopyColours.h"
#include "testkit/SceneWindow.h"
#include "tests/support/OverlayReader.h"
#include "tests/support/RecordedFrame.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using glrecord::Call;

constexpr int kWidth = 800;
constexpr int kHeight = 600;


// The frame the scene draws without keys, call for call, from its state.
std::vector<std::string> ExpectedFrame(const TextureCopyDemo& scene, const char* fpsText)
{
    const float white[4] = {1, 1, 1, 1};
    const float green[4] = {0.5f, 1, 0.5f, 1};
    const float third = 1.0f / 3.0f;
    const auto degrees = [third](float pixels) {
        return static_cast<float>(static_cast<double>(pixels) * static_cast<double>(third));
    };
    const float bob = static_cast<float>(static_cast<double>(0.2f) * std::sin(5.0 * scene.clock));
    std::vector<std::string> calls = {
        Call("glMaterialfv", GL_FRONT_AND_BACK, GL_SPECULAR, white),
        Call("glMaterialf", GL_FRONT_AND_BACK, GL_SHININESS, 50.0f),
        Call("glEnable", GL_LIGHT0),
        Call("glEnable", GL_LIGHTING),
        Call("glEnable", GL_DEPTH_TEST),
        Call("glClearColor", 1.0f, 0.5f, 0.5f, 1.0f),
        Call("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
        Call("glMaterialfv", GL_FRONT_AND_BACK, GL_DIFFUSE, green),
        Call("glDisable", GL_TEXTURE_2D),
        // The dodecahedron's pass.
        Call("glViewport", 0, 0, 256, 256),
        Call("glMatrixMode", GL_PROJECTION),
        Call("glLoadIdentity"),
        Call("gluPerspective", 45.0, 1.0, 1.0, 1000.0),
        Call("glMatrixMode", GL_MODELVIEW),
        Call("glLoadIdentity"),
        Call("gluLookAt", 0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0),
        Call("glTranslatef", 0.0f, bob, 0.0f),
        Call("glRotatef", degrees(scene.dodecahedronDragX), 0.0f, 1.0f, 0.0f),
        Call("glRotatef", degrees(scene.dodecahedronDragY), 1.0f, 0.0f, 0.0f),
        Call("glutSolidDodecahedron"),
        // The copy.
        Call("glReadPixels", 0, 0, 256, 256, GL_RGB, GL_UNSIGNED_BYTE, static_cast<const void*>(CopiedPixels())),
        Call("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE,
             static_cast<const void*>(CopiedPixels())),
        Call("glClearColor", 0.7f, 0.3f, 0.3f, 1.0f),
        Call("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
        Call("glEnable", GL_TEXTURE_2D),
        Call("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE),
        Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR),
        Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR),
        Call("glMaterialfv", GL_FRONT_AND_BACK, GL_DIFFUSE, white),
        // The teapot's pass.
        Call("glViewport", 0, 0, scene.width, scene.height),
        Call("glMatrixMode", GL_PROJECTION),
        Call("glLoadIdentity"),
        Call("gluPerspective", 45.0, static_cast<double>(scene.width) / scene.height, 1.0, 1000.0),
        Call("glMatrixMode", GL_MODELVIEW),
        Call("glLoadIdentity"),
        Call("gluLookAt", 0.0, 0.0, 4.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0),
        Call("glRotatef", degrees(scene.teapotDragX), 0.0f, 1.0f, 0.0f),
        Call("glRotatef", degrees(scene.teapotDragY), 1.0f, 0.0f, 0.0f),
        Call("glutSolidTeapot", 1.0),
        // The read-out.
        Call("glPushMatrix"),
        Call("glMatrixMode", GL_PROJECTION),
        Call("glLoadIdentity"),
        Call("glOrtho", 0.0, 100.0, 0.0, 100.0, -100.0, 100.0),
        Call("glMatrixMode", GL_MODELVIEW),
        Call("glLoadIdentity"),
        Call("glDisable", GL_LIGHTING),
        Call("glDisable", GL_TEXTURE_2D),
        Call("glColor3f", 1.0f, 1.0f, 1.0f),
        Call("glRasterPos2f", 0.0f, 0.0f),
    };
    for (const char* c = fpsText; *c != '\0'; ++c) {
        calls.push_back(Call("glutBitmapCharacter", static_cast<const void*>(GLUT_BITMAP_HELVETICA_18),
                             static_cast<int>(*c)));
    }
    calls.push_back(Call("glPopMatrix"));
    return calls;
}

void StartGlutBeforeInit()
{
    StartGlut();
}

class MirrorcopyKeys : public ::testing::Test, public SceneWindow<TextureCopyDemo> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Open(kWidth, kHeight));
        ASSERT_TRUE(Start(std::string(), StartGlutBeforeInit));
    }
    void TearDown() override
    {
        glrecord::Stop();
        Stop();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    std::vector<std::string> RecordFrame(double seconds = 0.0) { return ::RecordFrame(*this, seconds); }

};

// Until a key is pressed the frame is the one the scene always drew, call
// for call, at the start and after time and drags; pressing 1 (the start's
// own path) and then H (hiding the overlay) leaves it so: hidden, the
// overlay makes no call, and neither do its meters.
TEST_F(MirrorcopyKeys, WithoutKeysTheFrameIsTheStartFrameCallForCall)
{
    std::vector<std::string> calls = RecordFrame();
    EXPECT_EQ(glrecord::FirstDifference(calls, ExpectedFrame(*scene, "FPS=0.00")), "");

    scene->RotateTeapot(37, -12);
    scene->RotateDodecahedron(-5, 90);
    calls = RecordFrame(1.7);
    EXPECT_EQ(glrecord::FirstDifference(calls, ExpectedFrame(*scene, "FPS=0.00")), "");

    scene->KeyDown('1');
    calls = RecordFrame(0.01);
    EXPECT_NE(glrecord::FirstDifference(calls, ExpectedFrame(*scene, "FPS=0.00")), "") << "the overlay draws";
    scene->KeyDown('H');
    calls = RecordFrame(0.01);
    EXPECT_EQ(glrecord::FirstDifference(calls, ExpectedFrame(*scene, "FPS=0.00")), "");
}

// Every path gives the teapot the same picture: the copy is the same
// 256 x 256 pixels whichever way it travels.
TEST_F(MirrorcopyKeys, EveryPathShowsTheSameTeapot)
{
    scene->RotateDodecahedron(40, 25);
    const RgbImage start = FrameAt(0.3);
    for (const char key : {'2', '3', '4', '1'}) {
        SCOPED_TRACE(std::string("key ") + key);
        scene->KeyDown(key);
        ASSERT_EQ(static_cast<int>(scene->copyPath), key - '0') << scene->overlay.Line(3);
        if (scene->overlay.Shown()) {
            scene->KeyDown('H');
        }
        const RgbImage frame = FrameAt(0.3);
        EXPECT_EQ(CountDifferent(frame, start, 0), 0);
        EXPECT_TRUE(NoOverlay(frame, start));
    }
    // And it follows the dodecahedron on every path.
    for (const char key : {'1', '2', '3', '4'}) {
        scene->KeyDown(key);
        EXPECT_GT(CountDifferent(FrameAt(0.5), start, 16), 5000) << key;
    }
}

// The overlay names the path in use, its cost and the keys, in light text
// on a dark band within 520 x 80 in the top-left corner; H hides it and
// shows it again.
TEST_F(MirrorcopyKeys, OverlayNamesThePathInUseAndHides)
{
    const RgbImage without = FrameAt(0.0);
    EXPECT_TRUE(ReadOverlay(without).empty());

    const struct {
        char key;
        const char* line;
    } cases[] = {
        {'3', "3: glCopyTexSubImage2D"},
        {'2', "2: glTexSubImage2D from glReadPixels"},
        {'4', "4: Framebuffer object"},
        {'1', "1: glTexImage2D from glReadPixels"},
    };
    for (const auto& c : cases) {
        scene->KeyDown(c.key);
        const std::vector<std::string> lines = ReadOverlay(FrameAt(0.0));
        ASSERT_EQ(lines.size(), 4u) << c.key;
        EXPECT_EQ(lines[0], c.line);
        EXPECT_EQ(lines[1], "to texture: measuring");
        EXPECT_EQ(lines[3], "keys 1-4 copy path, H overlay, Esc quits");
    }
    // Half a second of frames gives both figures.
    scene->KeyDown('1');
    for (int n = 0; n < 30; ++n) {
        Frame(0.02);
    }
    const std::vector<std::string> lines = ReadOverlay(Frame(0.02).Flipped());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].rfind("to texture ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" ms, GPU timer"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "frame 20.00 ms");

    // Within 520 x 80, dark behind the text, the rest of the frame as it was.
    const RgbImage shown = FrameAt(0.0);
    EXPECT_LE(scene->overlay.BandWidth(), 520);
    EXPECT_LE(scene->overlay.BandHeight(), 80);
    const Rgb band = shown.Pixel(1, 1);
    EXPECT_LT(Brightness(band), 120) << band.r << " " << band.g << " " << band.b;
    int outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (x >= 520 || y >= 80) {
                outside += Near(shown.Pixel(x, y), without.Pixel(x, y), 0) ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(outside, 0);

    scene->KeyDown('H');
    EXPECT_TRUE(NoOverlay(FrameAt(0.0), without));
    scene->KeyDown('H');
    EXPECT_EQ(OverlayLine(FrameAt(0.0), 0), "1: glTexImage2D from glReadPixels");
}

// Other keys do nothing: no overlay, the path kept.
TEST_F(MirrorcopyKeys, OtherKeysDoNothing)
{
    const RgbImage start = FrameAt(0.0);
    for (const int key : {'0', '5', '9', 'A', 'C', 'Q', 'R', 'Z'}) {
        scene->KeyDown(key);
    }
    EXPECT_FALSE(scene->overlay.Shown());
    EXPECT_EQ(scene->copyPath, TextureCopyDemo::CopyPath::TexImage);
    EXPECT_EQ(CountDifferent(FrameAt(0.0), start, 0), 0);
}

}  // namespace
