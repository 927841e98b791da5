// The scene of Mirrorcopy: a lit, bobbing dodecahedron is drawn into the
// lower-left 256 x 256 pixels, read back into memory and loaded as the image
// of the default texture, which then wraps a lit teapot drawn over the whole
// window, with a frame-rate read-out in the lower-left corner. The left drag
// turns the teapot, the right drag the dodecahedron.
//
// Keys 1 to 4 choose how the picture gets into the texture, so that the
// ways can be compared live; the overlay names the one in use with its cost.
// Until one of the keys is pressed the scene draws exactly its start frame.
#pragma once

#include "demos/texturecopy/TextureTarget.h"
#include "overlay/FrameMeter.h"
#include "overlay/Overlay.h"
#include "overlay/StepTimer.h"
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

    // Key hook: '1' to '4' choose the copy path, 'H' hides and shows the
    // overlay. The first of them shows the overlay.
    void KeyDown(int key);

    // The ways the dodecahedron's picture becomes the teapot's texture.
    enum class CopyPath {
        TexImage = 1,     // read back, then a whole new image each frame: the start
        TexSubImage,      // read back, then into a texture allocated once
        CopyTexSubImage,  // copied inside the GL, no trip through memory
        Framebuffer,      // drawn straight into the texture
    };
    static const char* PathName(CopyPath path);

    float teapotDragX;        // left-button drag, pixels summed
    float teapotDragY;
    float dodecahedronDragX;  // right-button drag, pixels summed
    float dodecahedronDragY;
    std::int32_t frameCount;  // frames since the last rate update, 0 to 99
    double fpsMark;           // clock at the last rate update
    double fps;               // the rate shown in the read-out

    CopyPath copyPath = CopyPath::TexImage;
    Overlay overlay;

    // The bob's time: scene time but what P held back (and what Home took
    // back to the start). clock itself, which the frame rate reads, goes on.
    double MotionSeconds() const { return clock - heldSeconds; }
    double heldSeconds = 0.0;
    bool paused = false;

    // The copy's figure the overlay shows, in milliseconds; negative while
    // it is being measured.
    double CopyMilliseconds() const { return copyFigure; }

private:
    bool TakePath(CopyPath path);
    void CopyIntoTexture();
    void RenderOffscreen();
    void RenderMain();
    void DrawFps();
    void ShowFigures();
    void ShowView();

    // Frames of a path's figures left out after a key: enough that the
    // order of the keys no longer moves them (tests/texturecopy's
    // mirrorcopy_path_times).
    static constexpr int kWarmupFrames = 30;

    bool keysUsed = false;   // a key of ours was pressed: the overlay is in use
    GLuint copyTexture = 0;  // the path's own texture, made by its key; 0: the start's default texture
    TextureTarget targets[2];  // path 4's, and the one a new press of 4 makes before the old goes
    int activeTarget = 0;
    int warmupFrames = 0;
    StepTimer copyTimer;     // the dodecahedron's pass and the copy
    FrameMeter frameMeter;
    double lastClock = 0.0;  // clock at the last measured frame
    double copyFigure = -1.0;
};

// Side of the square region that is copied into the texture each frame.
constexpr int kCopySide = 256;

// The copy of the last frame's lower-left region: kCopySide rows of
// kCopySide r, g, b bytes, bottom row first. Shared by all frames.
const std::uint8_t* CopiedPixels();

// The last frame-rate text drawn, always terminated.
const char* FpsText();
