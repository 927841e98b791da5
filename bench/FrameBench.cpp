// Frame cost on llvmpipe: each program's Render plus the buffer swap at its
// own window size, against an empty frame (clear and swap only) of the same
// size in the same run. Scenes whose libraries are not built yet are left out.
#include "tests/support/GlTestWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#ifdef VELKOR_BENCH_PARALLAX
#include "demos/parallax/ParallaxDemo.h"
#endif
#ifdef VELKOR_BENCH_DISPLACEMENT
#include "demos/displacement/DisplacementDemo.h"
#endif
#ifdef VELKOR_BENCH_TEXTURECOPY
#include "demos/texturecopy/GlutStartup.h"
#include "demos/texturecopy/TextureCopyDemo.h"
#endif

namespace {

// Runs a scene's frames in a fresh window of the program's client size. The
// scene is made, sized and initialised as the shell does it, from dataDir
// when the scene reads files from its working directory.
template <class Scene>
void SceneFrames(benchmark::State& state, int width, int height, const char* dataDir, void (*prepare)())
{
    GlTestWindow window;
    if (!window.Open(width, height)) {
        state.SkipWithError("no GL window");
        return;
    }
    std::string previousDir;
    if (dataDir != nullptr) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer) != nullptr) {
            previousDir = buffer;
        }
        if (chdir(dataDir) != 0) {
            state.SkipWithError("cannot enter the data folder");
            return;
        }
    }
    if (prepare != nullptr) {
        prepare();
    }
    Scene* scene = new Scene();
    scene->Resize(width, height);
    const bool initialised = scene->Init();
    if (!previousDir.empty() && chdir(previousDir.c_str()) != 0) {
        std::perror("chdir");
    }
    if (!initialised) {
        delete scene;
        state.SkipWithError("the scene did not initialise");
        return;
    }
    for (auto _ : state) {
        scene->Advance(1.0 / 60.0);
        scene->Render();
        window.Swap();
    }
    scene->Shutdown();
    delete scene;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void EmptyFrames(benchmark::State& state, int width, int height)
{
    GlTestWindow window;
    if (!window.Open(width, height)) {
        state.SkipWithError("no GL window");
        return;
    }
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.Swap();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

[[maybe_unused]] const char* ProgramDir()
{
    const char* dir = std::getenv("VELKOR_PROGRAM_DIR");
    return dir != nullptr ? dir : VELKOR_DEFAULT_PROGRAM_DIR;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("Frame/empty/1024x768", EmptyFrames, 1024, 768)->UseRealTime();
    benchmark::RegisterBenchmark("Frame/empty/800x600", EmptyFrames, 800, 600)->UseRealTime();
#ifdef VELKOR_BENCH_PARALLAX
    benchmark::RegisterBenchmark("Frame/Brightfold/1024x768", SceneFrames<ParallaxDemo>, 1024, 768, ProgramDir(),
                                 nullptr)->UseRealTime();
#endif
#ifdef VELKOR_BENCH_DISPLACEMENT
    benchmark::RegisterBenchmark("Frame/Stampfield/1024x768", SceneFrames<DisplacementDemo>, 1024, 768, nullptr,
                                 nullptr)->UseRealTime();
#endif
#ifdef VELKOR_BENCH_TEXTURECOPY
    benchmark::RegisterBenchmark("Frame/Mirrorcopy/800x600", SceneFrames<TextureCopyDemo>, 800, 600, nullptr,
                                 [] { StartGlut(); })->UseRealTime();
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
