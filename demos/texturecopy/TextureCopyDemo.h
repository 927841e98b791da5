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

private:
    bool TakePath(CopyPath path);
    bool MakeCopyTexture();
    void CopyIntoTexture();
    void RenderOffscreen();
    void RenderMain();
    void DrawFps();
    void ShowFigures();

    bool keysUsed = false;   // a key of ours was pressed: the overlay is in use
    GLuint copyTexture = 0;  // paths 2 to 4: allocated once, 256 x 256 RGB
    TextureTarget target;    // path 4
    StepTimer copyTimer;     // the dodecahedron's pass and the copy
    FrameMeter frameMeter;
    double lastClock = 0.0;  // clock at the last measured frame
};

// Side of the square region that is copied into the texture each frame.
constexpr int kCopySide = 256;

// The copy of the last frame's lower-left region: kCopySide rows of
// kCopySide r, g, b bytes, bottom row first. Shared by all frames.
const std::uint8_t* CopiedPixels();

// The last frame-rate text drawn, always terminated.
const char* FpsText();
