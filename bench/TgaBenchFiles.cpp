/*
 * Draws a synthetic 512 x 512 picture, encodes it as raw or run-length TGA, and writes the four
 * variants into a private temporary folder. WriteTgaBenchFiles drives the rest: WriteFile takes
 * its pixels from Picture, packs them through RunLengthEncode when asked, and puts an 18-byte
 * header in front. The folder's path is shared through Folder, where the exit handler RemoveFolder
 * finds it.
 */
#include "bench/TgaBenchFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

constexpr int kSide = 512;

std::string& Folder()
{
    // The emptiness test in WriteTgaBenchFiles builds this string before atexit registers
    // RemoveFolder, so it is destroyed only after that handler has run.
    static std::string folder;
    return folder;
}

void RemoveFolder()
{
    if (Folder().empty()) {
        return;
    }
    // rmdir removes only an empty folder, so the files go first; a name added in
    // WriteTgaBenchFiles must be added here too.
    for (const char* name : {"rgb24_raw", "rgba32_raw", "rgb24_rle", "rgba32_rle"}) {
        std::remove((Folder() + "/" + name + ".tga").c_str());
    }
    rmdir(Folder().c_str());
}

// A picture with the mix a texture has: flat stretches that run-length
// encoding packs and noisy ones that it must store raw.
std::vector<std::uint8_t> Picture(int bytesPerPixel)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSide) * kSide * bytesPerPixel);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kSide + x) * bytesPerPixel];
            const bool flat = ((x / 16) + (y / 16)) % 2 == 0;
            for (int c = 0; c < bytesPerPixel; ++c) {
                noise = noise * 1664525u + 1013904223u;
                p[c] = flat ? static_cast<std::uint8_t>((x / 16 * 7 + y / 16 * 13 + c * 50) & 0xFF)
                            : static_cast<std::uint8_t>(noise >> 24);
            }
        }
    }
    return pixels;
}

// Standard TGA run-length packets over the whole picture: runs of 2 to 128
// equal pixels, raw packets of 1 to 128 pixels otherwise.
std::vector<std::uint8_t> RunLengthEncode(const std::vector<std::uint8_t>& pixels, int bpp)
{
    std::vector<std::uint8_t> out;
    const std::size_t count = pixels.size() / bpp;
    auto same = [&](std::size_t a, std::size_t b) {
        return std::memcmp(&pixels[a * bpp], &pixels[b * bpp], bpp) == 0;
    };
    std::size_t i = 0;
    while (i < count) {
        std::size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run)) {
            ++run;
        }
        if (run >= 2) {
            // The low seven bits hold the count less one: 16 equal pixels across a flat tile give
            // 0x8F and one pixel, 4 bytes for 48 at 24 bits.
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            out.insert(out.end(), &pixels[i * bpp], &pixels[i * bpp] + bpp);
            i += run;
            continue;
        }
        std::size_t raw = 1;
        // A raw packet stops before a pixel that equals its successor, leaving that pair to open a
        // run packet; the picture's last pixel has no successor and is simply taken.
        while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1))) {
            ++raw;
        }
        out.push_back(static_cast<std::uint8_t>(raw - 1));
        out.insert(out.end(), &pixels[i * bpp], &pixels[(i + raw) * bpp]);
        i += raw;
    }
    return out;
}

bool WriteFile(const std::string& path, int bitsPerPixel, bool runLength)
{
    const int bpp = bitsPerPixel / 8;
    const std::vector<std::uint8_t> pixels = Picture(bpp);
    const std::vector<std::uint8_t> body = runLength ? RunLengthEncode(pixels, bpp) : pixels;

    std::uint8_t header[18] = {};
    header[2] = runLength ? 10 : 2;
    // Sizes are stored low byte first: 512 gives 0x00, then 0x02.
    header[12] = kSide & 0xFF;
    header[13] = kSide >> 8;
    header[14] = kSide & 0xFF;
    header[15] = kSide >> 8;
    header[16] = static_cast<std::uint8_t>(bitsPerPixel);
    header[17] = bpp == 4 ? 8 : 0;  // alpha bits; rows bottom first

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    ok = ok && std::fwrite(body.data(), 1, body.size(), file) == body.size();
    // fclose stands first so that the file is closed even after a failed write, and a failed final
    // flush counts as a failure too.
    return std::fclose(file) == 0 && ok;
}

}  // namespace

std::vector<TgaBenchFile> WriteTgaBenchFiles()
{
    // Later calls reuse the folder and rewrite the files; after a failed mkdtemp the path is still
    // empty, so the next call tries again.
    if (Folder().empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/velkor-tga-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            return {};
        }
        Folder() = pattern;
        std::atexit(RemoveFolder);
    }
    std::vector<TgaBenchFile> files = {
        {"rgb24_raw", Folder() + "/rgb24_raw.tga", 24, false},
        {"rgba32_raw", Folder() + "/rgba32_raw.tga", 32, false},
        {"rgb24_rle", Folder() + "/rgb24_rle.tga", 24, true},
        {"rgba32_rle", Folder() + "/rgba32_rle.tga", 32, true},
    };
    for (const TgaBenchFile& file : files) {
        if (!WriteFile(file.path, file.bitsPerPixel, file.runLength)) {
            return {};
        }
    }
    return files;
}
