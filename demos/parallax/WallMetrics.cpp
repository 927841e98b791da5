/*
 * Measures two frames against each other and paints where they differ, both pixel by pixel.
 * CompareWallFrames sums the channel differences in one pass over the frames and turns the sums
 * into figures only at the end, while DifferenceHeat sends each pixel's worst difference through
 * HeatOf. Both judge a pixel by WorstDifference against kWrongDifference, so the pixels counted as
 * wrong are the ones painted from yellow onward. Nothing is kept between calls.
 */
#include "demos/parallax/WallMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The PSNR of squared differences in 1/255 steps summed over `channels`
// channels; infinite when none differs.
double Psnr(double squares, double channels)
{
    const double meanSquare = squares / channels;
    // Equal pictures have a mean of 0, which must not reach the division. Every channel off by 1
    // gives about 48.13 dB, every channel off by 255 gives 0 dB.
    return meanSquare > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / meanSquare) : std::numeric_limits<double>::infinity();
}

// The largest of the three channels' differences.
int WorstDifference(const std::uint8_t* p, const std::uint8_t* q)
{
    int worst = 0;
    for (int channel = 0; channel < 3; ++channel) {
        worst = std::max(worst, std::abs(p[channel] - q[channel]));
    }
    return worst;
}

}  // namespace

FrameComparison CompareWallFrames(const std::uint8_t* a, const std::uint8_t* b, int width, int height,
                                  int bytesPerPixel)
{
    FrameComparison result;
    if (a == nullptr || b == nullptr || width <= 0 || height <= 0 || bytesPerPixel < 3) {
        return result;
    }
    const long pixels = static_cast<long>(width) * height;
    double squares = 0.0;
    double sharedSquares = 0.0;
    double absolutes = 0.0;
    long wrong = 0;
    for (long n = 0; n < pixels; ++n) {
        const std::uint8_t* p = a + n * bytesPerPixel;
        const std::uint8_t* q = b + n * bytesPerPixel;
        // The background is never cleared to anything but black.
        const bool inA = (p[0] | p[1] | p[2]) != 0;
        const bool inB = (q[0] | q[1] | q[2]) != 0;
        // Background in both frames stays out of the sums and the divisor; counted, a wide black
        // border would raise the PSNR and shrink the wrong share.
        if (!inA && !inB) {
            continue;
        }
        ++result.wallPixels;
        double pixelSquares = 0.0;
        for (int channel = 0; channel < 3; ++channel) {
            const int difference = std::abs(p[channel] - q[channel]);
            pixelSquares += static_cast<double>(difference) * difference;
            absolutes += difference;
        }
        squares += pixelSquares;
        if (inA && inB) {
            ++result.sharedPixels;
            sharedSquares += pixelSquares;
        }
        wrong += WorstDifference(p, q) > kWrongDifference ? 1 : 0;
    }
    // With no wall the divisors below would be 0, so the zeros of a fresh result stand.
    if (result.wallPixels == 0) {
        return result;
    }
    const double channels = 3.0 * static_cast<double>(result.wallPixels);
    result.psnr = Psnr(squares, channels);
    result.mae = absolutes / channels;
    // Two outlines that never overlap leave no shared pixel; without this test Psnr would get 0/0,
    // fail its comparison and report infinity, as if the frames were equal.
    result.sharedPsnr = result.sharedPixels > 0 ? Psnr(sharedSquares, 3.0 * static_cast<double>(result.sharedPixels)) : 0.0;
    result.wrongShare = static_cast<double>(wrong) / static_cast<double>(result.wallPixels);
    return result;
}

HeatColour HeatOf(int difference)
{
    const int d = std::clamp(difference, 0, 255);
    if (d == 0) {
        return HeatColour{0, 0, 0};
    }
    if (d <= kWrongDifference) {
        // 48 at 1, 160 at the threshold.
        return HeatColour{0, 0, static_cast<std::uint8_t>(48 + (d - 1) * 112 / (kWrongDifference - 1))};
    }
    constexpr int kRedAt = 96;
    if (d <= kRedAt) {
        // Green falls from 255 at 33 to 0 at 96: a difference of 64 is 31 past, 31 * 255 / 63 is
        // 125, so green is 130, an orange.
        const int past = d - (kWrongDifference + 1);
        return HeatColour{255, static_cast<std::uint8_t>(255 - past * 255 / (kRedAt - kWrongDifference - 1)), 0};
    }
    // Multiplied before the integer division, which would otherwise give 0 up to 254; blue runs
    // from 1 at 97 to 255 at 255.
    return HeatColour{255, 0, static_cast<std::uint8_t>((d - kRedAt) * 255 / (255 - kRedAt))};
}

bool DifferenceHeat(const std::uint8_t* a, const std::uint8_t* b, int width, int height, int bytesPerPixel,
                    std::uint8_t* heat, int heatBytesPerPixel)
{
    if (a == nullptr || b == nullptr || heat == nullptr || width <= 0 || height <= 0 || bytesPerPixel < 3 ||
        heatBytesPerPixel < 3) {
        return false;
    }
    const long pixels = static_cast<long>(width) * height;
    for (long n = 0; n < pixels; ++n) {
        const HeatColour c = HeatOf(WorstDifference(a + n * bytesPerPixel, b + n * bytesPerPixel));
        std::uint8_t* out = heat + n * heatBytesPerPixel;
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        // A fourth byte becomes an opaque alpha; with 3 bytes a pixel the loop does not run.
        for (int extra = 3; extra < heatBytesPerPixel; ++extra) {
            out[extra] = 255;
        }
    }
    return true;
}
