// The image the march reads its heights from, made at start from the
// normal-and-height image's alpha: each texel holds, in r, g, b and a, the
// heights of itself, of the texel after it along s, of the one after it
// along t and of the one after both, so that one nearest lookup there brings
// the four heights a linear lookup of the height image blends. The texture
// repeats, so the texels after the last column and row are the first ones.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes size x size texels of four bytes into `corners` from `heights`,
// size x size texels of four bytes whose fourth byte is the height (the
// normal-and-height image as it is uploaded, bottom row first).
void BuildHeightCorners(const std::uint8_t* heights, int size, std::uint8_t* corners);

constexpr std::size_t HeightCornersBytes(int size)
{
    return static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4;
}
