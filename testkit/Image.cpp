/*
 * Holds RGB images and compares them pixel by pixel. An image is either complete or empty, because
 * the constructor accepts only a buffer that fits its size. The comparisons, like Flipped and
 * SavePpm, rely on that and on Pixel answering positions outside the image instead of reading past
 * the buffer.
 */
#include "testkit/Image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

bool Near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

RgbImage::RgbImage(int width, int height, std::vector<std::uint8_t> rgb)
{
    // A 2 by 2 image needs exactly 12 bytes; with any other count it stays 0 by 0.
    if (width > 0 && height > 0 && rgb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        width_ = width;
        height_ = height;
        rgb_ = std::move(rgb);
    }
}

Rgb RgbImage::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Rgb{-1, -1, -1};
    }
    // In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    return Rgb{rgb_[at], rgb_[at + 1], rgb_[at + 2]};
}

RgbImage RgbImage::Flipped() const
{
    const std::size_t row = static_cast<std::size_t>(width_) * 3;
    std::vector<std::uint8_t> rgb(rgb_.size());
    for (int y = 0; y < height_; ++y) {
        // With three rows, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
        std::copy_n(rgb_.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height_ - 1 - y)));
    }
    return RgbImage(width_, height_, std::move(rgb));
}

bool RgbImage::SavePpm(const std::string& path) const
{
    if (Empty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", width_, height_);
    const bool written = std::fwrite(rgb_.data(), 1, rgb_.size(), file) == rgb_.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // buffered data that could not be flushed.
    return std::fclose(file) == 0 && written;
}

long ChangedPixels(const RgbImage& a, const RgbImage& b, int step)
{
    long count = 0;
    for (int y = 0; y < std::min(a.Height(), b.Height()); ++y) {
        for (int x = 0; x < std::min(a.Width(), b.Width()); ++x) {
            // Brightness is the sum of the channels, so a change from (10, 0, 0) to (0, 10, 0)
            // counts as none.
            count += std::abs(Brightness(a.Pixel(x, y)) - Brightness(b.Pixel(x, y))) > step ? 1 : 0;
        }
    }
    return count;
}

int CountDifferent(const RgbImage& a, const RgbImage& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            count += Near(a.Pixel(x, y), b.Pixel(x, y), tolerance) ? 0 : 1;
        }
    }
    return count;
}
