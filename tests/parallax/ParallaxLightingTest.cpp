// How the scene's light reads: highlights roll off instead of clipping
// wherever the light is, and the depth the shader gives the relief is the
// one the generator built the normals for.
#include "tests/parallax/ParallaxSceneFixture.h"

#include "demos/parallax/Relief.h"
#include "tools/assetgen/BrickWall.h"
#include "tools/parallax-quality/FrameMetrics.h"

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Drag {
    int dx, dy;
};

void PrintTo(const Drag& d, std::ostream* os)
{
    *os << "drag " << d.dx << ", " << d.dy;
}

class BrightfoldLightOverTheWall : public BrightfoldScene, public ::testing::WithParamInterface<Drag> {};

// The light dragged 500 pixels left stands straight over the wall, where
// the faces take it head-on: at most 1 % of the generated wall's pixels may
// clip a channel, from any side.
TEST_P(BrightfoldLightOverTheWall, AtMostOnePercentOfTheWallClips)
{
    WriteWallFiles(folder);
    ASSERT_TRUE(Start());
    scene->RotateCamera(GetParam().dx, GetParam().dy);
    scene->MoveLight(-500, 0);
    const RgbImage frame = Frame();
    ASSERT_GT(WallPixels(frame), 10000);
    EXPECT_LE(ClippedShare(frame), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cameras, BrightfoldLightOverTheWall,
                         ::testing::Values(Drag{0, 0}, Drag{0, 135}, Drag{0, 225}, Drag{-60, 220}, Drag{210, 150}));

class BrightfoldWhiteWall : public BrightfoldScene, public ::testing::WithParamInterface<Drag> {};

// The worst case for clipping: a white, flat wall seen face-on, where the
// highlight is strongest. Wherever the light goes, no channel reaches 255;
// lit head-on the wall is still nearly white, not dimmed.
TEST_P(BrightfoldWhiteWall, NoChannelReachesFullScale)
{
    WriteSceneFiles(folder, [](float, float) { return Solid(255, 255, 255); }, FlatTop);
    ASSERT_TRUE(Start());
    scene->MoveLight(GetParam().dx, GetParam().dy);
    const RgbImage frame = Frame();
    ASSERT_GT(WallPixels(frame), 60000);
    EXPECT_EQ(ClippedShare(frame), 0.0);
    if (GetParam().dx == -500 && GetParam().dy == 0) {
        const Rgb centre = frame.Pixel(Width / 2, Height / 2);
        EXPECT_GT(std::min({centre.r, centre.g, centre.b}), 235) << centre.r << ", " << centre.g << ", " << centre.b;
    }
}

INSTANTIATE_TEST_SUITE_P(Lights, BrightfoldWhiteWall,
                         ::testing::Values(Drag{0, 0}, Drag{-500, 0}, Drag{-500, 30}, Drag{-470, -40},
                                           Drag{-1000, 0}, Drag{-500, 500}));

// One relief depth: the shader offsets by the depth, in texels of the
// images, that the generator built the normals for.
TEST(BrightfoldReliefDepth, ShaderUsesTheGeneratorsDepth)
{
    const std::string source = SourceShader(ParallaxFragmentShaderFile);
    const auto constant = [&source](const char* name) {
        std::smatch match;
        const std::regex pattern(std::string("const float ") + name + " = ([0-9.]+);");
        EXPECT_TRUE(std::regex_search(source, match, pattern)) << name << " is not a constant of the shader";
        return match.empty() ? -1.0 : std::stod(match[1].str());
    };
    EXPECT_EQ(constant("ReliefDepth"), static_cast<double>(kReliefDepth));
    EXPECT_EQ(constant("ReliefDepth"), static_cast<double>(kStartDepthTexels)) << "the [ ] keys' start";
    EXPECT_EQ(constant("TextureSize"), static_cast<double>(kWallSize));
}

}  // namespace
