// Mirrorcopy's keys on a real context, natively and on the browser's WebGL
// (its framebuffer objects and its timer queries included): the four copy
// paths giving the same teapot, the overlay naming the path in use and
// hiding without a trace, other keys doing nothing.
#include "tests/texturecopy/MirrorcopyWindow.h"

#include "testkit/MirrorcopyColours.h"
#include "tests/support/OverlayReader.h"

#include <string>
#include <vector>

namespace {

class MirrorcopyKeys : public MirrorcopyWindow {};

// Every path gives the teapot the same picture: the copy is the same
// 256 x 256 pixels whichever way it travels.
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
    // And it follows the dodecahedron on every path.
    for (const char key : {'1', '2', '3', '4'}) {
        scene->KeyDown(key);
        EXPECT_GT(CountDifferent(FrameAt(0.5), start, 16), 5000) << key;
    }
}

// The overlay names the path in use, its cost and the keys, in light text
// on a dark band within 520 x 80 in the top-left corner; H hides it and
// shows it again. Half a second of frames gives both figures, the copy's
// from the GPU's timer queries (in the browser EXT_disjoint_timer_query,
// whose results wait for the browser's turns, which the suite, built with
// Asyncify, gives them).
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
        EXPECT_EQ(lines[3], "1-4 copy path, H hide");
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
