// Brightfold's floor: the real scene, its wall, camera and light, drawn by a
// shader pair that fetches the colour image once a pixel and does nothing
// else. What the wall's pixels cost before any shading or march, on the same
// renderer and at the same view: a frame of ours against it says what the
// shading itself costs there.
#pragma once

#include "testkit/TempFolder.h"

#include <string>

// The floor's vertex and fragment sources (GLSL 1.20, as the scene's own).
extern const char* const kWallFloorVertexShader;
extern const char* const kWallFloorFragmentShader;

// Fills `target` with the two images of `images` and the floor's pair of
// shaders under the scene's own file names, so that a ParallaxDemo started
// there (QualityScene, ScenePair, SceneWindow) draws the floor through its
// own Init and Render: the same calls, the same wall, any camera and light.
// False, with the reason in `failure`, when a file cannot be read or written.
bool MakeWallFloorFolder(const TempFolder& target, const std::string& images, std::string& failure);
