// The real parallax scene in the benchmark's window, started from a folder
// of data files and placed at a camera and light given as drags in pixels.
#pragma once

#include "demos/parallax/ParallaxDemo.h"
#include "testkit/SceneWindow.h"

#include <string>
#include <vector>

// A camera drag and a light drag from the start, in client pixels.
struct Placement {
    int cameraDx = 0, cameraDy = 0;
    int lightDx = 0, lightDy = 0;
};

// The camera and light a scene's Init left.
struct StartFields {
    float cameraAzimuth = 0.0f, cameraPolar = 0.0f, lightX = 0.0f, lightZ = 0.0f;
};
StartFields StartOf(const ParallaxDemo& scene);

// The scene back at its start, then one RotateCamera and one MoveLight call
// with the whole drags, as the program converts them.
void PlaceScene(ParallaxDemo& scene, const StartFields& start, const Placement& placement);

class QualityScene {
public:
    explicit QualityScene(SceneWindow<ParallaxDemo>& gl) : gl_(gl) {}
    ~QualityScene() { gl_.Stop(); }
    QualityScene(const QualityScene&) = delete;
    QualityScene& operator=(const QualityScene&) = delete;

    // Starts the scene as the shell does, with folder as the working
    // directory. False, with the scene's reason in `failure`, when Init refuses.
    bool Start(const std::string& folder, std::string& failure);

    // Back to the start camera and light, then one RotateCamera and one
    // MoveLight call with the whole drags, as the program converts them.
    void Place(const Placement& placement);

    // One rendered frame, bottom row first.
    RgbImage Frame() { return gl_.Frame(); }

    // The frame with samples x samples samples a pixel on a regular grid,
    // box-filtered: the mean of as many frames, each with the projection
    // shifted by a fraction of a pixel. The same as rendering samples times
    // as large and averaging blocks, as the shader uses no derivatives and
    // the textures have one level. One sample is Frame().
    RgbImage Supersampled(int samples);

    // Median milliseconds of `frames` frames (Advance, Render, swap, finish)
    // after a few untimed ones.
    double FrameMilliseconds(int frames);

private:
    SceneWindow<ParallaxDemo>& gl_;
    StartFields start_;
};

// What frame times are read from: the wall clock, or the CPU time of the
// whole process (every thread, llvmpipe's rasterisers with it), which a
// machine shared with other builds does not stretch while the frame waits
// for a core. The wall clock unless told otherwise.
enum class FrameClock { Wall, ProcessCpu };
void UseFrameClock(FrameClock clock);
FrameClock UsedFrameClock();
// The clock's reading in milliseconds, for differences only.
double FrameClockMilliseconds();

// Median milliseconds of `frames` frames drawn by `draw` and presented,
// each waited for, after a few untimed ones, by the frame clock.
template <class Draw>
double MedianFrameMilliseconds(GlTestWindow& window, int frames, Draw draw);

// Median milliseconds of `frames` empty frames (clear and swap) of the window's size.
double EmptyFrameMilliseconds(GlTestWindow& window, int frames);

// The middle value (the mean of the two middle ones for an even count); 0 when empty.
double Median(std::vector<double> values);

template <class Draw>
double MedianFrameMilliseconds(GlTestWindow& window, int frames, Draw draw)
{
    for (int i = 0; i < 3; ++i) {
        draw();
        window.Swap();
    }
    glFinish();
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const double begin = FrameClockMilliseconds();
        draw();
        window.Swap();
        glFinish();
        times.push_back(FrameClockMilliseconds() - begin);
    }
    return Median(times);
}
