// Stampfield's keys on a real context, natively and on the browser's WebGL
// (its float textures and vertex texture units): the GPU displacement
// drawing the CPU's picture, C flattening the map, the overlay naming the
// technique and hiding without a trace.
#include "tests/displacement/StampfieldKeys.h"

#include "testkit/StampfieldColours.h"
#include "demos/displacement/StampfieldInput.h"
#include "tests/support/HelpPageCheck.h"
#include "tests/support/OtherKeys.h"
#include "tests/support/OverlayReader.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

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

// Whether the renderer draws a frame alike every time: llvmpipe does, the
// browser's SwiftShader does not (Renders).
#ifdef __EMSCRIPTEN__
constexpr bool kFramesRepeat = false;
#else
constexpr bool kFramesRepeat = true;
#endif

// Several renders of one picture, and for each pixel whether any of them
// showed it black and whether any showed it not. SwiftShader, the browser's
// renderer here, does not draw a frame twice alike: where a grid line lies
// on the filled cells it shows now the line and now the cell, a different
// set of pixels each time (up to 6,000 of them flicker over six renders);
// llvmpipe draws every render alike.
struct Renders {
    static constexpr int kRenders = 6;

    RgbImage first;
    std::vector<bool> everBlack;
    std::vector<bool> everLit;
    int flickering = 0;  // pixels seen both ways
};

Renders RendersAt(SceneWindow<DisplacementDemo>& gl, double clock)
{
    Renders r;
    r.first = gl.FrameAt(clock);
    const std::size_t pixels = static_cast<std::size_t>(r.first.Width()) * static_cast<std::size_t>(r.first.Height());
    r.everBlack.assign(pixels, false);
    r.everLit.assign(pixels, false);
    for (int n = 0; n < Renders::kRenders; ++n) {
        const RgbImage frame = n == 0 ? r.first : gl.FrameAt(clock);
        const GridDifference again = Compare(frame, r.first);
        EXPECT_EQ(again.fillMore + again.fillOneStep, 0) << "the fill's colours are always the same";
        if (kFramesRepeat) {
            EXPECT_EQ(again.blackOrNot, 0) << "llvmpipe draws every frame alike";
        }
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.Width()) +
                                       static_cast<std::size_t>(x);
                (Brightness(frame.Pixel(x, y)) == 0 ? r.everBlack : r.everLit)[at] = true;
            }
        }
    }
    for (std::size_t at = 0; at < pixels; ++at) {
        r.flickering += r.everBlack[at] && r.everLit[at] ? 1 : 0;
    }
    return r;
}

// Pixels that every render of a shows black and no render of b does, or
// the other way round: where two pictures differ whatever the flicker.
int AlwaysBlackOrNot(const Renders& a, const Renders& b)
{
    int count = 0;
    for (std::size_t at = 0; at < a.everBlack.size(); ++at) {
        const bool aBlack = a.everBlack[at] && !a.everLit[at];
        const bool aLit = a.everLit[at] && !a.everBlack[at];
        const bool bBlack = b.everBlack[at] && !b.everLit[at];
        const bool bLit = b.everLit[at] && !b.everBlack[at];
        count += (aBlack && bLit) || (aLit && bBlack) ? 1 : 0;
    }
    return count;
}

// The same picture of the grid: the fill's colours the same but for a rare
// pixel one step apart in one channel (where the GPU's interpolation rounds
// otherwise), and the grid's lines and outline where they are, but where
// the renderer's flicker moves them. A flickering pixel may still look
// steady, and otherwise, over the renders of each: SwiftShader's flicker
// comes in spells, and 2,200 comparisons of a picture with itself or of the
// GPU's grid with the CPU's found up to 11 such pixels among 5,800 that
// flickered (1 in 500); a grid drawn elsewhere, its heights 0.4% off, keeps
// 700 and more apart. The bound allows 1 in 100. On llvmpipe, which has no
// flicker, every pixel but at most `oneStep` is the same to the step.
void ExpectSameGrid(const char* what, const Renders& a, const Renders& b, int oneStep = 8)
{
    const GridDifference d = Compare(a.first, b.first);
    EXPECT_EQ(d.fillMore, 0) << what;
    EXPECT_LE(d.fillOneStep, 8) << what;
    EXPECT_LE(AlwaysBlackOrNot(a, b), 8 + (a.flickering + b.flickering) / 100)
        << what << ", pixels flickering over " << Renders::kRenders << " renders: " << a.flickering << " and "
        << b.flickering;
    if (kFramesRepeat) {
        EXPECT_EQ(CountDifferent(a.first, b.first, 1), 0) << what;
        EXPECT_LE(CountDifferent(a.first, b.first, 0), oneStep) << what;
    }
}

// The GPU's grid is the CPU's: the same picture at several turns, after
// strokes made with either technique. Natively and in the browser the
// context offers float textures and vertex texture units, so the GPU
// technique is taken.
TEST_F(StampfieldKeys, GpuDisplacementDrawsTheCpuPicture)
{
    for (const double clock : {0.0, 3.3, 9.1}) {
        SCOPED_TRACE("clock " + std::to_string(clock));
        const Renders flat = RendersAt(*this, clock);
        PressHidden('2');
        ASSERT_EQ(scene->technique, DisplacementDemo::Technique::Gpu) << scene->textOverlay.Line(3);
        ExpectSameGrid("flat", RendersAt(*this, clock), flat);

        // Painted while on the GPU, then drawn by the CPU again, and back.
        Paint(static_cast<int>(clock));
        const Renders gpu = RendersAt(*this, clock);
        PressHidden('1');
        const Renders cpu = RendersAt(*this, clock);
        EXPECT_GT(cpu.first.Count(IsGridRed), 500);
        ExpectSameGrid("painted", gpu, cpu);
        Paint(5);
        const Renders cpuAgain = RendersAt(*this, clock);
        PressHidden('2');
        ExpectSameGrid("painted again", RendersAt(*this, clock), cpuAgain);
        PressHidden('1');
    }
}

// C flattens the map with either technique: heights, both textures and the
// grid, so the frame is the start's again.
TEST_F(StampfieldKeys, ClearFlattensTheMap)
{
    const Renders start = RendersAt(*this, 1.0);
    for (const int technique : {'1', '2'}) {
        SCOPED_TRACE(std::string("technique ") + static_cast<char>(technique));
        PressHidden(technique);
        Paint();
        ASSERT_GT(FrameAt(1.0).Count(IsGridRed), 500);
        PressHidden('C');
        const Renders cleared = RendersAt(*this, 1.0);
        ExpectSameGrid("cleared", cleared, start, 0);
        EXPECT_EQ(cleared.first.Count(IsGridRed), 0);
        EXPECT_EQ(BrightestInPanel(cleared.first), 0);
        for (int n = 0; n < 64 * 64; ++n) {
            ASSERT_EQ(scene->heightMap.heights[n], 0.0f) << n;
        }
        for (int k = 0; k < scene->grid->vertexCount; ++k) {
            ASSERT_EQ(scene->grid->positions[k].y, 0.0f) << k;
            ASSERT_EQ(scene->grid->colours[4 * k + 2], 255) << k;
        }
    }
}

// The overlay names the technique in use, the strokes' costs, the frame
// time, the grid's turn and the keys, within 520 x 100 of the top-left
// corner; H hides it, C changes nothing in it while it is hidden, and H
// shows it again. The strokes' figure is a mean over half a second, like
// the frame time's, and a technique never shows the other's figure.
TEST_F(StampfieldKeys, OverlayNamesTheTechniqueAndHides)
{
    const RgbImage without = FrameAt(0.0);
    scene->KeyDown('C');
    std::vector<std::string> lines = ReadOverlay(FrameAt(0.0));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "1: CPU displacement");
    EXPECT_EQ(lines[1], "stroke: paint in the panel to time one");
    EXPECT_EQ(lines[2], "frame: measuring");
    EXPECT_EQ(lines[3], "turn 0.0 deg");
    EXPECT_EQ(lines[4], "1-2 technique, C clear, P pause, F1 help");

    // Strokes within half a second: their figure comes when it closes.
    const auto paint = [this]() {
        for (int n = 0; n < 5; ++n) {
            scene->PaintAt(70 + n, kHeight - 75);
        }
    };
    paint();
    EXPECT_EQ(OverlayLine(Frame(0.02).Flipped(), 1), "stroke: paint in the panel to time one");
    for (int n = 0; n < 30; ++n) {
        Frame(0.02);
    }
    lines = ReadOverlay(Frame(0.02).Flipped());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].rfind("stroke CPU: displace ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" + upload "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("frame ", 0), 0u) << lines[2];
    // 32 frames of 20 ms: 0.64 s of turning at 25 degrees a second.
    EXPECT_EQ(lines[3], "turn 16.0 deg");

    // The GPU technique: none of the CPU's figure, then its own.
    scene->KeyDown('2');
    lines = ReadOverlay(Frame(0.02).Flipped());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "2: GPU displacement");
    EXPECT_EQ(lines[1], "stroke: paint in the panel to time one");
    paint();
    for (int n = 0; n < 30; ++n) {
        Frame(0.02);
    }
    lines = ReadOverlay(Frame(0.02).Flipped());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].rfind("stroke CPU: upload ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" us, GPU displaces"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "frame 20.00 ms");
    EXPECT_EQ(lines[4], "1-2 technique, C clear, P pause, F1 help");
    EXPECT_LE(scene->textOverlay.BandWidth(), 520);
    EXPECT_LE(scene->textOverlay.BandHeight(), 100);

    // And back on the CPU, the GPU's figure is gone too.
    scene->KeyDown('1');
    EXPECT_EQ(OverlayLine(Frame(0.02).Flipped(), 1), "stroke: paint in the panel to time one");
    scene->KeyDown('2');

    scene->KeyDown('H');
    scene->KeyDown('C');
    EXPECT_TRUE(NoOverlay(FrameAt(0.0), without));
    scene->KeyDown('H');
    EXPECT_EQ(OverlayLine(FrameAt(0.0), 0), "2: GPU displacement");
}

// F1 and ? show every key with its name within a third of the window, in
// place of the lines, and again go back to them.
TEST_F(StampfieldKeys, HelpListsEveryKeyWithinAThirdOfTheWindow)
{
    const Renders without = RendersAt(*this, 0.0);
    const HelpLayout layout = LayOutHelp(kStampfieldInput.keys, kWidth, kHeight);
    for (const int key : {keycode::kSlash, keycode::kF1}) {
        SCOPED_TRACE(key);
        scene->KeyDown(key);
        ASSERT_TRUE(scene->textOverlay.HelpShown());
        EXPECT_EQ(HelpPageProblems(FrameAt(0.0), without.first, kStampfieldInput.keys, layout, without.flickering), "");
        scene->KeyDown(key);
        EXPECT_EQ(OverlayLine(FrameAt(0.0), 0), "1: CPU displacement");
    }
    scene->KeyDown(keycode::kF1);
    scene->KeyDown('H');
    ExpectSameGrid("hidden, the page leaves no trace", RendersAt(*this, 0.0), without, 0);
}

// Keys the program does not take do nothing: no overlay, the technique and
// the picture as they were.
TEST_F(StampfieldKeys, OtherKeysDoNothing)
{
    Paint();
    const Renders start = RendersAt(*this, 0.5);
    const std::vector<int> others = KeysNotTaken(kStampfieldInput.keys);
    EXPECT_GT(others.size(), 30u);
    for (const int key : others) {
        scene->KeyDown(key);
    }
    EXPECT_FALSE(scene->textOverlay.Shown());
    EXPECT_EQ(scene->technique, DisplacementDemo::Technique::Cpu);
    ExpectSameGrid("after the other keys", RendersAt(*this, 0.5), start);
}

// P stops the grid's turn, however long the frames go on, and P again goes
// on from there without a jump; Home turns the grid back to the start. The
// overlay shows the turn and whether it is held.
TEST_F(StampfieldKeys, PauseHoldsTheTurnAndHomeGoesBackToTheStart)
{
    const Renders start = RendersAt(*this, 0.0);
    const Renders atOne = RendersAt(*this, 1.0);
    const Renders later = RendersAt(*this, 1.05);
    ASSERT_GT(AlwaysBlackOrNot(atOne, later), 1000) << "the grid turns in 50 ms";

    FrameAt(1.0);
    scene->KeyDown('P');
    EXPECT_EQ(OverlayLine(Frame(0.0).Flipped(), 3), "turn 25.0 deg, paused");
    scene->KeyDown('H');
    for (int n = 0; n < 10; ++n) {
        Frame(0.13);
    }
    // Renders at the scene's own clock, as it stands: the picture the frames show.
    ExpectSameGrid("1.3 s paused", RendersAt(*this, scene->clock), atOne);
    scene->KeyDown('P');
    Frame(0.05);
    ExpectSameGrid("50 ms on from where it stopped", RendersAt(*this, scene->clock), later);

    // Painting goes on while the turn is held.
    scene->KeyDown('P');
    Paint();
    EXPECT_GT(Frame(0.3).Flipped().Count(IsGridRed), 100);
    scene->KeyDown('C');
    scene->KeyDown(keycode::kHome);
    Frame(0.4);
    ExpectSameGrid("back to the start, and held there", RendersAt(*this, scene->clock), start, 0);
    scene->KeyDown('H');
    EXPECT_EQ(OverlayLine(Frame(0.0).Flipped(), 3), "turn 0.0 deg, paused");
}

}  // namespace
