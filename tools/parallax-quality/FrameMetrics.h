// Pixel-by-pixel comparison of two frames of the parallax wall on its black
// background: the background is what the wall is not.
#pragma once

#include "tests/support/Image.h"

struct FrameComparison {
    long wallPixels = 0;      // pixels where either frame shows the wall
    double psnr = 0.0;        // dB over those pixels' channels; infinite when equal
    double mae = 0.0;         // mean absolute difference per channel, in 1/255 steps
    double wrongShare = 0.0;  // share of those pixels off by more than 32/255 in some channel
};

// The wall is where either frame is not background, so a difference of
// outline counts as much as a difference of shading. Frames of different
// sizes compare as nothing.
FrameComparison CompareFrames(const RgbImage& a, const RgbImage& b);

// Pixels of the frame that are not background.
long WallPixels(const RgbImage& frame);

// Share of the wall's pixels with at least one channel at 255.
double ClippedShare(const RgbImage& frame);
