// What the SDL2 implementation of the Win32-shaped layer shares between its
// files. Nothing outside platform/ includes this.
#pragma once

#include "platform/Win32.h"

#include <SDL.h>

#include <string>

// A window as the layer keeps it. The SDL window behind it is made when its
// pixel format is set (SDL picks a GL visual at window creation), or right
// after WM_CREATE for a window that never asks for one.
struct PlatformWindow {
    WNDPROC procedure = nullptr;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    int clientX = 0;            // where the client area goes on the screen
    int clientY = 0;
    int clientWidth = 0;        // the client size asked for
    int clientHeight = 0;
    bool fullscreen = false;    // a popup created after a successful mode change
    SDL_Window* sdl = nullptr;
    bool shown = false;
    bool destroyed = false;     // after DestroyWindow: no more messages
    bool minimised = false;
    bool paintPending = false;  // an exposure not yet validated by BeginPaint
    int reportedWidth = -1;     // the client size of the last WM_SIZE
    int reportedHeight = -1;
    int contexts = 0;           // live GL contexts made on this window
    int pixelFormat = 0;        // set once by SetPixelFormat
};

struct PlatformContext {
    SDL_GLContext sdl = nullptr;
    PlatformWindow* window = nullptr;
};

namespace sdlplatform {

// Starts SDL's video subsystem once, with the hints the layer relies on.
// False when no display can be reached.
bool EnsureVideo();

// Calls the window procedure directly, as a sent message.
LRESULT Send(PlatformWindow* window, UINT message, WPARAM wParam, LPARAM lParam);

// Appends a message to the thread's queue.
void Post(PlatformWindow* window, UINT message, WPARAM wParam, LPARAM lParam);

// Drops every queued message addressed to the window.
void DiscardMessages(PlatformWindow* window);

// The fullscreen mode set by ChangeDisplaySettingsA, if one is pending.
bool PendingFullscreenMode(SDL_DisplayMode* mode);

// Makes the SDL window for a layer window; opengl selects a GL-capable one
// with the GL attributes currently set.
bool CreateSdlWindow(PlatformWindow* window, bool opengl);

// Frees the SDL window of a destroyed window once no context needs it.
void ReleaseSdlWindowIfUnused(PlatformWindow* window);

}  // namespace sdlplatform
