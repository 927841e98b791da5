// A TGA encoder for true-colour images of 24 or 32 bits, uncompressed (type
// 2) or run-length encoded (type 10), in either row order; the texture
// generator writes its images with it and the tests and benchmarks theirs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TgaLayout {
    bool runLength;         // type 10 instead of 2
    bool topRowFirst;       // descriptor bit 5: rows stored from the top
    int bitsPerPixel = 32;  // 32 (r, g, b, a) or 24 (r, g, b)
};

// pixels: width * height pixels of r, g, b (, a), bottom row first. Returns
// the whole file; empty when the size is 0 or beyond 65535, the depth is
// neither 24 nor 32, or the pixel count does not match.
std::vector<std::uint8_t> EncodeTga(int width, int height, const std::vector<std::uint8_t>& pixels, TgaLayout layout);

// An 18-byte header with exactly these fields and nothing checked, for
// files the reader must refuse as much as for those it reads.
std::vector<std::uint8_t> TgaHeader(std::uint8_t type, std::uint16_t width, std::uint16_t height, std::uint8_t depth,
                                    std::uint8_t descriptor = 0, std::uint8_t idLength = 0,
                                    std::uint8_t colourMapType = 0);

// Writes bytes to path; false on any error.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
