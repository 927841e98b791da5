// Brightfold's techniques side by side: each one's PSNR against the
// converged reference and its frame time at a few positions, the frames
// timed in alternating rounds of one run so that every figure meets the
// same machine.
#pragma once

#include "tools/parallax-quality/QualityScene.h"

#include "demos/parallax/Techniques.h"

#include <string>
#include <vector>

// "3", "1,3,7", "2-5", "1-7,R" or "all" (the technique table's, in its
// order, and R): the techniques by their keys, in order, R for the
// reference itself (its frame time; its PSNR is the reference's against
// itself). A range takes every technique whose key lies in it. False for
// anything else.
bool ParseTechniques(const std::string& text, std::vector<const TechniqueInfo*>& techniques);
constexpr const TechniqueInfo* kReferenceRow = nullptr;  // R in the list

// Three cameras (face-on, 45 and 75 degrees) under two lights (the start,
// and straight over the wall), and an oblique camera (150 pixels right and
// down) under the start light, low on the right, whose long shadows are
// what the reference has and techniques 1 to 6 have not.
std::vector<Placement> TechniquePositions();

struct TechniqueRun {
    std::string data;  // the four data files
    std::vector<const TechniqueInfo*> techniques;
    std::vector<Placement> positions;
    int density = 8;   // the reference's samples per texel
    int frames = 30;
    int repetitions = 3;
};

// Renders, compares and times, then prints the table: a row per technique,
// a column per position, "PSNR dB, frame ms" in each cell. Returns the
// program's exit code.
int RunTechniqueTable(SceneWindow<ParallaxDemo>& gl, const TechniqueRun& run);
