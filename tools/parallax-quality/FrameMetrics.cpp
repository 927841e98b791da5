/*
 * Checks that two frames match in size, then hands their raw bytes, 3 per pixel, to the shared
 * wall metrics; the other figures count pixels of a single frame.
 */
#include "tools/parallax-quality/FrameMetrics.h"

#include "testkit/BrightfoldColours.h"

#include <cstdint>
#include <utility>
#include <vector>

FrameComparison CompareFrames(const RgbImage& a, const RgbImage& b)
{
    // The metric takes one width and height for both buffers, so unequal frames must stop here.
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return FrameComparison();
    }
    return CompareWallFrames(a.Bytes().data(), b.Bytes().data(), a.Width(), a.Height(), 3);
}

RgbImage DifferenceOf(const RgbImage& a, const RgbImage& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return RgbImage();
    }
    std::vector<std::uint8_t> heat(a.Bytes().size());
    DifferenceHeat(a.Bytes().data(), b.Bytes().data(), a.Width(), a.Height(), 3, heat.data(), 3);
    return RgbImage(a.Width(), a.Height(), std::move(heat));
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
    // A frame without wall gives 0 instead of dividing by zero; 50 clipped of 2000 wall pixels
    // give 0.025.
    return wall > 0 ? static_cast<double>(clipped) / static_cast<double>(wall) : 0.0;
}
