// Deterministic, tileable noise for the texture generator: integer hashing
// and gradient noise whose lattice repeats across the image.
#pragma once

#include <cstdint>

// A well-mixed 32-bit hash of up to three integers and a seed.
std::uint32_t Hash(std::uint32_t seed, std::int32_t a, std::int32_t b = 0, std::int32_t c = 0);

// Hash mapped to [0, 1).
float Unit(std::uint32_t seed, std::int32_t a, std::int32_t b = 0, std::int32_t c = 0);

// Gradient noise in about [-1, 1] at (x, y), with `period` lattice cells
// across one repeat of `extent` units in each direction.
float PeriodicNoise(std::uint32_t seed, float x, float y, float extent, int period);

// Sum of `octaves` layers of PeriodicNoise, each of twice the frequency and
// `gain` times the weight of the one before; normalised to about [-1, 1].
float PeriodicFbm(std::uint32_t seed, float x, float y, float extent, int period, int octaves, float gain);
