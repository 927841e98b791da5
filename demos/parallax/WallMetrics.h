// How far one picture of the parallax wall is from another, pixel by pixel
// over the wall on its black background: the measure Brightfold's Q key
// shows and the quality benchmark tabulates.
#pragma once

#include <cstdint>

struct FrameComparison {
    long wallPixels = 0;      // pixels where either frame shows the wall
    double psnr = 0.0;        // dB over those pixels' channels; infinite when equal
    double mae = 0.0;         // mean absolute difference per channel, in 1/255 steps
    double wrongShare = 0.0;  // share of those pixels off by more than 32/255 in some channel
    // The same PSNR over the pixels where both frames show the wall: the
    // shading alone, without the difference of outline.
    long sharedPixels = 0;
    double sharedPsnr = 0.0;
};

// Two frames of width x height pixels, bytesPerPixel bytes each (3 for
// r, g, b, 4 with an alpha that is not looked at), rows in the same order.
// The wall is where either frame is not black, so a difference of outline
// counts as much as a difference of shading. Nothing to compare (no wall,
// no pixels, fewer than 3 bytes a pixel) gives 0 wall pixels.
FrameComparison CompareWallFrames(const std::uint8_t* a, const std::uint8_t* b, int width, int height,
                                  int bytesPerPixel);
