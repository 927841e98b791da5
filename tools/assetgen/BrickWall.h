// The parallax demo's surface: a tileable wall of bricks in deep mortar, as
// a colour image and a normal-and-height image made from one height field.
#pragma once

#include <cstdint>
#include <vector>

// Relief depth, in texels, of one unit of height: the normals are those of a
// surface whose brick faces stand this far above height 0. The parallax
// shader's ReliefDepth is this same number (a test holds the two equal), so
// its parallax and shadows show the relief the normals light.
constexpr float kReliefDepth = 14.0f;

// The parallax demo's wall: its size in texels and the seed it is drawn from.
constexpr int kWallSize = 512;
constexpr std::uint32_t kWallSeed = 0x5EED2026u;

struct WallImages {
    int size = 0;
    // size * size pixels, r, g, b, a each, bottom row (t = 0) first.
    std::vector<std::uint8_t> color;     // alpha 255
    // r, g, b: tangent-space normal * 0.5 + 0.5 (x along s, y along t, z out
    // of the surface); a: height, 255 at the brick faces, low in the joints.
    std::vector<std::uint8_t> normBump;
};

// size must be a multiple of 64; the seed fixes every random choice.
WallImages BuildBrickWall(int size, std::uint32_t seed);
