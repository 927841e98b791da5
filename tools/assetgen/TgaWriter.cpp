#include "tools/assetgen/TgaWriter.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxPacket = 128;

void PutU16(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Pixels in file order, b, g, r, a each.
std::vector<std::uint8_t> FileOrder(int width, int height, const std::vector<std::uint8_t>& rgba, bool topRowFirst)
{
    std::vector<std::uint8_t> out(rgba.size());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        const int source = topRowFirst ? height - 1 - row : row;
        const std::uint8_t* in = rgba.data() + static_cast<std::size_t>(source) * rowBytes;
        std::uint8_t* to = out.data() + static_cast<std::size_t>(row) * rowBytes;
        for (int x = 0; x < width; ++x, in += 4, to += 4) {
            to[0] = in[2];
            to[1] = in[1];
            to[2] = in[0];
            to[3] = in[3];
        }
    }
    return out;
}

bool Same(const std::uint8_t* a, const std::uint8_t* b)
{
    return std::memcmp(a, b, 4) == 0;
}

// Packets run over the whole pixel stream, so they cross row ends freely.
void AppendRunLength(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& pixels)
{
    const int count = static_cast<int>(pixels.size() / 4);
    const std::uint8_t* p = pixels.data();
    int i = 0;
    while (i < count) {
        int run = 1;
        while (i + run < count && run < kMaxPacket && Same(p + 4 * i, p + 4 * (i + run))) {
            ++run;
        }
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            out.insert(out.end(), p + 4 * i, p + 4 * i + 4);
            i += run;
            continue;
        }
        int raw = 1;
        while (i + raw < count && raw < kMaxPacket &&
               !(i + raw + 1 < count && Same(p + 4 * (i + raw), p + 4 * (i + raw + 1)))) {
            ++raw;
        }
        out.push_back(static_cast<std::uint8_t>(raw - 1));
        out.insert(out.end(), p + 4 * i, p + 4 * (i + raw));
        i += raw;
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeTga(int width, int height, const std::vector<std::uint8_t>& rgba, TgaLayout layout)
{
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return {};
    }
    std::vector<std::uint8_t> out;
    out.reserve(18 + rgba.size() + rgba.size() / 64);
    out.push_back(0);                                     // no image ID
    out.push_back(0);                                     // no colour map
    out.push_back(layout.runLength ? 10 : 2);             // true colour
    out.insert(out.end(), 5, 0);                          // colour-map fields
    PutU16(out, 0);                                       // x origin
    PutU16(out, 0);                                       // y origin
    PutU16(out, width);
    PutU16(out, height);
    out.push_back(32);                                    // bits per pixel
    out.push_back(static_cast<std::uint8_t>(8 | (layout.topRowFirst ? 0x20 : 0)));  // 8 alpha bits

    const std::vector<std::uint8_t> pixels = FileOrder(width, height, rgba, layout.topRowFirst);
    if (layout.runLength) {
        AppendRunLength(out, pixels);
    } else {
        out.insert(out.end(), pixels.begin(), pixels.end());
    }
    return out;
}

bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
