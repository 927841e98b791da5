// The CPU side of a paint stroke in Stampfield: one brush stamp, one
// displacement pass over the 65 x 65 grid, and a whole PaintAt with its
// texture upload, in a real context. The plain pass is the yardstick for
// DisplaceGrid: it writes the same vertices' y and colour straight from the
// heights, with no sampling.
#include "demos/displacement/DisplacementDemo.h"
#include "tests/support/GlTestWindow.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A scene initialised as the shell does it, in a window of the program's size.
struct PaintScene {
    GlTestWindow window;
    DisplacementDemo* scene = nullptr;

    bool Open()
    {
        if (!window.Open(kWidth, kHeight)) {
            return false;
        }
        scene = new DisplacementDemo();
        scene->Resize(kWidth, kHeight);
        return scene->Init();
    }
    ~PaintScene()
    {
        if (scene != nullptr) {
            scene->Shutdown();
            delete scene;
        }
    }
};

// Positions along a diagonal stroke across the panel, so stamps land on
// fresh cells as well as saturated ones.
float StrokeCoordinate(std::int64_t i)
{
    return static_cast<float>(i % 64) / 63.0f;
}

void Stamp(benchmark::State& state)
{
    PaintScene paint;
    if (!paint.Open()) {
        state.SkipWithError("the scene did not initialise");
        return;
    }
    std::int64_t i = 0;
    for (auto _ : state) {
        const float t = StrokeCoordinate(i++);
        paint.scene->heightMap.Stamp(t, t);
        benchmark::ClobberMemory();
    }
}

void DisplaceGrid(benchmark::State& state)
{
    PaintScene paint;
    if (!paint.Open()) {
        state.SkipWithError("the scene did not initialise");
        return;
    }
    for (int i = 0; i < 64; ++i) {
        paint.scene->heightMap.Stamp(StrokeCoordinate(i), StrokeCoordinate(i * 7));
    }
    for (auto _ : state) {
        paint.scene->DisplaceGrid();
        benchmark::ClobberMemory();
    }
}

void PlainGridPass(benchmark::State& state)
{
    PaintScene paint;
    if (!paint.Open()) {
        state.SkipWithError("the scene did not initialise");
        return;
    }
    Mesh* grid = paint.scene->grid;
    const float* heights = paint.scene->heightMap.heights;
    for (auto _ : state) {
        for (int k = 0; k < 65 * 65; ++k) {
            const float h = heights[k & 4095];
            grid->positions[k].y = 5.0f * h;
            const std::uint8_t red = static_cast<std::uint8_t>(static_cast<int>(h * 212.5f));
            grid->colours[4 * k] = red;
            grid->colours[4 * k + 1] = 0;
            grid->colours[4 * k + 2] = static_cast<std::uint8_t>(~red);
        }
        benchmark::ClobberMemory();
    }
}

void PaintAt(benchmark::State& state)
{
    PaintScene paint;
    if (!paint.Open()) {
        state.SkipWithError("the scene did not initialise");
        return;
    }
    std::int64_t i = 0;
    for (auto _ : state) {
        const int offset = static_cast<int>(i++ % 150);
        paint.scene->PaintAt(offset, kHeight - 1 - offset);
    }
    glFinish();
}

// The extension query HeightMap makes on every Upload (twice with the float
// texture): a large share of PaintAt on drivers with long extension lists.
void ExtensionQuery(benchmark::State& state)
{
    GlTestWindow window;
    if (!window.Open(64, 64)) {
        state.SkipWithError("no GL window");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(GLeeEnabled("GL_ATI_texture_float"));
    }
}

}  // namespace

BENCHMARK(Stamp)->Name("Paint/Stamp");
BENCHMARK(DisplaceGrid)->Name("Paint/DisplaceGrid");
BENCHMARK(PlainGridPass)->Name("Paint/PlainGridPass");
BENCHMARK(PaintAt)->Name("Paint/PaintAt")->UseRealTime();
BENCHMARK(ExtensionQuery)->Name("Paint/ExtensionQuery");

BENCHMARK_MAIN();
