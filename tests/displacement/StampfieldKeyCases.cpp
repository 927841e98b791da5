// Stampfield's keys on a real context, natively and on the browser's WebGL
// (its float textures and vertex texture units): the GPU displacement
// drawing the CPU's picture, C flattening the map, the overlay naming the
// technique and hiding without a trace.
#include "tests/displacement/StampfieldKeys.h"

#include "testkit/StampfieldColours.h"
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

// The overlay names the technique in use, the stroke's costs, the frame
// time and the keys, within 520 x 80 of the top-left corner; H hides it,
// C changes nothing in it while it is hidden, and H shows it again.
TEST_F(StampfieldKeys, OverlayNamesTheTechniqueAndHides)
{
    const RgbImage without = FrameAt(0.0);
    scene->KeyDown('C');
    std::vector<std::string> lines = ReadOverlay(FrameAt(0.0));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "1: CPU displacement");
    EXPECT_EQ(lines[1], "stroke: paint in the panel to time one");
    EXPECT_EQ(lines[2], "frame: measuring");
    EXPECT_EQ(lines[3], "1-2 technique, C clear, H hide");

    scene->PaintAt(75, kHeight - 75);
    lines = ReadOverlay(FrameAt(0.0));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].rfind("stroke: displace ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" us + upload "), std::string::npos) << lines[1];

    scene->KeyDown('2');
    for (int n = 0; n < 30; ++n) {
        Frame(0.02);
    }
    lines = ReadOverlay(Frame(0.02).Flipped());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "2: GPU displacement");
    EXPECT_EQ(lines[1].rfind("stroke: upload ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "frame 20.00 ms");
    EXPECT_EQ(lines[3], "1-2 technique, C clear, H hide");
    EXPECT_LE(scene->textOverlay.BandWidth(), 520);
    EXPECT_LE(scene->textOverlay.BandHeight(), 80);

    // A stroke on the GPU times its upload alone.
    scene->PaintAt(75, kHeight - 75);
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
