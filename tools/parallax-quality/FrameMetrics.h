// Pixel-by-pixel comparison of two frames of the parallax wall, each r, g, b
// bytes per pixel on a black background: black is what the wall is not.
#pragma once

#include <cstdint>
#include <vector>

struct FrameComparison {
    long wallPixels = 0;      // pixels where either frame shows the wall
    double psnr = 0.0;        // dB over those pixels' channels; infinite when equal
    double mae = 0.0;         // mean absolute difference per channel, in 1/255 steps
    double wrongShare = 0.0;  // share of those pixels off by more than 32/255 in some channel
};

// The wall is where either frame is not black, so a difference of outline
// counts as much as a difference of shading. Both frames must be the same size.
FrameComparison CompareFrames(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

// Pixels of the frame that are not black.
long WallPixels(const std::vector<std::uint8_t>& frame);

// Share of the wall's pixels with at least one channel at 255.
double ClippedShare(const std::vector<std::uint8_t>& frame);
