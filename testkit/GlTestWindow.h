// A real window with a double-buffered compatibility-profile OpenGL context,
// made current, for the tests, benchmarks and tools that render with the scenes
// and read pixels back. Run them under tools/with-xvfb (velkor_test(... DISPLAY)).
#pragma once

#include "platform/GLee.h"
#include "testkit/Image.h"

class GlTestWindow {
public:
    GlTestWindow() = default;
    ~GlTestWindow();
    GlTestWindow(const GlTestWindow&) = delete;
    GlTestWindow& operator=(const GlTestWindow&) = delete;

    // Opens a shown window of the given client size with the context current.
    bool Open(int width, int height);
    void Close();

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Presents the back buffer.
    void Swap();

    // Leaves the thread with no current context, the window still open.
    void ReleaseContext();

    // One pixel of the back buffer, x from the left, y from the bottom (GL's
    // window coordinates). Call before Swap: after it the back buffer is undefined.
    Rgb BackPixel(int x, int y) const;

    // A rectangle of the back buffer, bottom row first.
    RgbImage ReadBack(int x, int y, int w, int h) const;

private:
    // The platform's window and context, current (GlTestWindowSdl.cpp,
    // GlTestWindowWin32.cpp): Create sets window_ and context_ or leaves
    // both null; Destroy releases them.
    bool Create(int width, int height);
    void Destroy();

    void* window_ = nullptr;   // SDL_Window, or HWND on Windows
    void* context_ = nullptr;  // SDL_GLContext, or HGLRC
    int width_ = 0;
    int height_ = 0;
};
