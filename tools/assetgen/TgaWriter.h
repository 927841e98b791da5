// A minimal TGA encoder for 32-bit true-colour images, uncompressed (type 2)
// or run-length encoded (type 10), in either row order.
#pragma once

#include <cstdint>
#include <vector>

struct TgaLayout {
    bool runLength;    // type 10 instead of 2
    bool topRowFirst;  // descriptor bit 5: rows stored from the top
};

// rgba: width * height pixels of r, g, b, a, bottom row first. Returns the
// whole file; empty when the size is 0 or beyond 65535.
std::vector<std::uint8_t> EncodeTga(int width, int height, const std::vector<std::uint8_t>& rgba, TgaLayout layout);

// Writes bytes to path; false on any error.
bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes);
