// The scene of Mirrorcopy: a lit, bobbing dodecahedron is drawn into the
// lower-left 256 x 256 pixels, read back into memory and loaded as the image
// of the default texture, which then wraps a lit teapot drawn over the whole
// window, with a frame-rate read-out in the lower-left corner. The left drag
// turns the teapot, the right drag the dodecahedron.
#pragma once

#include "shell/Demo.h"

#include <cstdint>

class TextureCopyDemo : public Demo {
public:
    TextureCopyDemo() {}  // sets no field: Resize and Init do
    ~TextureCopyDemo() override;

    bool Init();
    bool Shutdown();
    void Resize(int clientWidth, int clientHeight);
    void Advance(double seconds);
    void Render();

    // Drag hooks: pixels of movement, y growing downward.
    void RotateTeapot(int dx, int dy);
    void RotateDodecahedron(int dx, int dy);

    float teapotDragX;        // left-button drag, pixels summed
    float teapotDragY;
    float dodecahedronDragX;  // right-button drag, pixels summed
    float dodecahedronDragY;
    std::int32_t frameCount;  // frames since the last rate update, 0 to 99
    double fpsMark;           // clock at the last rate update
    double fps;               // the rate shown in the read-out

private:
    void RenderOffscreen();
    void RenderMain();
    void DrawFps();
};

// Side of the square region that is copied into the texture each frame.
constexpr int kCopySide = 256;

// The copy of the last frame's lower-left region: kCopySide rows of
// kCopySide r, g, b bytes, bottom row first. Shared by all frames.
const std::uint8_t* CopiedPixels();

// The last frame-rate text drawn, always terminated.
const char* FpsText();
