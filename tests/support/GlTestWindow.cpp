#include "tests/support/GlTestWindow.h"

#include <cstdlib>

// The window and context over SDL; on Windows they are WGL's
// (GlTestWindowWin32.cpp), and the pixel reads below are shared.
#ifndef _WIN32
#include <SDL.h>

GlTestWindow::~GlTestWindow()
{
    Close();
}

bool GlTestWindow::Open(int width, int height)
{
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        SDL_DestroyWindow(window);
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    window_ = window;
    context_ = context;
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    return true;
}

void GlTestWindow::Close()
{
    if (context_ != nullptr) {
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        window_ = nullptr;
    }
}

void GlTestWindow::Swap()
{
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

#endif  // not _WIN32

std::vector<std::uint8_t> GlTestWindow::ReadBack(int x, int y, int w, int h) const
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Rgb GlTestWindow::BackPixel(int x, int y) const
{
    const std::vector<std::uint8_t> p = ReadBack(x, y, 1, 1);
    return Rgb{p[0], p[1], p[2]};
}

bool Near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
