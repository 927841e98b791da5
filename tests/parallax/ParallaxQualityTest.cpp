// Brightfold's shading against the converged reference made from the same
// fragment shader, measured as the quality benchmark measures it, on the
// program's own wall at the program's window size: the aims at positions the
// benchmark's own table does not show, and a sweep along the most grazing drags,
// where a cliff would show.
#include "tests/parallax/ParallaxSceneFixture.h"  // CaseName, WriteWallFiles
#include "tools/parallax-quality/FrameMetrics.h"
#include "tools/parallax-quality/QualityRun.h"

#include "demos/Programs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <string>
#include <vector>

namespace {

constexpr const ProgramInfo& kBrightfold = *FindProgram("Brightfold");

std::string DragText(const Placement& p)
{
    return "camera " + std::to_string(p.cameraDx) + ", " + std::to_string(p.cameraDy) + ", light " +
           std::to_string(p.lightDx) + ", " + std::to_string(p.lightDy);
}

class BrightfoldQuality : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.Open(kBrightfold.width, kBrightfold.height));
        WriteWallFiles(data);
        std::string failure;
        ASSERT_TRUE(MakeReferenceFolder(reference, data.Path(), std::string(), kReferenceDensity, failure)) << failure;
    }

    // Ours against the reference at every placement, in order.
    std::vector<FrameComparison> Measure(const std::vector<Placement>& placements)
    {
        std::vector<RgbImage> ours, exact;
        std::string failure;
        EXPECT_TRUE(RenderFrames(gl, data.Path(), placements, 1, ours, failure)) << failure;
        EXPECT_TRUE(RenderFrames(gl, reference.Path(), placements, 1, exact, failure)) << failure;
        std::vector<FrameComparison> result;
        for (std::size_t i = 0; i < ours.size() && i < exact.size(); ++i) {
            result.push_back(CompareFrames(ours[i], exact[i]));
        }
        EXPECT_EQ(result.size(), placements.size());
        return result;
    }

    SceneWindow<ParallaxDemo> gl;
    TempFolder data{"velkor-quality"};
    TempFolder reference{"velkor-quality-reference"};
};

struct Aim {
    const char* name;
    Placement placement;
    double minPsnr;
    double maxWrong;  // share of the wall's pixels off by more than 32/255
};

void PrintTo(const Aim& aim, std::ostream* os)
{
    *os << aim.name;
}

class BrightfoldQualityAim : public BrightfoldQuality, public ::testing::WithParamInterface<Aim> {};

// Each kind of light a user reaches with the right button, at cameras of the
// table's kinds but not its positions; the fourth lights the wall from
// 4 degrees up, across the courses, where the shadow takes more fetches. The
// shaders before these met none of the aims: light leaked along the joints
// under a diagonal or low light, and the march's fixed step cap fell apart
// past 249 pixels. The last four, the light below the wall's centre, were at
// 28.5 - 29.8 dB, the error along the bricks' outlines, before the march's first step of
// a turn landed on the level surface and a steep light's shadow stopped
// adding the share of an edge.
TEST_P(BrightfoldQualityAim, MeetsItsAim)
{
    const Aim& aim = GetParam();
    const std::vector<FrameComparison> measured = Measure({aim.placement});
    ASSERT_EQ(measured.size(), 1u);
    const FrameComparison& q = measured[0];
    EXPECT_GT(q.wallPixels, 5000) << "the wall is not on the screen";
    EXPECT_GE(q.psnr, aim.minPsnr) << DragText(aim.placement);
    EXPECT_LE(q.wrongShare, aim.maxWrong) << DragText(aim.placement);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, BrightfoldQualityAim,
    ::testing::Values(Aim{"DiagonalLightObliqueCamera", Placement{-45, -60, -250, 100}, 30.0, 0.03},
                      Aim{"LowLightFromTheOtherSideSidewaysCamera", Placement{-200, 0, -1000, 0}, 30.0, 0.03},
                      Aim{"LightOverTheWall258PixelsUp", Placement{0, -258, -500, 0}, 30.0, 0.03},
                      Aim{"LightLowAcrossTheCourses", Placement{-150, -150, 0, 800}, 30.0, 0.03},
                      Aim{"StartLight266PixelsSideways", Placement{266, 0, 0, 0}, 27.0, 1.0},
                      // The light below the wall's centre, the camera steeply
                      // below: the bricks' lower walls, lit, meet the far
                      // edges of the faces below them, which the ray just
                      // clears or just meets, and the foot of each wall lies
                      // on the edge of the shadow of the face in front.
                      Aim{"LightBelowCameraSteeplyBelow", Placement{0, 225, -500, -200}, 30.0, 0.03},
                      Aim{"LightJustBelowCameraBelow", Placement{0, 180, -500, -100}, 30.0, 0.03},
                      Aim{"LightBelowAndRightCameraSteeplyBelow", Placement{0, 225, -400, -200}, 30.0, 0.03},
                      Aim{"LightBelowCameraObliquelyBelow", Placement{-60, 220, -500, -200}, 30.0, 0.03}),
    CaseName());

// The light over the wall, the camera tipped from 249 pixels to 266 one
// pixel at a time, where the fixed step cap made a cliff (28.5 dB at 249
// pixels, 20.2 dB at 262): no step of more than 2 dB between neighbours,
// and the aims all the way (30 dB and 3 % up to 262 pixels, 27 dB beyond).
TEST_F(BrightfoldQuality, NoCliffTowardEdgeOn)
{
    const std::vector<Placement> sweep = SweepPlacements(Placement{0, 249, -500, 0}, 0, 266, true, 1);
    ASSERT_EQ(sweep.size(), 18u);
    const std::vector<FrameComparison> measured = Measure(sweep);
    ASSERT_EQ(measured.size(), sweep.size());
    std::vector<double> psnr;
    for (std::size_t i = 0; i < sweep.size(); ++i) {
        const FrameComparison& q = measured[i];
        psnr.push_back(q.psnr);
        const bool steep = sweep[i].cameraDy > 262;
        EXPECT_GE(q.psnr, steep ? 27.0 : 30.0) << DragText(sweep[i]);
        if (!steep) {
            EXPECT_LE(q.wrongShare, 0.03) << DragText(sweep[i]);
        }
    }
    const LargestStep largest = FindLargestStep(psnr);
    EXPECT_LE(largest.size, 2.0) << "between " << DragText(sweep[largest.at]) << " and " << DragText(sweep[largest.at + 1]);
}

// Supersampling averages samples spread evenly over each pixel. Face-on, the
// unit square's left edge lies at x = 254.48 of the 1024-pixel-wide window
// (0.2778 / tan(22.5 deg) of the half-width from the centre), so with 2 x 2
// samples pixel 254 has one column of its samples on the wall (at 254.75)
// and one off it (at 254.25): half its neighbour's colour. The right edge, at
// 769.52, mirrors it.
TEST_F(BrightfoldQuality, SupersamplingAveragesOverEachPixel)
{
    WriteSceneFiles(data, [](float, float) { return Solid(200, 160, 120); }, FlatTop);
    QualityScene scene(gl);
    std::string failure;
    ASSERT_TRUE(scene.Start(data.Path(), failure)) << failure;
    scene.Place(Placement{});
    const RgbImage one = scene.Frame();
    const RgbImage four = scene.Supersampled(2);
    const int row = kBrightfold.height / 2;
    EXPECT_TRUE(Near(four.Pixel(512, row), one.Pixel(512, row), 1)) << "the middle of the wall changed";
    for (const int x : {253, 770}) {
        EXPECT_TRUE(IsBackground(four.Pixel(x, row))) << "pixel " << x << " is wholly off the wall";
    }
    for (const auto& edge : {std::pair<int, int>{254, 256}, std::pair<int, int>{769, 767}}) {
        const Rgb half = four.Pixel(edge.first, row);
        const Rgb inside = four.Pixel(edge.second, row);
        EXPECT_NEAR(half.r * 2, inside.r, 4) << "pixel " << edge.first << " is half on the wall";
        EXPECT_NEAR(half.g * 2, inside.g, 4) << "pixel " << edge.first << " is half on the wall";
    }
    // The frame the scene is left with is the ordinary one again.
    const RgbImage after = scene.Frame();
    EXPECT_EQ(after.Bytes(), one.Bytes());
}

}  // namespace
