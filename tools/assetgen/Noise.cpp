/*
 * Computes repeatable gradient noise from integer hashing. PeriodicFbm sums octaves of
 * PeriodicNoise, which wraps its lattice indices before Corner hashes them into gradients, so
 * opposite edges of the image share the same gradients and tile. No state is kept between calls:
 * equal arguments give equal results.
 */
#include "tools/assetgen/Noise.h"

#include <cmath>

namespace {

// Rises from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells
// join without creases.
float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

int Wrap(int i, int period)
{
    // % keeps the sign of i, so -1 with period 8 gives -1, which is moved up to 7. period must be
    // positive.
    const int m = i % period;
    return m < 0 ? m + period : m;
}

// Dot product of the lattice point's unit gradient with the offset to it.
float Corner(std::uint32_t seed, int ix, int iy, float dx, float dy)
{
    // Sixteen fixed directions keep the result free of libm differences.
    static const float kDirections[16][2] = {
        {1.00000000f, 0.00000000f},
        {0.92387953f, 0.38268343f},
        {0.70710678f, 0.70710678f},
        {0.38268343f, 0.92387953f},
        {0.00000000f, 1.00000000f},
        {-0.38268343f, 0.92387953f},
        {-0.70710678f, 0.70710678f},
        {-0.92387953f, 0.38268343f},
        {-1.00000000f, 0.00000000f},
        {-0.92387953f, -0.38268343f},
        {-0.70710678f, -0.70710678f},
        {-0.38268343f, -0.92387953f},
        {-0.00000000f, -1.00000000f},
        {0.38268343f, -0.92387953f},
        {0.70710678f, -0.70710678f},
        {0.92387953f, -0.38268343f},
    };
    const float* g = kDirections[Hash(seed, ix, iy) & 15u];
    return g[0] * dx + g[1] * dy;
}

}  // namespace

std::uint32_t Hash(std::uint32_t seed, std::int32_t a, std::int32_t b, std::int32_t c)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    const std::uint32_t values[3] = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(c)};
    for (std::uint32_t v : values) {
        // Chaining each value into the running h makes the result depend on argument order, so (a,
        // b) and (b, a) hash differently in general.
        h ^= v + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h ^= h >> 16;
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
    }
    return h;
}

float Unit(std::uint32_t seed, std::int32_t a, std::int32_t b, std::int32_t c)
{
    // The 24 bits kept fit a float exactly, so the largest result is 16777215/16777216; converting
    // all 32 bits could round up to 1.
    return static_cast<float>(Hash(seed, a, b, c) >> 8) * (1.0f / 16777216.0f);
}

float PeriodicNoise(std::uint32_t seed, float x, float y, float extent, int period)
{
    const float fx = x / extent * static_cast<float>(period);
    const float fy = y / extent * static_cast<float>(period);
    // floor, not a cast, keeps offsets in the cell below zero: -0.25 gives cell -1 and offset
    // 0.75, where truncation would give cell 0.
    const float flx = std::floor(fx);
    const float fly = std::floor(fy);
    const int ix = static_cast<int>(flx);
    const int iy = static_cast<int>(fly);
    const float dx = fx - flx;
    const float dy = fy - fly;
    const int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
    const int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
    const float n00 = Corner(seed, x0, y0, dx, dy);
    const float n10 = Corner(seed, x1, y0, dx - 1.0f, dy);
    const float n01 = Corner(seed, x0, y1, dx, dy - 1.0f);
    const float n11 = Corner(seed, x1, y1, dx - 1.0f, dy - 1.0f);
    const float u = Fade(dx);
    const float v = Fade(dy);
    const float a = n00 + (n10 - n00) * u;
    const float b = n01 + (n11 - n01) * u;
    // At a cell's centre the corner offsets are about 0.707 long, which bounds the blend there;
    // the square root of 2 stretches that to 1.
    return (a + (b - a) * v) * 1.4142135f;
}

float PeriodicFbm(std::uint32_t seed, float x, float y, float extent, int period, int octaves, float gain)
{
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Doubling an integer period keeps a whole number of cells across the extent, so the
        // octaves tile too; the seed offset gives them different gradients.
        sum += weight * PeriodicNoise(seed + static_cast<std::uint32_t>(o) * 1013u, x, y, extent, period << o);
        total += weight;
        weight *= gain;
    }
    // With gain 0.5 and three octaves the total is 1.75. octaves must be at least 1, or this
    // divides by zero.
    return sum / total;
}
