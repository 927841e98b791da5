// TgaImage::Load against stb_image on the same 512 x 512 files, read from
// the page cache: 24 and 32 bits, uncompressed and run-length encoded.
#include "assets/TgaImage.h"
#include "bench/TgaBenchFiles.h"

#include <benchmark/benchmark.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#include <stb/stb_image.h>

#include <cstdio>

namespace {

void OurLoad(benchmark::State& state, const TgaBenchFile& file)
{
    for (auto _ : state) {
        TgaImage image;
        if (!image.Load(file.path.c_str())) {
            state.SkipWithError("TgaImage::Load refused the file");
            return;
        }
        benchmark::DoNotOptimize(image.pixels);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 512 * 512 * (file.bitsPerPixel / 8));
}

void StbLoad(benchmark::State& state, const TgaBenchFile& file)
{
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load(file.path.c_str(), &width, &height, &channels, 0);
        if (pixels == nullptr) {
            state.SkipWithError("stb_image refused the file");
            return;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 512 * 512 * (file.bitsPerPixel / 8));
}

}  // namespace

int main(int argc, char** argv)
{
    static const std::vector<TgaBenchFile> files = WriteTgaBenchFiles();
    if (files.empty()) {
        std::fprintf(stderr, "tga bench: cannot write the image files\n");
        return 1;
    }
    for (const TgaBenchFile& file : files) {
        benchmark::RegisterBenchmark(("TgaLoad/ours/" + file.name).c_str(), OurLoad, file);
        benchmark::RegisterBenchmark(("TgaLoad/stb/" + file.name).c_str(), StbLoad, file);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
