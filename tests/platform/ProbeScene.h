// A scene for the shell's end-to-end tests. It reports every call the shell
// makes on it as one line on stdout, with whether a GL context was current,
// and clears each frame to one flat colour so a test can see frames arrive.
#pragma once

#include "shell/Demo.h"

// The colour every frame is cleared to, as 8-bit channels.
constexpr int kProbeRed = 255;
constexpr int kProbeGreen = 128;
constexpr int kProbeBlue = 0;

class ProbeScene : public Demo {
public:
    ProbeScene();
    ~ProbeScene() override;

    bool Init();
    bool Shutdown();
    void Resize(int newWidth, int newHeight);
    void Advance(double seconds);
    void Render();

    // Hooks for either routing: deltas for the left and right buttons, or
    // an absolute position for the left one.
    void LeftDrag(int dx, int dy);
    void RightDrag(int dx, int dy);
    void PaintAt(int x, int y);

private:
    void ReportGl();

    long frames_ = 0;
    bool reportNextFrame_ = false;  // the first frame after any call from the window procedure
    bool initialised_ = false;
};

// The probe with the key hook: every key the shell passes on is a line
// "key N" with its virtual-key code. Its own PaintAt, so that the routing
// can name the hook as this class's.
class ProbeKeyScene : public ProbeScene {
public:
    void KeyDown(int key);
    void PaintAt(int x, int y) { ProbeScene::PaintAt(x, y); }
};
