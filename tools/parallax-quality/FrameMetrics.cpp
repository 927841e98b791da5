#include "tools/parallax-quality/FrameMetrics.h"

#include "tests/support/BrightfoldColours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

FrameComparison CompareFrames(const RgbImage& a, const RgbImage& b)
{
    FrameComparison result;
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return result;
    }
    double squares = 0.0;
    double absolutes = 0.0;
    long wrong = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Rgb p = a.Pixel(x, y);
            const Rgb q = b.Pixel(x, y);
            if (IsBackground(p) && IsBackground(q)) {
                continue;
            }
            ++result.wallPixels;
            int worst = 0;
            for (const int difference : {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) {
                squares += static_cast<double>(difference) * difference;
                absolutes += difference;
                worst = std::max(worst, difference);
            }
            wrong += worst > 32 ? 1 : 0;
        }
    }
    if (result.wallPixels == 0) {
        return result;
    }
    const double channels = 3.0 * static_cast<double>(result.wallPixels);
    const double meanSquare = squares / channels;
    result.psnr = meanSquare > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / meanSquare)
                                   : std::numeric_limits<double>::infinity();
    result.mae = absolutes / channels;
    result.wrongShare = static_cast<double>(wrong) / static_cast<double>(result.wallPixels);
    return result;
}

long WallPixels(const RgbImage& frame)
{
    return frame.Count([](const Rgb& c) { return !IsBackground(c); });
}

double ClippedShare(const RgbImage& frame)
{
    const long wall = WallPixels(frame);
    const long clipped =
        frame.Count([](const Rgb& c) { return !IsBackground(c) && (c.r == 255 || c.g == 255 || c.b == 255); });
    return wall > 0 ? static_cast<double>(clipped) / static_cast<double>(wall) : 0.0;
}
