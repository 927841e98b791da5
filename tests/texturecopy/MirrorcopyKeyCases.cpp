// Mirrorcopy's keys on a real context, natively and on the browser's WebGL
// (its framebuffer objects and its timer queries included): the four copy
// paths giving the same teapot, the overlay naming the path in use and
// hiding without a trace, other keys doing nothing.
#include "tests/texturecopy/MirrorcopyWindow.h"

#include "demos/texturecopy/MirrorcopyInput.h"
#include "testkit/MirrorcopyColours.h"
#include "tests/support/HelpPageCheck.h"
#include "tests/support/OtherKeys.h"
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
        ASSERT_EQ(static_cast<int>(scene->copyPath), key - '0') << scene->overlay.Line(4);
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

// The overlay names the path in use, its cost, the objects' turns and the
// keys, in light text on a dark band within 520 x 100 in the top-left
// corner; H hides it and shows it again. After the path's warm-up, half a
// second of frames gives both figures, the copy's from the timer queries
// (in the browser EXT_disjoint_timer_query, whose results wait for the
// browser's turns, which the suite, built with Asyncify, gives them),
// labelled as what they measure: on a software renderer (llvmpipe) the
// "GPU" is the CPU.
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
        ASSERT_EQ(lines.size(), 5u) << c.key;
        EXPECT_EQ(lines[0], c.line);
        EXPECT_EQ(lines[1], "to texture: warming up");
        EXPECT_EQ(lines[3], "teapot 0 0, dodecahedron 0 0 deg");
        EXPECT_EQ(lines[4], "1-4 copy path, P pause, F1 help");
    }
    // The warm-up, then half a second of frames from a fresh start of the figures.
    scene->KeyDown('1');
    for (int n = 0; n < 30; ++n) {
        Frame(0.02);
    }
    EXPECT_EQ(OverlayLine(Frame(0.02).Flipped(), 1), "to texture: measuring");
    for (int n = 0; n < 30; ++n) {
        Frame(0.02);
    }
    // The suites' renderers are software: llvmpipe natively, SwiftShader
    // under Chromium (where the browser names it).
    const std::string renderer = GLeeRenderer();
    const bool software =
        renderer.find("llvmpipe") != std::string::npos || renderer.find("SwiftShader") != std::string::npos;
    const std::vector<std::string> lines = ReadOverlay(Frame(0.02).Flipped());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].rfind("to texture ", 0), 0u) << lines[1];
    const char* const label = software ? " ms, CPU, software GL" : " ms, GPU timer";
    EXPECT_NE(lines[1].find(label), std::string::npos) << lines[1] << " on " << renderer;
    EXPECT_EQ(lines[1].find(" 0.000 ms"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "frame 20.00 ms");

    // Within 520 x 100, dark behind the text, the rest of the frame as it was.
    const RgbImage shown = FrameAt(0.0);
    EXPECT_LE(scene->overlay.BandWidth(), 520);
    EXPECT_LE(scene->overlay.BandHeight(), 100);
    const Rgb band = shown.Pixel(1, 1);
    EXPECT_LT(Brightness(band), 120) << band.r << " " << band.g << " " << band.b;
    int outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (x >= 520 || y >= 100) {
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

// F1, and ? (the key of / and ?, shifted or not), as the first key too,
// shows every key of the table with its name in place of the overlay's
// lines, within a third of the window; again it goes back to the lines. H
// hides the page with the rest and shows it again.
TEST_F(MirrorcopyKeys, HelpListsEveryKeyWithinAThirdOfTheWindow)
{
    const RgbImage without = FrameAt(0.0);
    const HelpLayout layout = LayOutHelp(kMirrorcopyInput.keys, kWidth, kHeight);
    for (const int key : {keycode::kF1, keycode::kSlash}) {
        SCOPED_TRACE(key);
        scene->KeyDown(key);
        ASSERT_TRUE(scene->overlay.HelpShown());
        EXPECT_EQ(HelpPageProblems(FrameAt(0.0), without, kMirrorcopyInput.keys, layout), "");
        scene->KeyDown(key);
        EXPECT_FALSE(scene->overlay.HelpShown());
        EXPECT_EQ(OverlayLine(FrameAt(0.0), 0), "1: glTexImage2D from glReadPixels");
    }
    scene->KeyDown(keycode::kF1);
    scene->KeyDown('H');
    EXPECT_EQ(CountDifferent(FrameAt(0.0), without, 0), 0) << "hidden, the page leaves no trace";
    scene->KeyDown('H');
    EXPECT_EQ(HelpPageProblems(FrameAt(0.0), without, kMirrorcopyInput.keys, layout), "");
    // A path key under the page takes its path; the page stays up.
    scene->KeyDown('3');
    EXPECT_EQ(scene->copyPath, TextureCopyDemo::CopyPath::CopyTexSubImage);
    EXPECT_TRUE(scene->overlay.HelpShown());
}

// P holds the bob where it is, however long the frames go on, and P again
// goes on from there without a jump; the overlay says so. Home turns both
// objects back and takes the bob to its start: the start's picture.
TEST_F(MirrorcopyKeys, PauseHoldsTheBobAndHomeGoesBackToTheStart)
{
    const RgbImage start = FrameAt(0.0);
    const RgbImage atOne = FrameAt(1.0);
    const RgbImage later = FrameAt(1.05);
    ASSERT_GT(CountDifferent(atOne, later, 16), 500) << "the bob moves in 50 ms";

    FrameAt(1.0);
    scene->KeyDown('P');
    EXPECT_EQ(OverlayLine(Frame(0.0).Flipped(), 5), "bob paused: P goes on");
    scene->KeyDown('H');
    for (int n = 0; n < 10; ++n) {
        Frame(0.13);
    }
    EXPECT_EQ(CountDifferent(Frame(0.0).Flipped(), atOne, 0), 0) << "1.3 s paused and the bob has not moved";
    scene->KeyDown('P');
    EXPECT_LT(CountDifferent(Frame(0.05).Flipped(), later, 8), 20) << "50 ms on from where it stopped";

    scene->RotateTeapot(200, -90);
    scene->RotateDodecahedron(-40, 300);
    Frame(0.7);
    scene->KeyDown(keycode::kHome);
    EXPECT_EQ(CountDifferent(Frame(0.0).Flipped(), start, 0), 0) << "back to the start";
    scene->KeyDown('H');
    const std::vector<std::string> lines = ReadOverlay(Frame(0.0).Flipped());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], "teapot 0 0, dodecahedron 0 0 deg");
    scene->RotateTeapot(-3, 1080 + 6);
    EXPECT_EQ(OverlayLine(Frame(0.0).Flipped(), 3), "teapot 359 2, dodecahedron 0 0 deg");
}

// Other keys do nothing: no overlay, the path kept.
TEST_F(MirrorcopyKeys, OtherKeysDoNothing)
{
    const RgbImage start = FrameAt(0.0);
    const std::vector<int> others = KeysNotTaken(kMirrorcopyInput.keys);
    EXPECT_GT(others.size(), 30u);
    for (const int key : others) {
        scene->KeyDown(key);
    }
    EXPECT_FALSE(scene->overlay.Shown());
    EXPECT_EQ(scene->copyPath, TextureCopyDemo::CopyPath::TexImage);
    EXPECT_EQ(CountDifferent(FrameAt(0.0), start, 0), 0);
}

}  // namespace
