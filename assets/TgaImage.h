// A Truevision TGA file (true-colour or greyscale, uncompressed or
// run-length encoded) read into one block of pixel bytes, bottom row first,
// colour bytes in r, g, b (, a) order, ready for glTexImage2D.
#pragma once

#include <cstdint>

enum class ImageFormat : std::uint8_t {
    Rgb = 0,
    Rgba = 1,
    Luminance = 2,
};

class TgaImage {
public:
    TgaImage() = default;
    virtual ~TgaImage();
    TgaImage(const TgaImage&) = delete;
    TgaImage& operator=(const TgaImage&) = delete;

    // Reads the named file. True when the image then holds pixel data; on
    // false it holds none. Pixels from an earlier load are freed first. Only
    // a regular file is read (see OpenDataFile); when the file cannot be
    // opened, LastLoadFailure says why.
    bool Load(const char* path);

    // Frees the pixel data; harmless when there is none.
    void Release();

    // Meaningful only after a successful Load.
    std::uint8_t bitsPerPixel = 0;      // 24 or 32 for colour, 8 for greyscale types
    ImageFormat format = ImageFormat::Rgb;
    std::uint8_t* pixels = nullptr;     // dataSize bytes, owned
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t dataSize = 0;         // width * height * (depth / 8)
};
