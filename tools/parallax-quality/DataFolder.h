// Folders of the scene's four data files for the benchmark: the images and
// shaders as found, or with the fragment shader turned into the converged
// reference, or with the shaders of another folder.
#pragma once

#include "demos/parallax/Techniques.h"
#include "testkit/TempFolder.h"

#include <string>

// Fills `target` with the two images of `images` and the two shaders of
// `shaders`. With a positive referenceDensity the fragment shader gets
// "#define PARALLAX_REFERENCE <density>" after its #version line; with a
// technique other than the start's, that technique's lines (TechniqueLine),
// as Brightfold's key compiles it. False, with the reason in `failure`,
// when a file cannot be read or written.
bool MakeDataFolder(const TempFolder& target, const std::string& images, const std::string& shaders,
                    int referenceDensity, std::string& failure, Technique technique = kStartTechnique);

// The same with the reference without self-shadow (ReferenceLine's
// ShadowFree) at `density` samples per texel, as Q's second figure draws it.
bool MakeShadowFreeReferenceFolder(const TempFolder& target, const std::string& data, int density,
                                   std::string& failure);
