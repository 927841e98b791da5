// The real parallax scene in the benchmark's window, started from a folder
// of data files and placed at a camera and light given as drags in pixels.
#pragma once

#include "demos/parallax/ParallaxDemo.h"
#include "tests/support/SceneWindow.h"

#include <string>
#include <vector>

// A camera drag and a light drag from the start, in client pixels.
struct Placement {
    int cameraDx = 0, cameraDy = 0;
    int lightDx = 0, lightDy = 0;
};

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
    struct StartFields {
        float cameraAzimuth, cameraPolar, lightX, lightZ;
    };
    SceneWindow<ParallaxDemo>& gl_;
    StartFields start_{};  // the camera and light as Init left them
};

// Median milliseconds of `frames` empty frames (clear and swap) of the window's size.
double EmptyFrameMilliseconds(GlTestWindow& window, int frames);

// The middle value (the mean of the two middle ones for an even count); 0 when empty.
double Median(std::vector<double> values);
