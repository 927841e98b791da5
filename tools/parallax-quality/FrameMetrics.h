// Pixel-by-pixel comparison of two frames of the parallax wall on its black
// background: the background is what the wall is not.
#pragma once

#include "demos/parallax/WallMetrics.h"
#include "testkit/Image.h"

// CompareWallFrames, the measure Brightfold's Q key shows, over two read-back
// frames. Frames of different sizes compare as nothing.
FrameComparison CompareFrames(const RgbImage& a, const RgbImage& b);

// The difference image of two frames of the same size (DifferenceHeat, the
// picture Brightfold's D key shows); an empty image for frames of different sizes.
RgbImage DifferenceOf(const RgbImage& a, const RgbImage& b);

// Pixels of the frame that are not background.
long WallPixels(const RgbImage& frame);

// Share of the wall's pixels with at least one channel at 255.
double ClippedShare(const RgbImage& frame);
