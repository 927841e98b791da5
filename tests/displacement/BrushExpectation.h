// The brush as the tests know it, to predict what stamps leave in a map.
#pragma once

#include <cmath>
#include <vector>

inline const char* const kBrushRows[9] = {"003333300", "033555330", "335575533", "355797553", "357999753",
                                          "355797553", "335575533", "033555330", "003333300"};

// What one stamp adds under a brush digit, in 1/256 steps: digit x 0.8, truncated.
inline int StepOf(char digit)
{
    switch (digit) {
    case '3':
        return 2;
    case '5':
        return 4;
    case '7':
        return 5;
    case '9':
        return 7;
    default:
        return 0;
    }
}

// The heights after `times` stamps centred on (column, row) of a zero map.
inline std::vector<float> ExpectedAfterStamps(int width, int height, int column, int row, int times)
{
    std::vector<float> heights(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
    for (int k = 0; k < 9; ++k) {
        for (int j = 0; j < 9; ++j) {
            const int r = row - 4 + k;
            const int c = column - 4 + j;
            if (r >= 0 && r < height && c >= 0 && c < width) {
                heights[r * width + c] = std::fmin(1.0f, times * StepOf(kBrushRows[k][j]) / 256.0f);
            }
        }
    }
    return heights;
}
