// Small TGA files built byte by byte, with what the reader must make of
// each. The same bytes are kept as files in tests/assets/fixtures/, which
// also seed the fuzz run.
#pragma once

#include "assets/TgaImage.h"
#include "testkit/Files.h"
#include "tools/assetgen/TgaWriter.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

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
    std::string why;      // words the reason for a refusal holds (LastLoadFailure)
};

// a followed by b.
Bytes operator+(Bytes a, const Bytes& b);

// Test names show the fixture's name rather than its bytes.
void PrintTo(const TgaFixture& fixture, std::ostream* out);

// Every fixture, loadable and refused.
const std::vector<TgaFixture>& TgaFixtures();
