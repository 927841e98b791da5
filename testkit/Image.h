// Pixels as the tests see them: one colour type, one tolerance comparison,
// and an image of r, g, b bytes read from the GL or from the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    int r;
    int g;
    int b;
};

// True when |a - b| <= tolerance in every channel.
bool Near(const Rgb& a, const Rgb& b, int tolerance);

inline int Brightness(const Rgb& c)
{
    return c.r + c.g + c.b;
}

// r, g, b bytes, rows in the order they were read: from the GL the bottom row
// comes first (y counts up, as in GL window coordinates), from the screen the
// top row (y counts down, as in client coordinates).
class RgbImage {
public:
    RgbImage() = default;
    RgbImage(int width, int height, std::vector<std::uint8_t> rgb);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // {-1, -1, -1} outside the image.
    Rgb Pixel(int x, int y) const;
    const std::vector<std::uint8_t>& Bytes() const { return rgb_; }

    // How many pixels pass the test.
    template <class Test>
    int Count(Test test) const
    {
        int count = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                count += test(Pixel(x, y)) ? 1 : 0;
            }
        }
        return count;
    }

    // The same pixels with the rows in the other order: a GL read-back the
    // way the screen shows it.
    RgbImage Flipped() const;

    // A binary PPM (P6), top row first as the format has it: flip a GL
    // read-back first.
    bool SavePpm(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

// How many pixels' brightness differs by more than step between two
// captures of the same size: how much of a picture a change of view moved.
long ChangedPixels(const RgbImage& a, const RgbImage& b, int step);

// How many pixels differ by more than tolerance in some channel between two
// pictures of the same size.
int CountDifferent(const RgbImage& a, const RgbImage& b, int tolerance);
