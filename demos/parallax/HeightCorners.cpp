/*
 * Gathers the fourth bytes of neighbouring texels into one texel, with a single wrapping lookup
 * serving all four.
 */
#include "demos/parallax/HeightCorners.h"

void BuildHeightCorners(const std::uint8_t* heights, int size, std::uint8_t* corners)
{
    // The remainders wrap both ways: at size 512, x + 1 from column 511 reads column 0.
    const auto height = [heights, size](int x, int y) {
        return heights[(static_cast<std::size_t>(y % size) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x % size)) * 4 + 3];
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* texel = corners + (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            // corners must not overlap heights, whose first row and column are read again at the
            // far edges.
            texel[0] = height(x, y);
            texel[1] = height(x + 1, y);
            texel[2] = height(x, y + 1);
            texel[3] = height(x + 1, y + 1);
        }
    }
}
