// Frame cost on llvmpipe: each program's Advance, Render and buffer swap at
// its own window size, against an empty frame (clear and swap only) of the
// same size in the same run and against the program's floor
// (bench/SceneFloors.h: the least its picture can cost); and each technique
// a key chooses, with the overlay hidden again, so the figure is the
// technique's alone. tools/bench interleaves the repetitions of all of them.
#include "bench/SceneFloors.h"
#include "demos/Programs.h"
#include "demos/displacement/DisplacementDemo.h"
#include "demos/parallax/ParallaxDemo.h"
#include "demos/texturecopy/GlutStartup.h"
#include "demos/texturecopy/TextureCopyDemo.h"
#include "shell/Shell.h"
#include "testkit/Files.h"
#include "testkit/BrightfoldColours.h"
#include "testkit/SceneWindow.h"
#include "testkit/TempFolder.h"
#include "tools/parallax-quality/FrameMetrics.h"
#include "tools/parallax-quality/QualityScene.h"
#include "tools/parallax-quality/ScenePair.h"
#include "tools/parallax-quality/WallFloor.h"

#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

void CountFrames(benchmark::State& state)
{
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Frames as the frame loop runs them, of a scene that was started.
template <class Scene>
void TimeFrames(benchmark::State& state, SceneWindow<Scene>& gl)
{
    for (auto _ : state) {
        gl.scene->Advance(1.0 / 60.0);
        gl.scene->Render();
        gl.window.Swap();
    }
    CountFrames(state);
}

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
    TimeFrames(state, gl);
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
    CountFrames(state);
}

void StartGlutBeforeInit()
{
    StartGlut();
}

// A program's frames and its floor's in turn, in blocks of kBlock frames
// each waited for, which of the two goes first alternating; an iteration
// is one block of each, so that a change of load on the shared machine
// falls on both alike. Its counters are the program's frame, the floor's
// and the ratio of the two, medians over the iterations. An iteration is
// some twenty frames, so a repetition runs for kFloorSeconds of wall clock
// whatever the run's minimum time: enough pairs for a median that holds.
constexpr int kBlock = 10;
constexpr double kFloorSeconds = 2.0;

template <class ProgramBlock, class FloorBlock>
void TimeAgainstFloor(benchmark::State& state, ProgramBlock programBlock, FloorBlock floorBlock)
{
    std::vector<double> frames, floors, ratios;
    bool floorFirst = false;
    for (auto _ : state) {
        double programMs = 0.0;
        double floorMs = 0.0;
        if (floorFirst) {
            floorMs = floorBlock();
            programMs = programBlock();
        } else {
            programMs = programBlock();
            floorMs = floorBlock();
        }
        floorFirst = !floorFirst;
        frames.push_back(programMs);
        floors.push_back(floorMs);
        if (floorMs > 0.0) {
            ratios.push_back(programMs / floorMs);
        }
    }
    state.counters["frame_ms"] = Median(frames);
    state.counters["floor_ms"] = Median(floors);
    state.counters["ratio"] = Median(ratios);
}

// A block of a started scene's frames, as the frame loop runs them.
template <class Scene>
double SceneBlock(SceneWindow<Scene>& gl)
{
    return MedianFrameMilliseconds(gl.window, kBlock, [&gl] {
        gl.scene->Advance(1.0 / 60.0);
        gl.scene->Render();
    });
}

// Brightfold's floor: the scene itself, started from a folder whose shaders
// fetch the colour image once, beside Brightfold in the one context
// (ScenePair). It must cover the wall's pixels: wherever Brightfold's first
// frame shows the wall, the floor's does.
void BrightfoldFloorFrames(benchmark::State& state, const ProgramInfo* program)
{
    static const TempFolder folder("bench-wall-floor");
    std::string failure;
    if (!MakeWallFloorFolder(folder, ProgramDir(), failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    SceneWindow<ParallaxDemo> gl;
    if (!gl.Open(program->width, program->height)) {
        state.SkipWithError("no GL window");
        return;
    }
    if (!gl.Start(ProgramDir())) {
        state.SkipWithError("Brightfold did not initialise");
        return;
    }
    const RgbImage ours = gl.Frame();
    if (!gl.Start(folder.Path())) {
        state.SkipWithError("Brightfold did not initialise with the floor's shaders");
        return;
    }
    const RgbImage floor = gl.Frame();
    gl.Stop();
    long uncovered = 0;
    for (int y = 0; y < ours.Height(); ++y) {
        for (int x = 0; x < ours.Width(); ++x) {
            uncovered += !IsBackground(ours.Pixel(x, y)) && IsBackground(floor.Pixel(x, y)) ? 1 : 0;
        }
    }
    if (WallPixels(ours) == 0 || uncovered * 100 > WallPixels(ours)) {
        state.SkipWithError("the floor does not cover Brightfold's wall");
        return;
    }
    ScenePair pair(gl.window);
    if (!pair.Start(ProgramDir(), folder.Path(), failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    TimeAgainstFloor(
        state, [&pair] { return pair.FrameMilliseconds(0, kBlock); },
        [&pair] { return pair.FrameMilliseconds(1, kBlock); });
}

// Stampfield's floor, which must draw the scene's first frame pixel for pixel.
void StampfieldFloorFrames(benchmark::State& state, const ProgramInfo* program)
{
    SceneWindow<DisplacementDemo> gl;
    if (!gl.Open(program->width, program->height)) {
        state.SkipWithError("no GL window");
        return;
    }
    StampfieldFloor floor;
    if (!gl.Start() || !floor.Start(*gl.scene)) {
        state.SkipWithError("Stampfield did not initialise, or its meshes could not be sent");
        return;
    }
    const RgbImage scene = gl.Frame();
    floor.Render(gl.scene->clock, program->width, program->height);
    const RgbImage drawn = gl.window.ReadBack(0, 0, program->width, program->height);
    gl.window.Swap();
    if (drawn.Bytes() != scene.Bytes()) {
        state.SkipWithError("the floor does not draw Stampfield's first frame");
        return;
    }
    double clock = 0.0;
    TimeAgainstFloor(
        state, [&gl] { return SceneBlock(gl); },
        [&gl, &floor, &clock, program] {
            return MedianFrameMilliseconds(gl.window, kBlock, [&floor, &clock, program] {
                clock += 1.0 / 60.0;
                floor.Render(clock, program->width, program->height);
            });
        });
}

void MirrorcopyFloorFrames(benchmark::State& state, const ProgramInfo* program)
{
    SceneWindow<TextureCopyDemo> gl;
    if (!gl.Open(program->width, program->height)) {
        state.SkipWithError("no GL window");
        return;
    }
    if (!gl.Start(std::string(), StartGlutBeforeInit)) {
        state.SkipWithError("Mirrorcopy did not initialise");
        return;
    }
    MirrorcopyFloor floor;
    TimeAgainstFloor(
        state, [&gl] { return SceneBlock(gl); },
        [&gl, &floor] { return MedianFrameMilliseconds(gl.window, kBlock, [&floor] { floor.Render(); }); });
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
    // Each program's floor, Floor/NAME/WxH.
    const std::pair<const char*, void (*)(benchmark::State&, const ProgramInfo*)> floors[] = {
        {"Brightfold", BrightfoldFloorFrames},
        {"Stampfield", StampfieldFloorFrames},
        {"Mirrorcopy", MirrorcopyFloorFrames}};
    for (const auto& [name, frames] : floors) {
        const ProgramInfo* program = FindProgram(name);
        benchmark::RegisterBenchmark(("Floor/" + std::string(name) + "/" + SizeName(*program)).c_str(), frames, program)
            ->UseRealTime()
            ->MinTime(kFloorSeconds);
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
