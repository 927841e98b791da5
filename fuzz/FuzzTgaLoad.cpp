// libFuzzer target for the TGA reader. The reader takes a path, so every
// input is written to one file (in /dev/shm when it exists) and loaded from
// there. A loaded image must be consistent with its header and every one of
// its pixel bytes must be readable; a refused one must hold no pixels. For
// the colour kinds that stb_image also reads (types 2 and 10 at 24 or 32
// bits), a load that both accept must give the same pixels.
#include "assets/TgaImage.h"
#include "fuzz/StbReference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The reader allocates whatever the header declares. Inputs that declare
// more than this are skipped here, so the run explores the decoder rather
// than the allocator. Only the fuzz target applies this cap.
constexpr std::uint32_t kMaxSide = 4096;
constexpr std::uint64_t kMaxPixels = 1u << 20;

std::string& InputPath()
{
    static std::string path;
    return path;
}

void RemoveInput()
{
    std::remove(InputPath().c_str());
}

const char* PrepareInputPath()
{
    if (InputPath().empty()) {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        InputPath() = std::string(folder) + "/fuzz_tga_" + std::to_string(getpid()) + ".tga";
        std::atexit(RemoveInput);
    }
    return InputPath().c_str();
}

bool WriteInput(const char* path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz_tga: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= 18) {
        const std::uint32_t width = data[12] | (static_cast<std::uint32_t>(data[13]) << 8);
        const std::uint32_t height = data[14] | (static_cast<std::uint32_t>(data[15]) << 8);
        if (width > kMaxSide || height > kMaxSide || std::uint64_t{width} * height > kMaxPixels) {
            return -1;  // not worth keeping in the corpus
        }
    }

    const char* path = PrepareInputPath();
    if (!WriteInput(path, data, size)) {
        Fail("cannot write the input file");
    }

    TgaImage image;
    const bool loaded = image.Load(path);
    if (!loaded) {
        if (image.pixels != nullptr) {
            Fail("a refused file left pixel data behind");
        }
        return 0;
    }

    if (image.pixels == nullptr) {
        Fail("a loaded image has no pixel data");
    }
    const std::uint32_t width = data[12] | (static_cast<std::uint32_t>(data[13]) << 8);
    const std::uint32_t height = data[14] | (static_cast<std::uint32_t>(data[15]) << 8);
    if (image.width != width || image.height != height) {
        Fail("the loaded size differs from the header's");
    }
    const std::uint64_t bytesPerPixel = data[16] / 8;
    if (image.dataSize != std::uint64_t{width} * height * bytesPerPixel) {
        Fail("dataSize does not match width x height x bytes per pixel");
    }

    // Read every byte, so a buffer shorter than dataSize shows as an overrun.
    unsigned sum = 0;
    for (std::uint32_t i = 0; i < image.dataSize; ++i) {
        sum += image.pixels[i];
    }
    volatile unsigned sink = sum;
    (void)sink;

    // Same pixels as the reference: ours bottom row first, stb's top row first.
    const std::uint8_t type = data[2];
    const std::uint8_t depth = data[16];
    int stbWidth = 0, stbHeight = 0, stbChannels = 0;
    std::vector<std::uint8_t> reference;
    if ((type == 2 || type == 10) && (depth == 24 || depth == 32) && data[1] == 0 &&
        StbDecodeTga(data, size, &stbWidth, &stbHeight, &stbChannels, &reference)) {
        const int channels = depth / 8;
        if (stbWidth != static_cast<int>(width) || stbHeight != static_cast<int>(height) || stbChannels != channels) {
            Fail("size or channels differ from stb_image");
        }
        const std::size_t row = std::size_t{width} * channels;
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint8_t* ours = image.pixels + std::size_t{y} * row;
            const std::uint8_t* theirs = reference.data() + std::size_t{height - 1 - y} * row;
            if (std::memcmp(ours, theirs, row) != 0) {
                Fail("pixels differ from stb_image");
            }
        }
    }

    image.Release();
    if (image.pixels != nullptr) {
        Fail("Release left pixel data behind");
    }
    return 0;
}
