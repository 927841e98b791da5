// Window creation, showing and destruction over SDL windows, and the start
// and end of SDL's video.
#include "platform/sdl/Backend.h"

#include <algorithm>
#include <cstdlib>

namespace {

using layer::AllWindows;
using layer::Live;

// The frame a framed window gets around its client area. X11 window managers
// draw their own decorations, so these only keep AdjustWindowRectEx and
// CreateWindowExA in agreement: the outer rectangle's corner is the position
// passed in, and the client area sits inside it by these amounts.
constexpr int FrameBorder = 4;
constexpr int CaptionHeight = 24;

bool IsFramed(DWORD style)
{
    return (style & WS_POPUP) == 0 && (style & (WS_CAPTION | WS_THICKFRAME)) != 0;
}

bool VideoStarted = false;

void EndVideoAtExit()
{
    sdlplatform::EndVideo();
}

// Why no display could be reached, naming each kind that was tried: X at
// DISPLAY, Wayland at WAYLAND_DISPLAY (tried only where it is set, unless
// SDL_VIDEODRIVER asks for it). SDL says only "x11 not available" (or "No
// available video device") when no driver found its display.
std::string NoDisplayText()
{
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::string tried = hint != nullptr ? hint : "x11";
    const bool triedX = tried.find("x11") != std::string::npos;
    const bool triedWayland = tried.find("wayland") != std::string::npos;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool xSet = x != nullptr && x[0] != '\0';
    const bool waylandSet = wayland != nullptr && wayland[0] != '\0';
    const std::string sdlReason = SDL_GetError();
    const bool unspecific = sdlReason.empty() || sdlReason == "No available video device" ||
                            sdlReason.find(" not available") != std::string::npos;
    if (!unspecific && xSet && triedX) {
        return std::string("the X display at ") + x + " could not be used: " + sdlReason;
    }
    const std::string missingScreen = xSet && triedX ? sdlplatform::X11MissingScreen(x) : std::string();
    const std::string xPart = !missingScreen.empty() ? missingScreen
                              : xSet                 ? std::string("no X server answers at ") + x
                                                     : "DISPLAY is not set";
    const std::string waylandPart =
        waylandSet ? std::string("no Wayland compositor answers at ") + wayland : "WAYLAND_DISPLAY is not set";
    std::string text;
    if (triedX && !xSet && !waylandSet) {
        text = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    } else if (triedX && (triedWayland || !waylandSet)) {
        text = xPart + ", and " + waylandPart;
    } else if (triedX) {
        text = xPart;
    } else {
        text = waylandPart;
    }
    text = "no display could be opened: " + text;
    if (chosen != nullptr && chosen[0] != '\0') {
        text += std::string(" (SDL_VIDEODRIVER=") + chosen + ")";
    }
    return text;
}

}  // namespace

namespace sdlplatform {

bool EnsureVideo()
{
    if (VideoStarted) {
        return true;
    }
    // A button released outside the client area must not be seen, so SDL
    // may not capture the mouse during drags.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Desktop displays only: without one the program must fail to start, not
    // run unseen on SDL's offscreen driver. Wayland is tried only where a
    // compositor is announced, since the attempt itself complains otherwise.
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("WAYLAND_DISPLAY") != nullptr ? "x11,wayland" : "x11");
    }
    // Xlib's handlers are ours before SDL starts, as SDL puts back at its
    // end the ones it found, and ours again once it has set its own.
    WatchXDisplay();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(ErrorNoDisplay, NoDisplayText());
        return false;
    }
    VideoStarted = true;
    WatchXDisplay();
    // For a program that ends by exit() elsewhere; main ends the video itself.
    std::atexit(EndVideoAtExit);
    InstallSignalHandlers();
    return true;
}

void EndVideo()
{
    if (!VideoStarted) {
        return;
    }
    VideoStarted = false;
    ReleaseCurrentContext();
    for (const std::unique_ptr<PlatformWindow>& window : AllWindows()) {
        DestroySdlWindow(window.get());
    }
    SDL_Quit();
}

bool CreateSdlWindow(PlatformWindow* window, bool opengl)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (opengl) {
        flags |= SDL_WINDOW_OPENGL;
    }
    SDL_DisplayMode mode;
    if (window->fullscreen && PendingFullscreenMode(&mode)) {
        flags |= SDL_WINDOW_FULLSCREEN;
    } else if (IsFramed(window->style)) {
        if (window->style & WS_THICKFRAME) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
    } else {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    SDL_Window* sdl = SDL_CreateWindow(window->title.c_str(), window->clientX, window->clientY, window->clientWidth,
                                       window->clientHeight, flags);
    if (sdl == nullptr) {
        return false;
    }
    if ((flags & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowDisplayMode(sdl, &mode);
    }
    SDL_SetWindowData(sdl, "platform", window);
    window->sdl = sdl;
    if (X11WindowOf(sdl, &window->x11Display, &window->x11Window)) {
        OwnXWindow(window->x11Window);
    }
    return true;
}

void DestroySdlWindow(PlatformWindow* window)
{
    if (window->sdl == nullptr) {
        return;
    }
    DestroyGlxDrawable(window);
    DisownXWindow(window->x11Window);
    window->x11Window = 0;
    SDL_DestroyWindow(window->sdl);
    window->sdl = nullptr;
}

void ReleaseSdlWindowIfUnused(PlatformWindow* window)
{
    if (window->destroyed && window->contexts == 0) {
        DestroySdlWindow(window);
    }
}

void LeaveFullscreen()
{
    for (const std::unique_ptr<PlatformWindow>& window : AllWindows()) {
        if (window->sdl != nullptr && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0) {
            SDL_SetWindowFullscreen(window->sdl, 0);
        }
    }
    ForgetDesktopMode();
}

PlatformWindow* OnlyShownWindow()
{
    PlatformWindow* found = nullptr;
    for (const std::unique_ptr<PlatformWindow>& window : AllWindows()) {
        if (Live(window.get()) && window->shown) {
            if (found != nullptr) {
                return nullptr;
            }
            found = window.get();
        }
    }
    return found;
}

int PostCloseToEveryWindow()
{
    int count = 0;
    for (const std::unique_ptr<PlatformWindow>& window : AllWindows()) {
        if (Live(window.get())) {
            Post(window.get(), WM_CLOSE, 0, 0);
            ++count;
        }
    }
    return count;
}

void BringOversizedWindowsBack()
{
    for (const std::unique_ptr<PlatformWindow>& record : AllWindows()) {
        PlatformWindow* window = record.get();
        if (!window->oversized) {
            continue;
        }
        window->oversized = false;
        if (!Live(window) || window->sdl == nullptr) {
            continue;
        }
        // With no window manager to hold the size hints, the layer itself
        // resizes the window back; the scene never hears of the larger size.
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window->sdl, &width, &height);
        width = std::min(width, window->maxClientWidth);
        height = std::min(height, window->maxClientHeight);
        SDL_SetWindowSize(window->sdl, width, height);
    }
}

}  // namespace sdlplatform

using namespace sdlplatform;

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL /*menu*/, DWORD /*exStyle*/)
{
    if (rect == nullptr) {
        return FALSE;
    }
    if (IsFramed(style)) {
        rect->left -= FrameBorder;
        rect->top -= FrameBorder + CaptionHeight;
        rect->right += FrameBorder;
        rect->bottom += FrameBorder;
    }
    return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    const WNDPROC procedure = layer::ClassProcedure(className);
    if (procedure == nullptr) {
        return nullptr;  // the reason is recorded
    }
    if (!EnsureVideo()) {
        return nullptr;  // the reason is recorded
    }

    PlatformWindow* window = layer::NewWindow(procedure, windowName, style);
    window->exStyle = exStyle;
    window->clientX = x;
    window->clientY = y;
    window->clientWidth = width;
    window->clientHeight = height;
    if (IsFramed(style)) {
        window->clientX += FrameBorder;
        window->clientY += FrameBorder + CaptionHeight;
        window->clientWidth -= 2 * FrameBorder;
        window->clientHeight -= 2 * FrameBorder + CaptionHeight;
    }
    if (window->clientWidth < 1) {
        window->clientWidth = 1;
    }
    if (window->clientHeight < 1) {
        window->clientHeight = 1;
    }
    SDL_DisplayMode mode;
    window->fullscreen = (style & WS_POPUP) != 0 && PendingFullscreenMode(&mode);

    if (!layer::SendCreate(window, exStyle, className, windowName, style, x, y, width, height, parent, menu, instance,
                           param)) {
        return nullptr;  // the reason is recorded
    }
    // A window that never set a pixel format still needs a place on screen.
    if (window->sdl == nullptr && !CreateSdlWindow(window, false)) {
        const std::string reason = SDL_GetError();
        DestroyWindow(window);
        Fail(ErrorWindowNotCreated, "the window could not be created: " + reason);
        return nullptr;
    }
    if (style & WS_VISIBLE) {
        ShowWindow(window, SW_SHOW);
    }
    return window;
}

BOOL ShowWindow(HWND window, int command)
{
    if (!Live(window) || window->sdl == nullptr) {
        return FALSE;
    }
    const BOOL wasVisible = window->shown ? TRUE : FALSE;
    if (command == SW_HIDE) {
        SDL_HideWindow(window->sdl);
        window->shown = false;
        return wasVisible;
    }
    SDL_DisplayMode mode;
    if (window->fullscreen && !window->shown && PendingFullscreenMode(&mode)) {
        // Showing it switches the display mode.
        RememberDesktopMode(window->x11Display, mode.w, mode.h);
    }
    SDL_ShowWindow(window->sdl);
    window->shown = true;
    window->paintPending = true;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    FitGlDrawable(window, &width, &height);
    layer::SendSizeIfChanged(window, width, height);
    return wasVisible;
}

BOOL DestroyWindow(HWND window)
{
    if (!Live(window)) {
        return FALSE;
    }
    // Off the screen first (leaving fullscreen with it), then the notice;
    // the SDL window itself stays while a GL context lives on it.
    if (window->sdl != nullptr) {
        SDL_HideWindow(window->sdl);
    }
    layer::EndWindow(window);
    ReleaseSdlWindowIfUnused(window);
    return TRUE;
}
