// The scenes' technique keys on WebGL in headless Chromium, each scene on a
// canvas of its own with its clock set by the test, so two techniques can be
// compared frame for frame: Mirrorcopy's four copy paths give the same
// teapot, Stampfield's GPU displacement draws the CPU's picture and C
// flattens the map, and each overlay names what is in use and hides without
// a trace. The desktop's scene tests hold the same; here the OpenGL is the
// browser's, through the emulation and the web backend.
#include "demos/displacement/DisplacementDemo.h"
#include "demos/texturecopy/GlutStartup.h"
#include "demos/texturecopy/TextureCopyDemo.h"
#include "testkit/MirrorcopyColours.h"
#include "testkit/SceneWindow.h"
#include "testkit/StampfieldColours.h"
#include "tests/support/OverlayReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void StartGlutBeforeInit()
{
    StartGlut();
}

class MirrorcopyKeys : public ::testing::Test, public SceneWindow<TextureCopyDemo> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Open(800, 600));
        ASSERT_TRUE(Start(std::string(), StartGlutBeforeInit));
    }
    void TearDown() override
    {
        Stop();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};

// The copy is the same 256 x 256 pixels whichever way it travels, the
// framebuffer object's included (WebGL 1 has them), and the picture follows
// the dodecahedron on every path.
TEST_F(MirrorcopyKeys, EveryPathShowsTheSameTeapot)
{
    scene->RotateDodecahedron(40, 25);
    const RgbImage start = FrameAt(0.3);
    ASSERT_GT(start.Count(Greenish), 20000);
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
    for (const char key : {'1', '2', '3', '4'}) {
        scene->KeyDown(key);
        EXPECT_GT(CountDifferent(FrameAt(0.5), start, 16), 5000) << key;
    }
}

// The overlay names the path in use and the keys, and half a second of
// frames gives both figures, the copy's from the browser's timer queries
// (EXT_disjoint_timer_query: their results wait for the browser's turns,
// which this suite, built with Asyncify, gives them); H hides it and shows
// it again.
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
    // Half a second of frames from a fresh start of the figures.
    scene->KeyDown('1');
    for (int n = 0; n < 30; ++n) {
        Frame(0.02);
    }
    const std::vector<std::string> lines = ReadOverlay(Frame(0.02).Flipped());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].rfind("to texture ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" ms, GPU timer"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1], "to texture 0.000 ms, GPU timer");
    EXPECT_EQ(lines[2], "frame 20.00 ms");

    scene->KeyDown('H');
    EXPECT_TRUE(NoOverlay(FrameAt(0.0), without));
    scene->KeyDown('H');
    EXPECT_EQ(OverlayLine(FrameAt(0.0), 0), "1: glTexImage2D from glReadPixels");
}

constexpr int kStampfieldWidth = 1024;
constexpr int kStampfieldHeight = 768;

// How two frames of the grid differ: pixels where one shows black (a grid
// line, or the background) and the other the grid's fill, and pixels where
// both show fill in colours one step, or more, apart.
struct GridDifference {
    int blackOrNot = 0;
    int fillOneStep = 0;
    int fillMore = 0;
};

GridDifference Compare(const RgbImage& a, const RgbImage& b)
{
    GridDifference d;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Rgb p = a.Pixel(x, y);
            const Rgb q = b.Pixel(x, y);
            if ((Brightness(p) == 0) != (Brightness(q) == 0)) {
                ++d.blackOrNot;
            } else if (!Near(p, q, 1)) {
                ++d.fillMore;
            } else if (!Near(p, q, 0)) {
                ++d.fillOneStep;
            }
        }
    }
    return d;
}

class StampfieldKeys : public ::testing::Test, public SceneWindow<DisplacementDemo> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Open(kStampfieldWidth, kStampfieldHeight));
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        Stop();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Strokes rubbed up to the top and at the panel's corners.
    void Paint(int shift = 0)
    {
        for (int n = 0; n < 40; ++n) {
            scene->PaintAt(30 + n + shift, kStampfieldHeight - 100 + n / 2);
            scene->PaintAt(75 + shift, kStampfieldHeight - 75);
        }
        for (int n = 0; n < 30; ++n) {
            scene->PaintAt(2, kStampfieldHeight - 1);
            scene->PaintAt(149, kStampfieldHeight - 149);
        }
    }

    void PressHidden(int key)
    {
        scene->KeyDown(key);
        if (scene->overlay.Shown()) {
            scene->KeyDown('H');
        }
    }

    // The frame at the clock, and how far this renderer's own frames of it
    // stray from one another. SwiftShader does not draw a frame twice
    // alike: where a grid line lies on the filled cells it shows now the
    // line and now the cell, some hundreds of pixels from frame to frame;
    // llvmpipe, like the desktop's renderer, draws every frame alike.
    RgbImage FrameAndNoise(double clock, int* noise)
    {
        const RgbImage frame = FrameAt(clock);
        *noise = 0;
        for (int n = 0; n < 3; ++n) {
            const GridDifference again = Compare(FrameAt(clock), frame);
            EXPECT_EQ(again.fillMore + again.fillOneStep, 0) << "the fill's colours are always the same";
            *noise = std::max(*noise, again.blackOrNot);
        }
        return frame;
    }

    // The same picture as the desktop's scene tests judge it: the fill's
    // colours the same but for a rare pixel one step apart, and the grid's
    // lines and outline where they are, up to what the renderer's own noise
    // moves them (nothing on llvmpipe) and the desktop's 8 pixels.
    static void ExpectSameGrid(const RgbImage& a, const RgbImage& b, int noise)
    {
        const GridDifference d = Compare(a, b);
        EXPECT_EQ(d.fillMore, 0);
        EXPECT_LE(d.fillOneStep, 8);
        EXPECT_LE(d.blackOrNot, 8 + 2 * noise) << "renderer noise " << noise;
    }
};

// The browser offers float textures (OES_texture_float) and vertex texture
// units, so the GPU technique is taken, and its grid is the CPU's at every
// turn, after strokes made with either technique.
TEST_F(StampfieldKeys, GpuDisplacementDrawsTheCpuPicture)
{
    for (const double clock : {0.0, 3.3, 9.1}) {
        SCOPED_TRACE("clock " + std::to_string(clock));
        int noise = 0;
        const RgbImage flat = FrameAndNoise(clock, &noise);
        PressHidden('2');
        ASSERT_EQ(scene->technique, DisplacementDemo::Technique::Gpu) << scene->overlay.Line(3);
        ExpectSameGrid(FrameAt(clock), flat, noise);

        // Painted while on the GPU, then drawn by the CPU again, and back.
        Paint(static_cast<int>(clock));
        const RgbImage gpu = FrameAt(clock);
        PressHidden('1');
        const RgbImage cpu = FrameAndNoise(clock, &noise);
        EXPECT_GT(cpu.Count(IsGridRed), 500);
        ExpectSameGrid(gpu, cpu, noise);
        Paint(5);
        const RgbImage cpuAgain = FrameAndNoise(clock, &noise);
        PressHidden('2');
        ExpectSameGrid(FrameAt(clock), cpuAgain, noise);
        PressHidden('1');
    }
}

// C flattens the map with either technique: the frame is the start's again.
TEST_F(StampfieldKeys, ClearFlattensTheMap)
{
    int noise = 0;
    const RgbImage start = FrameAndNoise(1.0, &noise);
    for (const int technique : {'1', '2'}) {
        SCOPED_TRACE(std::string("technique ") + static_cast<char>(technique));
        PressHidden(technique);
        Paint();
        ASSERT_GT(FrameAt(1.0).Count(IsGridRed), 500);
        PressHidden('C');
        const RgbImage cleared = FrameAt(1.0);
        ExpectSameGrid(cleared, start, noise);
        EXPECT_EQ(cleared.Count(IsGridRed), 0);
        EXPECT_EQ(BrightestInPanel(cleared), 0);
    }
}

TEST_F(StampfieldKeys, OverlayNamesTheTechniqueAndHides)
{
    const RgbImage without = FrameAt(0.0);
    scene->KeyDown('2');
    std::vector<std::string> lines = ReadOverlay(FrameAt(0.0));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "2: GPU displacement");
    EXPECT_EQ(lines[3], "keys 1-2 technique, C clear, H overlay");
    scene->PaintAt(75, kStampfieldHeight - 75);
    lines = ReadOverlay(FrameAt(0.0));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].rfind("stroke: upload ", 0), 0u) << lines[1];

    scene->KeyDown('H');
    scene->KeyDown('C');
    EXPECT_TRUE(NoOverlay(FrameAt(0.0), without));
    scene->KeyDown('H');
    EXPECT_EQ(OverlayLine(FrameAt(0.0), 0), "2: GPU displacement");
}

}  // namespace

// exit() rather than a return, as the programs end: once a query's result
// has waited on the browser, main's return reaches no one, and the page
// would never hear the exit code.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::exit(RUN_ALL_TESTS());
}
