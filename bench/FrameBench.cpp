// Frame cost on llvmpipe: each program's Advance, Render and buffer swap at
// its own window size, against an empty frame (clear and swap only) of the
// same size in the same run; and each technique a key chooses, with the
// overlay hidden again, so the figure is the technique's alone.
#include "demos/Programs.h"
#include "demos/displacement/DisplacementDemo.h"
#include "demos/parallax/ParallaxDemo.h"
#include "demos/texturecopy/GlutStartup.h"
#include "demos/texturecopy/TextureCopyDemo.h"
#include "shell/Shell.h"
#include "testkit/Files.h"
#include "testkit/SceneWindow.h"

#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <utility>

namespace {

// The scene started as the shell starts it, from dataDir when it reads
// files, in a window of the program's client size; then frames as the frame
// loop runs them.
template <class Scene>
void SceneFrames(benchmark::State& state, const ProgramInfo* program, std::string dataDir, void (*beforeInit)(),
                 std::string keys)
{
    SceneWindow<Scene> gl;
    if (!gl.Open(program->width, program->height)) {
        state.SkipWithError("no GL window");
        return;
    }
    if (!gl.Start(dataDir, beforeInit)) {
        state.SkipWithError("the scene did not initialise");
        return;
    }
    if constexpr (TakesKeys<Scene>::value) {
        for (const char key : keys) {
            gl.scene->KeyDown(key);
        }
    }
    for (auto _ : state) {
        gl.scene->Advance(1.0 / 60.0);
        gl.scene->Render();
        gl.window.Swap();
    }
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

void StartGlutBeforeInit()
{
    StartGlut();
}

// "WxH", the last part of a frame benchmark's name.
std::string SizeName(const ProgramInfo& program)
{
    return std::to_string(program.width) + "x" + std::to_string(program.height);
}

// Frame/NAME/WxH, or Frame/NAME-KEY/WxH for the technique of that key
// (pressed, then H to hide the overlay it showed).
template <class Scene>
void RegisterProgram(const char* name, void (*beforeInit)(), const std::string& key = std::string())
{
    const ProgramInfo* program = FindProgram(name);
    const std::string label = key.empty() ? std::string(name) : std::string(name) + "-" + key;
    benchmark::RegisterBenchmark(("Frame/" + label + "/" + SizeName(*program)).c_str(), SceneFrames<Scene>, program,
                                 ProgramDir(), beforeInit, key.empty() ? std::string() : key + "H")
        ->UseRealTime();
}

[[maybe_unused]] const bool kRegistered = [] {
    // An empty frame of every program's size, each size once.
    std::set<std::pair<int, int>> sizes;
    for (const ProgramInfo& program : kPrograms) {
        if (sizes.insert({program.width, program.height}).second) {
            benchmark::RegisterBenchmark(("Frame/empty/" + SizeName(program)).c_str(), EmptyFrames, program.width,
                                         program.height)
                ->UseRealTime();
        }
    }
    RegisterProgram<ParallaxDemo>("Brightfold", nullptr);
    RegisterProgram<DisplacementDemo>("Stampfield", nullptr);
    RegisterProgram<TextureCopyDemo>("Mirrorcopy", StartGlutBeforeInit);
    RegisterProgram<DisplacementDemo>("Stampfield", nullptr, "2");
    for (const char* key : {"2", "3", "4"}) {
        RegisterProgram<TextureCopyDemo>("Mirrorcopy", StartGlutBeforeInit, key);
    }
    return true;
}();

}  // namespace
