// The CPU side of a paint stroke in Stampfield: one brush stamp, one
// displacement pass over the 65 x 65 grid, and a whole PaintAt with its
// texture upload, in a real context. The plain pass is the yardstick for
// DisplaceGrid: it writes the same vertices' y and colour straight from the
// heights, with no sampling.
#include "demos/Programs.h"
#include "demos/displacement/DisplacementDemo.h"
#include "testkit/SceneWindow.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// The scene started as the shell starts it, in a window of the program's size.
class PaintScene : public benchmark::Fixture {
public:
    void SetUp(benchmark::State& state) override
    {
        const ProgramInfo& stampfield = *FindProgram("Stampfield");
        height_ = stampfield.height;
        if (!gl_.Open(stampfield.width, stampfield.height) || !gl_.Start()) {
            state.SkipWithError("the scene did not initialise");
        }
    }
    void TearDown(benchmark::State&) override { gl_.Stop(); }

protected:
    // False after a failed set-up, whose error ends the timing loop at once;
    // work before the loop must ask.
    bool Ready() const { return gl_.running; }
    DisplacementDemo& Scene() { return *gl_.scene; }
    int height_ = 0;

private:
    SceneWindow<DisplacementDemo> gl_;
};

// Positions along a diagonal stroke across the panel, so stamps land on
// fresh cells as well as saturated ones.
float StrokeCoordinate(std::int64_t i)
{
    return static_cast<float>(i % 64) / 63.0f;
}

BENCHMARK_DEFINE_F(PaintScene, Stamp)(benchmark::State& state)
{
    std::int64_t i = 0;
    for (auto _ : state) {
        const float t = StrokeCoordinate(i++);
        Scene().heightMap.Stamp(t, t);
        benchmark::ClobberMemory();
    }
}

BENCHMARK_DEFINE_F(PaintScene, DisplaceGrid)(benchmark::State& state)
{
    if (!Ready()) {
        return;
    }
    for (int i = 0; i < 64; ++i) {
        Scene().heightMap.Stamp(StrokeCoordinate(i), StrokeCoordinate(i * 7));
    }
    for (auto _ : state) {
        Scene().DisplaceGrid();
        benchmark::ClobberMemory();
    }
}

BENCHMARK_DEFINE_F(PaintScene, PlainGridPass)(benchmark::State& state)
{
    if (!Ready()) {
        return;
    }
    Mesh* grid = Scene().grid;
    const float* heights = Scene().heightMap.heights;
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

BENCHMARK_DEFINE_F(PaintScene, PaintAt)(benchmark::State& state)
{
    std::int64_t i = 0;
    for (auto _ : state) {
        const int offset = static_cast<int>(i++ % 150);
        Scene().PaintAt(offset, height_ - 1 - offset);
    }
    glFinish();
}

// The extension query HeightMap makes on every Upload (twice with the float
// texture): a large share of PaintAt on drivers with long extension lists.
BENCHMARK_DEFINE_F(PaintScene, ExtensionQuery)(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(GLeeEnabled("GL_ATI_texture_float"));
    }
}

BENCHMARK_REGISTER_F(PaintScene, Stamp)->Name("Paint/Stamp");
BENCHMARK_REGISTER_F(PaintScene, DisplaceGrid)->Name("Paint/DisplaceGrid");
BENCHMARK_REGISTER_F(PaintScene, PlainGridPass)->Name("Paint/PlainGridPass");
BENCHMARK_REGISTER_F(PaintScene, PaintAt)->Name("Paint/PaintAt")->UseRealTime();
BENCHMARK_REGISTER_F(PaintScene, ExtensionQuery)->Name("Paint/ExtensionQuery");

}  // namespace
