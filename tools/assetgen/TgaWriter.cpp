/*
 * Turns bottom-first r, g, b (, a) pixels into the bytes of a TGA file. EncodeTga validates the
 * request, starts the output with TgaHeader, has FileOrder rearrange the pixels, then appends them
 * as they are or through AppendRunLength. Saving is a separate step, WriteBytes, which takes any
 * bytes.
 */
#include "tools/assetgen/TgaWriter.h"

#include <cstdio>
#include <cstring>

namespace {

// A packet's header byte holds its length minus one in seven bits, which limits it to 128 pixels.
constexpr int kMaxPacket = 128;

// Pixels in file order: b, g, r (, a) each.
std::vector<std::uint8_t> FileOrder(int width, int height, const std::vector<std::uint8_t>& pixels, int bytesPerPixel,
                                    bool topRowFirst)
{
    std::vector<std::uint8_t> out(pixels.size());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    for (int row = 0; row < height; ++row) {
        // The input starts at the bottom, so top-first output reads it backwards: with height 4,
        // file row 0 comes from source row 3.
        const int source = topRowFirst ? height - 1 - row : row;
        const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(source) * rowBytes;
        std::uint8_t* to = out.data() + static_cast<std::size_t>(row) * rowBytes;
        for (int x = 0; x < width; ++x, in += bytesPerPixel, to += bytesPerPixel) {
            to[0] = in[2];
            to[1] = in[1];
            to[2] = in[0];
            if (bytesPerPixel == 4) {
                to[3] = in[3];
            }
        }
    }
    return out;
}

// Packets run over the whole pixel stream, so they cross row ends freely:
// runs of 2 to 128 equal pixels, raw packets of 1 to 128 otherwise.
void AppendRunLength(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& pixels, int bytesPerPixel)
{
    const int count = static_cast<int>(pixels.size() / static_cast<std::size_t>(bytesPerPixel));
    const std::uint8_t* p = pixels.data();
    const auto at = [p, bytesPerPixel](int i) { return p + static_cast<std::ptrdiff_t>(i) * bytesPerPixel; };
    const auto same = [&at, bytesPerPixel](int a, int b) {
        return std::memcmp(at(a), at(b), static_cast<std::size_t>(bytesPerPixel)) == 0;
    };
    int i = 0;
    while (i < count) {
        int run = 1;
        // Compares with the run's first pixel, whose value is the one the packet stores.
        while (i + run < count && run < kMaxPacket && same(i, i + run)) {
            ++run;
        }
        if (run >= 2) {
            // The high bit marks a run: five equal pixels become 0x84 followed by one copy of the
            // pixel.
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            out.insert(out.end(), at(i), at(i + 1));
            i += run;
            continue;
        }
        int raw = 1;
        // A raw packet stops before a pixel that equals its successor, leaving that pair to start
        // a run. For A B C C it takes A and B (header 0x01), then the next pass writes C as a run
        // of two (0x81). The last pixel has no successor and may join the raw packet.
        while (i + raw < count && raw < kMaxPacket && !(i + raw + 1 < count && same(i + raw, i + raw + 1))) {
            ++raw;
        }
        out.push_back(static_cast<std::uint8_t>(raw - 1));
        out.insert(out.end(), at(i), at(i + raw));
        i += raw;
    }
}

}  // namespace

std::vector<std::uint8_t> TgaHeader(std::uint8_t type, std::uint16_t width, std::uint16_t height, std::uint8_t depth,
                                    std::uint8_t descriptor, std::uint8_t idLength, std::uint8_t colourMapType)
{
    // Sizes are stored low byte first: a width of 512 becomes 0, 2.
    return {idLength,
            colourMapType,
            type,
            0, 0, 0, 0, 0,  // colour-map fields
            0, 0,           // x origin
            0, 0,           // y origin
            static_cast<std::uint8_t>(width & 0xFF),
            static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(height & 0xFF),
            static_cast<std::uint8_t>(height >> 8),
            depth,
            descriptor};
}

std::vector<std::uint8_t> EncodeTga(int width, int height, const std::vector<std::uint8_t>& pixels, TgaLayout layout)
{
    const int bytesPerPixel = layout.bitsPerPixel / 8;
    // The sign checks come first because a negative size would turn huge in the casts below. The
    // depth is compared exactly since the division also gives 3 for, say, 25 bits.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF ||
        (layout.bitsPerPixel != 24 && layout.bitsPerPixel != 32) ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             static_cast<std::size_t>(bytesPerPixel)) {
        return {};
    }
    // The alpha bits in the descriptor's low nibble, the row order in bit 5.
    const auto descriptor = static_cast<std::uint8_t>((bytesPerPixel == 4 ? 8 : 0) | (layout.topRowFirst ? 0x20 : 0));
    std::vector<std::uint8_t> out =
        TgaHeader(layout.runLength ? 10 : 2, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                  static_cast<std::uint8_t>(layout.bitsPerPixel), descriptor);
    // Capacity only: full raw packets add one byte per 128 pixels, and the vector still grows if
    // this falls short.
    out.reserve(out.size() + pixels.size() + pixels.size() / 64);

    const std::vector<std::uint8_t> stored = FileOrder(width, height, pixels, bytesPerPixel, layout.topRowFirst);
    if (layout.runLength) {
        AppendRunLength(out, stored, bytesPerPixel);
    } else {
        out.insert(out.end(), stored.begin(), stored.end());
    }
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    // An empty vector's data() may be null, so fwrite is skipped; the file is still created, with
    // length 0.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered bytes, so a write error may first appear here. It runs after a
    // failed write too, to release the handle.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
