// GlTestWindow over SDL, on Linux; GlTestWindowWin32.cpp is the Windows one.
#include "testkit/GlTestWindow.h"

#include <SDL.h>

bool GlTestWindow::Create(int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    // SDL keeps these attributes globally and reads them while creating the window and the
    // context, so they are reset and set before both; values from an earlier caller would
    // otherwise carry over.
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
    // Stored only once both exist, so the failure returns above leave the members null.
    window_ = window;
    context_ = context;
    return true;
}

void GlTestWindow::Destroy()
{
    // Open runs this through Close before its first Create, so either member may be null. The
    // context is detached and deleted while its window still exists.
    if (context_ != nullptr) {
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    }
}

void GlTestWindow::ReleaseContext()
{
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
}

void GlTestWindow::Swap()
{
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}
