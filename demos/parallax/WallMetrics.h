// How far one picture of the parallax wall is from another, pixel by pixel
// over the wall on its black background: the measure Brightfold's Q key
// shows and the quality benchmark tabulates.
#pragma once

#include <cstdint>

// A pixel off by more than this in some channel, in 1/255 steps, is wrong:
// the share the quality benchmark counts, and where the difference image's
// colours turn from blue to yellow.
constexpr int kWrongDifference = 32;

struct FrameComparison {
    long wallPixels = 0;      // pixels where either frame shows the wall
    double psnr = 0.0;        // dB over those pixels' channels; infinite when equal
    double mae = 0.0;         // mean absolute difference per channel, in 1/255 steps
    double wrongShare = 0.0;  // share of those pixels off by more than kWrongDifference in some channel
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

// The colour the difference image gives a pixel whose largest channel
// difference is `difference` (0 to 255): black where the two frames agree,
// blue from dark to mid up to kWrongDifference, where the wrong pixels
// begin; yellow just past it, through orange to red at 96, toward magenta at
// 255. The jump from blue to yellow is the threshold, so the wrong pixels
// stand out from those merely off by a little.
struct HeatColour {
    std::uint8_t r, g, b;
};
HeatColour HeatOf(int difference);

// The difference image of two frames as CompareWallFrames takes them: for
// every pixel HeatOf its largest channel difference, into `heat`, width x
// height pixels of heatBytesPerPixel bytes (3: r, g, b; 4: with an alpha of
// 255), rows in the frames' order. False, writing nothing, for anything
// CompareWallFrames would take as nothing to compare or a heat pixel of
// fewer than 3 bytes.
bool DifferenceHeat(const std::uint8_t* a, const std::uint8_t* b, int width, int height, int bytesPerPixel,
                    std::uint8_t* heat, int heatBytesPerPixel);
