// TextureCopyDemo rendering real frames in a real window: what the teapot and
// the background show, what the copy holds, the read-out, the drags.
#include "demos/texturecopy/GlutStartup.h"
#include "demos/texturecopy/TextureCopyDemo.h"
#include "shell/StartupFailure.h"
#include "testkit/MirrorcopyColours.h"
#include "testkit/Files.h"
#include "testkit/SceneWindow.h"
#include "tests/support/ReadOutPicture.h"
#include "tests/texturecopy/MirrorcopyWindow.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {


// The copied region as the last read-back left it, bottom row first.
RgbImage CopyNow()
{
    return RgbImage(kCopySide, kCopySide,
                    std::vector<std::uint8_t>(CopiedPixels(), CopiedPixels() + kCopySide * kCopySide * 3));
}

// Which pixels of a read-back are pure white, row by row.
std::vector<bool> WhiteMask(const RgbImage& image, int rows)
{
    std::vector<bool> mask;
    for (int y = 0; y < rows && y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            mask.push_back(Near(image.Pixel(x, y), kReadOutWhite, 0));
        }
    }
    return mask;
}

// Vertical centre, in rows, of the dodecahedron's green pixels in the copy.
double GreenCentreRow(const RgbImage& copy)
{
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < kCopySide; ++y) {
        for (int x = 0; x < kCopySide; ++x) {
            if (Greenish(copy.Pixel(x, y))) {
                sum += y;
                ++count;
            }
        }
    }
    return count > 0 ? sum / count : -1.0;
}

}  // namespace

// Without a current context there is nothing to draw into: Init refuses,
// says why and leaves the fields alone; GLUT is not started either.
TEST(MirrorcopyWithoutContext, InitFailsWithReasonAndChangesNothing)
{
    ClearStartupFailure();
    TextureCopyDemo scene;
    scene.Resize(800, 600);
    scene.clock = 7.5;
    scene.fps = 3.0;
    scene.frameCount = 42;
    scene.teapotDragX = 12.0f;

    EXPECT_FALSE(scene.Init());
    EXPECT_EQ(scene.clock, 7.5);
    EXPECT_EQ(scene.fps, 3.0);
    EXPECT_EQ(scene.frameCount, 42);
    EXPECT_EQ(scene.teapotDragX, 12.0f);
    ASSERT_NE(StartupFailureReason(), nullptr);
    EXPECT_NE(std::strstr(StartupFailureReason(), "OpenGL"), nullptr) << StartupFailureReason();
    EXPECT_FALSE(StartGlut());
}

TEST(MirrorcopyWithoutContext, ResizeStoresHeightZeroAsOne)
{
    struct Case {
        int width, height, storedWidth, storedHeight;
    };
    const Case cases[] = {{800, 600, 800, 600}, {640, 0, 640, 1}, {0, 0, 0, 1}, {0, 300, 0, 300}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        TextureCopyDemo scene;
        scene.Resize(c.width, c.height);
        EXPECT_EQ(scene.width, c.storedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(scene.height, c.storedHeight) << c.width << " x " << c.height;
    }
}

class MirrorcopyScene : public MirrorcopyWindow {
protected:
    // The text drawn as the scene draws it, on black, read back.
    RgbImage ReferenceText(const std::string& text, int w, int h)
    {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 100.0, 0.0, 100.0, -100.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1.0f, 1.0f, 1.0f);
        glRasterPos2f(0.0f, 0.0f);
        for (char character : text) {
            glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, static_cast<unsigned char>(character));
        }
        RgbImage pixels = window.ReadBack(0, 0, w, h);
        window.Swap();
        return pixels;
    }
};

TEST_F(MirrorcopyScene, InitZeroesTimeRateAndDragsWhateverTheyHeld)
{
    scene->RotateTeapot(30, -40);
    scene->RotateDodecahedron(-5, 6);
    scene->Advance(3.0);
    Frame();
    ASSERT_TRUE(scene->Init());
    EXPECT_EQ(scene->clock, 0.0);
    EXPECT_EQ(scene->fps, 0.0);
    EXPECT_EQ(scene->fpsMark, 0.0);
    EXPECT_EQ(scene->frameCount, 0);
    EXPECT_EQ(scene->teapotDragX, 0.0f);
    EXPECT_EQ(scene->teapotDragY, 0.0f);
    EXPECT_EQ(scene->dodecahedronDragX, 0.0f);
    EXPECT_EQ(scene->dodecahedronDragY, 0.0f);
}

TEST_F(MirrorcopyScene, HooksSumTheirOwnDragsOnly)
{
    scene->RotateTeapot(3, -4);
    scene->RotateTeapot(3, -4);
    EXPECT_EQ(scene->teapotDragX, 6.0f);
    EXPECT_EQ(scene->teapotDragY, -8.0f);
    EXPECT_EQ(scene->dodecahedronDragX, 0.0f);
    scene->RotateDodecahedron(-7, 9);
    EXPECT_EQ(scene->dodecahedronDragX, -7.0f);
    EXPECT_EQ(scene->dodecahedronDragY, 9.0f);
    EXPECT_EQ(scene->teapotDragX, 6.0f);
}

// The dodecahedron's pass is wiped before the teapot: wherever the teapot is
// not, even inside the copied region, the second clear colour shows.
TEST_F(MirrorcopyScene, OutsideTheTeapotTheSecondClearColourShows)
{
    const RgbImage frame = Frame();
    const int points[][2] = {{790, 590}, {790, 10}, {10, 590}, {400, 590}, {128, 128}, {200, 60}, {40, 200}, {250, 30}};
    for (const auto& p : points) {
        const Rgb c = frame.Pixel(p[0], p[1]);
        EXPECT_TRUE(Near(c, kTeapotBackground, 2)) << "(" << p[0] << ", " << p[1] << ") is " << c.r << " " << c.g << " " << c.b;
    }
}

// The copy holds the green-lit dodecahedron on pink, and the bound texture's
// image is exactly the copy.
TEST_F(MirrorcopyScene, CopyHoldsTheDodecahedronAndBecomesTheTexture)
{
    Frame();
    const RgbImage copy = CopyNow();
    const int corners[][2] = {{1, 1}, {254, 1}, {1, 254}, {254, 254}};
    for (const auto& p : corners) {
        const Rgb c = copy.Pixel(p[0], p[1]);
        EXPECT_TRUE(Near(c, kCopyBackground, 1)) << "(" << p[0] << ", " << p[1] << ") is " << c.r << " " << c.g << " " << c.b;
    }
    const Rgb centre = copy.Pixel(128, 128);
    EXPECT_TRUE(Greenish(centre)) << centre.r << " " << centre.g << " " << centre.b;

    GLint textureWidth = 0;
    GLint textureHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
    EXPECT_EQ(textureWidth, kCopySide);
    EXPECT_EQ(textureHeight, kCopySide);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);

    std::vector<std::uint8_t> image(copy.Bytes().size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
    EXPECT_EQ(image, copy.Bytes());
}

// The teapot shows the copy's two colours, modulated by light: pink and green
// areas, each over a range of brightness.
TEST_F(MirrorcopyScene, TeapotIsLitAndWrappedInTheCopy)
{
    const RgbImage frame = Frame();
    int pink = 0;
    int green = 0;
    int background = 0;
    int darkestPink = 255;
    int brightestPink = 0;
    int total = 0;
    for (int y = 160; y < 380; ++y) {
        for (int x = 230; x < 570; ++x) {
            const Rgb c = frame.Pixel(x, y);
            ++total;
            if (Near(c, kTeapotBackground, 2)) {
                ++background;
            } else if (Greenish(c)) {
                ++green;
            } else if (Pinkish(c)) {
                ++pink;
                darkestPink = std::min(darkestPink, c.r);
                brightestPink = std::max(brightestPink, c.r);
            }
        }
    }
    EXPECT_GT(pink, total / 10);
    EXPECT_GT(green, total / 10);
    EXPECT_LT(background, total / 20);
    EXPECT_GT(brightestPink - darkestPink, 50) << darkestPink << " to " << brightestPink;
}

// The dodecahedron bobs 0.2 up and down with sin(5 t), in step with the
// sine, by as much as 0.2 moves a point between the centre (5 away) and the
// nearest vertex (5 - sqrt 3 away); one period brings it back.
TEST_F(MirrorcopyScene, DodecahedronBobsWithSceneTime)
{
    const double pi = std::acos(-1.0);
    const double tanHalfView = std::tan(pi / 8.0);
    Frame();
    const RgbImage restCopy = CopyNow();
    const double rest = GreenCentreRow(restCopy);
    ASSERT_GT(rest, 100.0);

    auto shiftAt = [&](double clock) {
        scene->clock = clock;
        Frame();
        return GreenCentreRow(CopyNow()) - rest;
    };
    const double top = shiftAt(pi / 10.0);  // sin = 1
    EXPECT_GT(top, 0.2 * 128.0 / (5.0 * tanHalfView));
    EXPECT_LT(top, 0.2 * 128.0 / ((5.0 - std::sqrt(3.0)) * tanHalfView));
    EXPECT_NEAR(shiftAt(3.0 * pi / 10.0), -top, 1.0);     // sin = -1
    EXPECT_NEAR(shiftAt(pi / 30.0), top / 2.0, 1.0);      // sin = 1/2
    EXPECT_NEAR(shiftAt(2.0 * pi / 5.0), 0.0, 0.5);       // a whole period
    EXPECT_LT(CountDifferent(CopyNow(), restCopy, 16), 40);
}

// Half a turn changes the picture; 1080 pixels in all are a full turn and
// bring it back. A teapot drag leaves the copy as it was.
TEST_F(MirrorcopyScene, DragsTurnTheObjectsAndAFullTurnComesBack)
{
    struct Case {
        const char* name;
        void (TextureCopyDemo::*hook)(int, int);
        int dx, dy;  // the first step; the rest of 1080 follows
        bool turnsCopy;
    };
    const Case cases[] = {
        {"teapot across", &TextureCopyDemo::RotateTeapot, 540, 0, false},
        {"teapot down", &TextureCopyDemo::RotateTeapot, 0, 270, false},
        {"dodecahedron across", &TextureCopyDemo::RotateDodecahedron, 90, 0, true},
        {"dodecahedron up", &TextureCopyDemo::RotateDodecahedron, 0, -90, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(scene->Init());
        const RgbImage before = Frame();
        const RgbImage copyBefore = CopyNow();

        (scene->*c.hook)(c.dx, c.dy);
        const RgbImage turned = Frame();
        EXPECT_GT(CountDifferent(turned, before, 16), 5000) << c.name;
        if (c.turnsCopy) {
            EXPECT_GT(CountDifferent(CopyNow(), copyBefore, 16), 2000) << c.name;
        } else {
            EXPECT_EQ(CountDifferent(CopyNow(), copyBefore, 0), 0) << c.name;
        }

        const int steps = 1080 / (c.dx != 0 ? std::abs(c.dx) : std::abs(c.dy));
        for (int i = 1; i < steps; ++i) {
            (scene->*c.hook)(c.dx, c.dy);
        }
        const RgbImage back = Frame();
        EXPECT_LT(CountDifferent(back, before, 16), 100) << c.name;
        EXPECT_LT(CountDifferent(CopyNow(), copyBefore, 16), 40) << c.name;
    }
}

// The read-out: "FPS=0.00" until the 100th frame, then 100 over the scene
// time of the last 100 frames; drawn in white from the lower-left corner
// exactly as GLUT draws the string.
TEST_F(MirrorcopyScene, ReadOutShowsTheRateOfEveryHundredFrames)
{
    struct Case {
        int frames;
        double step;
        double fps;
        int frameCount;
    };
    // Cumulative: each row continues from the last.
    const Case cases[] = {
        {1, 0.02, 0.0, 1},
        {98, 0.02, 0.0, 99},
        {1, 0.02, 50.0, 0},      // 100 frames in 2 s
        {99, 0.01, 50.0, 99},    // unchanged inside a cycle
        {1, 0.01, 100.0, 0},     // the next 100 frames in 1 s
        {100, 0.25, 4.0, 0},     // 25 s
    };
    const int textHeight = 30;
    for (const Case& c : cases) {
        RgbImage frame;
        for (int i = 0; i < c.frames; ++i) {
            frame = Frame(c.step);
        }
        EXPECT_NEAR(scene->fps, c.fps, 1e-9);
        EXPECT_EQ(scene->frameCount, c.frameCount);

        char expected[32];
        std::snprintf(expected, sizeof expected, "FPS=%.2f", c.fps);
        EXPECT_STREQ(FpsText(), expected);

        // The lowest rows of the whole width, as white or not.
        const std::vector<bool> shown = WhiteMask(frame, textHeight);
        const std::vector<bool> reference = WhiteMask(ReferenceText(expected, kWidth, textHeight), textHeight);
        EXPECT_EQ(shown, reference) << expected;
        EXPECT_GT(std::count(shown.begin(), shown.end(), true), 100) << expected;
    }

    // Pushes and pops balance on both stacks, frame after frame.
    GLint modelview = 0;
    GLint projection = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelview);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
    EXPECT_EQ(modelview, 1);
    EXPECT_EQ(projection, 1);
}

// The first frame's read-out, "FPS=0.00", is the picture in
// fixtures/fps-readout.txt: OpenGL's own bitmaps of GLUT's Helvetica 18,
// the picture the browser's bitmaps are held to (web_gl_gaps, web_programs),
// its "FPS=" as wide as GLUT measures it.
TEST_F(MirrorcopyScene, FirstReadOutIsThePictureTheBrowserIsHeldTo)
{
    ReadOutPicture picture;
    std::string failure;
    ASSERT_TRUE(LoadReadOutPicture(SourcePath("tests/texturecopy/fixtures/fps-readout.txt"), picture, failure))
        << failure;
    const RgbImage frame = Frame();
    ASSERT_EQ(picture.text, FpsText());
    const std::vector<std::string> shown = PictureRows(frame, picture.Width(), picture.Height(),
                                                       [](const Rgb& c) { return Near(c, kReadOutWhite, 0); });
    EXPECT_EQ(shown, picture.rows) << PictureText(shown);
    const unsigned char prefix[] = "FPS=";
    EXPECT_EQ(glutBitmapLength(GLUT_BITMAP_HELVETICA_18, prefix), picture.prefixColumns);
}

// A rate too large for the 32-character buffer is cut to 31 characters, and
// only those are drawn.
TEST_F(MirrorcopyScene, HugeRateIsCutToTheBuffer)
{
    RgbImage frame = Frame(1e-300);
    for (int i = 1; i < 100; ++i) {
        frame = Frame(0.0);
    }
    ASSERT_GT(scene->fps, 1e300);
    EXPECT_GT(std::snprintf(nullptr, 0, "FPS=%.2f", scene->fps), 300);
    EXPECT_EQ(std::strlen(FpsText()), 31u);
    EXPECT_EQ(std::strncmp(FpsText(), "FPS=9999", 8), 0) << FpsText();

    const int textHeight = 30;
    EXPECT_EQ(WhiteMask(frame, textHeight), WhiteMask(ReferenceText(FpsText(), kWidth, textHeight), textHeight));
}

// Windows narrower or lower than the copied region, down to a minimised one,
// still render: no GL error, the background where the teapot is not.
TEST(MirrorcopySmallWindow, StillRenders)
{
    const int sizes[][2] = {{128, 96}, {255, 255}, {300, 100}, {40, 300}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        SceneWindow<TextureCopyDemo> gl;
        ASSERT_TRUE(gl.Open(size[0], size[1]));
        ASSERT_TRUE(gl.Start(std::string(), StartGlutBeforeInit));
        for (int i = 0; i < 3; ++i) {
            gl.scene->Advance(0.05);
            gl.scene->Render();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            const Rgb corner = gl.window.BackPixel(size[0] - 1, size[1] - 1);
            EXPECT_TRUE(Near(corner, kTeapotBackground, 2)) << corner.r << " " << corner.g << " " << corner.b;
            // The copy's pixels inside the window hold the first pass.
            const Rgb copied = CopyNow().Pixel(0, std::min(size[1], kCopySide) - 1);
            EXPECT_TRUE(Near(copied, kCopyBackground, 1));
            gl.window.Swap();
        }
        // Minimised: the scene keeps width 0 and height 1 and goes on.
        gl.scene->Resize(0, 0);
        gl.scene->Render();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        gl.window.Swap();
    }
}
