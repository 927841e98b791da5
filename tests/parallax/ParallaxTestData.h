// Data folders for the parallax scene's tests: the four files it reads,
// written into a temporary folder of the test's own, which the scene then
// reads as its working directory.
#pragma once

#include "testkit/Files.h"
#include "testkit/TempFolder.h"

#include <cstdint>
#include <functional>
#include <string>

struct Rgba {
    std::uint8_t r, g, b, a;
};

// An uncompressed true-colour TGA, bottom row first, of the given size and
// depth (24 or 32 bits); pixel(s, t) gives the colour at texture coordinates
// of the pixel centre, s to the right, t upward.
Bytes TgaImageFile(int width, int height, int bitsPerPixel, const std::function<Rgba(float s, float t)>& pixel);

// The scene's shader sources as committed.
std::string SourceShader(const char* name);

// Fills the folder with the four files the scene reads: the committed
// shaders and two 512 x 512, 32-bit images from the given functions.
void WriteSceneFiles(const TempFolder& folder, const std::function<Rgba(float, float)>& colour,
                     const std::function<Rgba(float, float)>& normBump);

// Fills a folder with the program's own data: the generated brick wall from
// the program folder and the committed shaders.
void WriteWallFiles(const TempFolder& folder);
