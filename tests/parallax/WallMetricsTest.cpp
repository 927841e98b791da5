// The measure Q shows and the quality benchmark tabulates, on frames small
// enough to work out by hand: what counts as wall, the whole-wall and the
// shared figures, r, g, b and r, g, b, a frames alike; and the difference
// image D shows, whose colours turn at the same threshold.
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

// The difference image's colours by the largest channel difference: black
// for none, blue up to the threshold the wrong share counts (brighter as
// the difference grows), then warm colours (red full), yellow just past it
// to red and on toward magenta.
TEST(WallMetrics, TheDifferenceImageTurnsFromBlueToWarmAtTheWrongThreshold)
{
    EXPECT_EQ(HeatOf(0).r + HeatOf(0).g + HeatOf(0).b, 0);
    int lastBlue = 0;
    for (int d = 1; d <= kWrongDifference; ++d) {
        const HeatColour c = HeatOf(d);
        EXPECT_EQ(c.r, 0) << d;
        EXPECT_EQ(c.g, 0) << d;
        EXPECT_GT(c.b, lastBlue) << d;
        lastBlue = c.b;
    }
    for (int d = kWrongDifference + 1; d <= 255; ++d) {
        EXPECT_EQ(HeatOf(d).r, 255) << d;
    }
    const HeatColour past = HeatOf(kWrongDifference + 1);
    EXPECT_EQ(past.g, 255);
    EXPECT_EQ(past.b, 0);
    EXPECT_EQ(HeatOf(96).g, 0);
    EXPECT_EQ(HeatOf(96).b, 0);
    EXPECT_EQ(HeatOf(255).b, 255);
    EXPECT_EQ(HeatOf(300).b, HeatOf(255).b);
}

// Per pixel, from its largest channel difference, alpha not looked at; out
// as r, g, b or r, g, b, a (opaque).
TEST(WallMetrics, TheDifferenceImageColoursEachPixelByItsLargestChannelDifference)
{
    // Equal, off by 10 in red, off by 30 in the first, wall against none.
    std::vector<std::uint8_t> heat(12, 7);
    ASSERT_TRUE(DifferenceHeat(kA.data(), kB.data(), 2, 2, 3, heat.data(), 3));
    const std::vector<std::uint8_t> expected = {0, 0, 0, HeatOf(10).r, HeatOf(10).g, HeatOf(10).b,
                                                HeatOf(30).r, HeatOf(30).g, HeatOf(30).b, 0, 0, 0};
    EXPECT_EQ(heat, expected);

    std::vector<std::uint8_t> rgba(16, 7);
    ASSERT_TRUE(DifferenceHeat(WithAlpha(kA, 0).data(), WithAlpha(kB, 200).data(), 2, 2, 4, rgba.data(), 4));
    EXPECT_EQ(rgba, WithAlpha(expected, 255));

    EXPECT_FALSE(DifferenceHeat(kA.data(), kB.data(), 2, 2, 3, nullptr, 3));
    EXPECT_FALSE(DifferenceHeat(kA.data(), kB.data(), 2, 2, 3, heat.data(), 2));
    EXPECT_FALSE(DifferenceHeat(kA.data(), kB.data(), 0, 2, 3, heat.data(), 3));
}

}  // namespace
