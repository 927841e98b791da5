// TgaImage::Load against stb_image on the same 512 x 512 files, read from
// the page cache: 24 and 32 bits, uncompressed and run-length encoded.
#include "assets/TgaImage.h"
#include "testkit/TempFolder.h"
#include "tools/assetgen/TgaWriter.h"

#include <benchmark/benchmark.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#include <stb/stb_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 512;

struct BenchFile {
    std::string name;  // e.g. "rgb24_raw"
    std::string path;
    int bitsPerPixel;
};

// A picture with the mix a texture has: flat stretches that run-length
// encoding packs and noisy ones that it must store raw.
std::vector<std::uint8_t> Picture(int bytesPerPixel)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSide) * kSide * bytesPerPixel);
    // The seed is fixed, so the raw and run-length files of one depth hold the same picture and
    // differ only in encoding.
    std::uint32_t noise = 12345;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kSide + x) * bytesPerPixel];
            // Blocks of 16 x 16 alternate like a chessboard: (20, 20) gives 1 + 1 = 2, flat; (20,
            // 5) gives 1 + 0 = 1, noisy.
            const bool flat = ((x / 16) + (y / 16)) % 2 == 0;
            for (int c = 0; c < bytesPerPixel; ++c) {
                noise = noise * 1664525u + 1013904223u;
                // A flat block's value depends on the block and channel alone, so its pixels are
                // identical: at (20, 20), channel 1 is 7 + 13 + 50 = 70. Noise takes the
                // generator's top byte, as the low bits repeat soonest.
                p[c] = flat ? static_cast<std::uint8_t>((x / 16 * 7 + y / 16 * 13 + c * 50) & 0xFF)
                            : static_cast<std::uint8_t>(noise >> 24);
            }
        }
    }
    return pixels;
}

void OurLoad(benchmark::State& state, const BenchFile& file)
{
    for (auto _ : state) {
        TgaImage image;
        // After SkipWithError the loop must be left by hand, hence the return.
        if (!image.Load(file.path.c_str())) {
            state.SkipWithError("TgaImage::Load refused the file");
            return;
        }
        benchmark::DoNotOptimize(image.pixels);
    }
    // Counts decoded pixels, not file bytes, so raw and run-length rates compare directly: 786,432
    // bytes a load at 24 bits.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * (file.bitsPerPixel / 8));
}

void StbLoad(benchmark::State& state, const BenchFile& file)
{
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        // The final 0 keeps the file's own channel count, so no conversion is timed.
        stbi_uc* pixels = stbi_load(file.path.c_str(), &width, &height, &channels, 0);
        if (pixels == nullptr) {
            state.SkipWithError("stb_image refused the file");
            return;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * (file.bitsPerPixel / 8));
}

// Takes a benchmark's place so that a failed write shows up as an error in the results.
void Missing(benchmark::State& state, const std::string& name)
{
    state.SkipWithError(("cannot write " + name).c_str());
}

// The four files are written once, into a folder that goes when the run ends.
[[maybe_unused]] const bool kRegistered = [] {
    // Static, because the benchmarks open the files long after this lambda has returned.
    static const TempFolder folder("velkor-tga-bench");
    for (const int bits : {24, 32}) {
        for (const bool runLength : {false, true}) {
            const std::string name = std::string(bits == 24 ? "rgb24" : "rgba32") + (runLength ? "_rle" : "_raw");
            const BenchFile file{name, folder.File(name + ".tga"), bits};
            const std::vector<std::uint8_t> bytes = EncodeTga(kSide, kSide, Picture(bits / 8), TgaLayout{runLength, false, bits});
            // An empty encoding counts as a failed write; one error entry then replaces the pair,
            // and the other files still register.
            if (bytes.empty() || !folder.Write(name + ".tga", bytes)) {
                benchmark::RegisterBenchmark(("TgaLoad/ours/" + name).c_str(), Missing, name);
                continue;
            }
            benchmark::RegisterBenchmark(("TgaLoad/ours/" + name).c_str(), OurLoad, file);
            benchmark::RegisterBenchmark(("TgaLoad/stb/" + name).c_str(), StbLoad, file);
        }
    }
    // The value is unimportant: initialising the variable is what registers the benchmarks before
    // main runs.
    return true;
}();

}  // namespace
