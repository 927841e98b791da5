#include "tools/parallax-quality/FrameMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool Black(const std::uint8_t* p)
{
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

}  // namespace

FrameComparison CompareFrames(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    FrameComparison result;
    if (a.size() != b.size()) {
        return result;
    }
    double squares = 0.0;
    double absolutes = 0.0;
    long wrong = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3) {
        if (Black(&a[i]) && Black(&b[i])) {
            continue;
        }
        ++result.wallPixels;
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int difference = std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c]));
            squares += static_cast<double>(difference) * difference;
            absolutes += difference;
            worst = std::max(worst, difference);
        }
        wrong += worst > 32 ? 1 : 0;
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

long WallPixels(const std::vector<std::uint8_t>& frame)
{
    long count = 0;
    for (std::size_t i = 0; i + 2 < frame.size(); i += 3) {
        count += Black(&frame[i]) ? 0 : 1;
    }
    return count;
}

double ClippedShare(const std::vector<std::uint8_t>& frame)
{
    long wall = 0;
    long clipped = 0;
    for (std::size_t i = 0; i + 2 < frame.size(); i += 3) {
        if (Black(&frame[i])) {
            continue;
        }
        ++wall;
        clipped += (frame[i] == 255 || frame[i + 1] == 255 || frame[i + 2] == 255) ? 1 : 0;
    }
    return wall > 0 ? static_cast<double>(clipped) / static_cast<double>(wall) : 0.0;
}
