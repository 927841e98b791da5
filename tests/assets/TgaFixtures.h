// Small TGA files built byte by byte, with what the reader must make of
// each. The same bytes are kept as files in tests/assets/fixtures/.
#pragma once

#include "assets/TgaImage.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

struct TgaFixture {
    std::string name;     // file name without ".tga"
    Bytes file;
    bool loads;
    // Expected description and pixels when it loads.
    std::uint8_t bitsPerPixel = 0;
    ImageFormat format = ImageFormat::Rgb;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    Bytes pixels;         // dataSize bytes, bottom row first, r, g, b (, a)
};

// a followed by b.
Bytes operator+(Bytes a, const Bytes& b);

// Test names show the fixture's name rather than its bytes.
void PrintTo(const TgaFixture& fixture, std::ostream* out);

// The 18-byte header.
Bytes TgaHeader(std::uint8_t type, std::uint16_t width, std::uint16_t height, std::uint8_t depth,
                std::uint8_t descriptor = 0, std::uint8_t idLength = 0, std::uint8_t colourMapType = 0);

// Every fixture, loadable and refused.
const std::vector<TgaFixture>& TgaFixtures();

// Writes bytes to a file; false on any error.
bool WriteBytes(const std::string& path, const Bytes& bytes);

// The whole file, or empty when it cannot be read.
Bytes ReadBytes(const std::string& path);
