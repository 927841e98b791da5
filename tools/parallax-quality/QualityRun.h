// What the quality benchmark and its tests share: the frames of the wall from
// a folder of data files at a list of positions, the folder of the reference,
// and the positions of a sweep along a drag.
#pragma once

#include "tools/parallax-quality/QualityScene.h"

#include "testkit/TempFolder.h"

#include <cstddef>
#include <string>
#include <vector>

// kReferenceDensity (Techniques.h) is the reference's samples per texel unless the tool is told otherwise.

// Starts the scene from `folder` and renders one frame at every placement, in
// order, with samples x samples samples a pixel. False, with the reason in
// `failure`, when the scene does not start.
bool RenderFrames(SceneWindow<ParallaxDemo>& gl, const std::string& folder, const std::vector<Placement>& placements,
                  int samples, std::vector<RgbImage>& frames, std::string& failure);

// Fills `target` with the reference: the images of `data` and, when
// `sources` names a folder, the pair of shader sources in it as they are;
// otherwise the shaders of `data` with the fragment shader's dense march at
// `density` samples per texel.
bool MakeReferenceFolder(const TempFolder& target, const std::string& data, const std::string& sources, int density,
                         std::string& failure);

// The positions along a straight drag of the camera (or of the light) from
// `from` to the drag (toDx, toDy), one every `step` pixels of the longer
// axis, both ends included; the other drag stays as `from` has it.
std::vector<Placement> SweepPlacements(const Placement& from, int toDx, int toDy, bool camera, int step);

// The largest difference between neighbours in a list of values and the
// index of the first of the two; 0 and 0 for fewer than two values.
struct LargestStep {
    double size = 0.0;
    std::size_t at = 0;
};
LargestStep FindLargestStep(const std::vector<double>& values);
