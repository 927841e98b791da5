// A hand-run timing and viewing tool for the parallax scene (not a test).
// Runs the real scene with the real data files of the working directory in
// a 1024 x 768 window, applies camera and light drags, renders frames as the
// shell does (Advance, Render, swap) and prints the frame rate; optionally
// saves the last frame as a binary PPM.
//   parallax_frame_timer [--camera DX DY] [--light DX DY] [--frames N] [--ppm FILE]
// Run it under tools/with-xvfb from build/bin, with LP_NUM_THREADS=2 for the
// two-thread software-rendering figure.
#include "demos/parallax/ParallaxDemo.h"
#include "shell/StartupFailure.h"
#include "tests/support/SceneWindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    int cameraDx = 0, cameraDy = 0, lightDx = 0, lightDy = 0, frames = 200;
    const char* ppm = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--camera") == 0 && i + 2 < argc) {
            cameraDx = std::atoi(argv[++i]);
            cameraDy = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--light") == 0 && i + 2 < argc) {
            lightDx = std::atoi(argv[++i]);
            lightDy = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--ppm") == 0 && i + 1 < argc) {
            ppm = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--camera DX DY] [--light DX DY] [--frames N] [--ppm FILE]\n", argv[0]);
            return 2;
        }
    }

    const int width = 1024, height = 768;
    SceneWindow<ParallaxDemo> gl;
    if (!gl.Open(width, height)) {
        std::fprintf(stderr, "cannot open a GL window\n");
        return 1;
    }
    if (!gl.Start()) {
        std::fprintf(stderr, "Init failed: %s\n", StartupFailureReason() ? StartupFailureReason() : "?");
        return 1;
    }
    ParallaxDemo* demo = gl.scene;
    GlTestWindow& window = gl.window;
    demo->RotateCamera(cameraDx, cameraDy);
    demo->MoveLight(lightDx, lightDy);

    // A few frames first, so the shader's first-use compile is not timed.
    for (int i = 0; i < 5; ++i) {
        demo->Render();
        window.Swap();
    }
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    auto previous = start;
    double slowest = 0.0;
    for (int i = 0; i < frames; ++i) {
        const auto now = std::chrono::steady_clock::now();
        demo->Advance(std::chrono::duration<double>(now - previous).count());
        previous = now;
        demo->Render();
        if (ppm != nullptr && i == frames - 1) {
            if (!window.ReadBack(0, 0, width, height).Flipped().SavePpm(ppm)) {
                std::fprintf(stderr, "cannot write %s\n", ppm);
            }
        }
        window.Swap();
        glFinish();
        const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
        slowest = frame > slowest ? frame : slowest;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("camera %d %d light %d %d: %d frames in %.3f s, %.1f frames per second, slowest %.1f ms\n", cameraDx,
                cameraDy, lightDx, lightDy, frames, seconds, frames / seconds, slowest * 1000.0);
    return 0;
}
