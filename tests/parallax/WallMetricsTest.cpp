// The measure Q shows and the quality benchmark tabulates, on frames small
// enough to work out by hand: what counts as wall, the whole-wall and the
// shared figures, r, g, b and r, g, b, a frames alike.
#include "demos/parallax/WallMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Four pixels: background in both, wall in both off by 10 in red, wall in
// the first frame only (a difference of outline), wall in both and equal.
const std::vector<std::uint8_t> kA = {0, 0, 0, 100, 50, 50, 30, 30, 30, 200, 0, 0};
const std::vector<std::uint8_t> kB = {0, 0, 0, 110, 50, 50, 0, 0, 0, 200, 0, 0};

std::vector<std::uint8_t> WithAlpha(const std::vector<std::uint8_t>& rgb, std::uint8_t alpha)
{
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], alpha});
    }
    return rgba;
}

TEST(WallMetrics, CountsTheWallOfEitherFrameAndTheSharedWallApart)
{
    const FrameComparison rgb = CompareWallFrames(kA.data(), kB.data(), 2, 2, 3);
    EXPECT_EQ(rgb.wallPixels, 3);
    EXPECT_EQ(rgb.sharedPixels, 2);
    // Whole wall: (10^2 + 3 x 30^2) over 9 channels.
    EXPECT_DOUBLE_EQ(rgb.psnr, 10.0 * std::log10(255.0 * 255.0 / (2800.0 / 9.0)));
    EXPECT_DOUBLE_EQ(rgb.mae, 100.0 / 9.0);
    EXPECT_DOUBLE_EQ(rgb.wrongShare, 0.0);
    // Shared wall: 10^2 over 6 channels.
    EXPECT_DOUBLE_EQ(rgb.sharedPsnr, 10.0 * std::log10(255.0 * 255.0 / (100.0 / 6.0)));

    // The alpha a read-back carries is not looked at.
    const FrameComparison rgba = CompareWallFrames(WithAlpha(kA, 255).data(), WithAlpha(kB, 7).data(), 2, 2, 4);
    EXPECT_EQ(rgba.wallPixels, rgb.wallPixels);
    EXPECT_EQ(rgba.psnr, rgb.psnr);
    EXPECT_EQ(rgba.sharedPsnr, rgb.sharedPsnr);
}

TEST(WallMetrics, EqualFramesAreInfinitelyCloseAndNothingComparesAsNoWall)
{
    const FrameComparison same = CompareWallFrames(kA.data(), kA.data(), 2, 2, 3);
    EXPECT_TRUE(std::isinf(same.psnr));
    EXPECT_TRUE(std::isinf(same.sharedPsnr));

    const std::vector<std::uint8_t> black(12, 0);
    EXPECT_EQ(CompareWallFrames(black.data(), black.data(), 2, 2, 3).wallPixels, 0);
    EXPECT_EQ(CompareWallFrames(nullptr, kB.data(), 2, 2, 3).wallPixels, 0);
    EXPECT_EQ(CompareWallFrames(kA.data(), kB.data(), 0, 2, 3).wallPixels, 0);
    EXPECT_EQ(CompareWallFrames(kA.data(), kB.data(), 2, 2, 2).wallPixels, 0);
}

// A pixel off by more than 32 in some channel is a wrong one.
TEST(WallMetrics, WrongPixelsAreThoseOffByMoreThan32)
{
    const std::vector<std::uint8_t> a = {100, 100, 100, 100, 100, 100};
    const std::vector<std::uint8_t> b = {132, 100, 100, 100, 133, 100};
    EXPECT_DOUBLE_EQ(CompareWallFrames(a.data(), b.data(), 2, 1, 3).wrongShare, 0.5);
}

}  // namespace
