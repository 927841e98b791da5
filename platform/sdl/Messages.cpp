// SDL events become window messages, read back with PeekMessageA and
// GetMessageA (the queue itself is MessageQueue.cpp).
#include "platform/sdl/Backend.h"

namespace {

PlatformWindow* WindowOf(Uint32 windowId)
{
    SDL_Window* sdl = SDL_GetWindowFromID(windowId);
    if (sdl == nullptr) {
        return nullptr;
    }
    auto* window = static_cast<PlatformWindow*>(SDL_GetWindowData(sdl, "platform"));
    return (window != nullptr && !window->destroyed) ? window : nullptr;
}

WPARAM VirtualKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<WPARAM>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<WPARAM>('0' + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return VK_F1 + static_cast<WPARAM>(key - SDLK_F1);
    }
    switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
    }
}

WPARAM ButtonFlags(Uint32 buttons)
{
    WPARAM flags = 0;
    if (buttons & SDL_BUTTON_LMASK) {
        flags |= MK_LBUTTON;
    }
    if (buttons & SDL_BUTTON_RMASK) {
        flags |= MK_RBUTTON;
    }
    if (buttons & SDL_BUTTON_MMASK) {
        flags |= MK_MBUTTON;
    }
    const SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) {
        flags |= MK_SHIFT;
    }
    if (mod & KMOD_CTRL) {
        flags |= MK_CONTROL;
    }
    return flags;
}

// True when the pointer is over the window's client area. SDL drops the
// focus as soon as the pointer leaves the window, before it queues anything
// that happens outside, so the test holds at the moment of the event.
bool PointerInside(PlatformWindow* window, int x, int y)
{
    return SDL_GetMouseFocus() == window->sdl && x >= 0 && y >= 0 && x < window->reportedWidth &&
           y < window->reportedHeight;
}

// Fits the GL drawable to a new client size and queues WM_SIZE with the
// drawable's size when it differs from the last one reported. A window made
// larger than its GL can render is put back after this pump; the scene only
// ever hears of the size it can draw.
void PostSize(PlatformWindow* window, WPARAM kind, int width, int height)
{
    if (width > 0 && height > 0) {
        const int asked = width;
        const int askedHeight = height;
        sdlplatform::FitGlDrawable(window, &width, &height);
        window->oversized = width != asked || height != askedHeight;
    }
    if (layer::NoteClientSize(window, width, height)) {
        sdlplatform::Post(window, WM_SIZE, kind, MAKELPARAM(width, height));
    }
}

void TranslateWindowEvent(PlatformWindow* window, const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (!window->minimised) {
            PostSize(window, SIZE_RESTORED, event.data1, event.data2);
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        window->minimised = true;
        PostSize(window, SIZE_MINIMIZED, 0, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: {
        window->minimised = false;
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window->sdl, &width, &height);
        PostSize(window, event.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED, width, height);
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        if (!window->paintPending) {
            window->paintPending = true;
            sdlplatform::Post(window, WM_PAINT, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        sdlplatform::Post(window, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void TranslateKey(const SDL_KeyboardEvent& event)
{
    // SDL names no window while it waits to take a new focus as its own (it
    // waits 200 ms after a display-mode change); the key came from the
    // display to a window of ours all the same, the only one there is.
    PlatformWindow* window = event.windowID != 0 ? WindowOf(event.windowID) : sdlplatform::OnlyShownWindow();
    const WPARAM key = VirtualKey(event.keysym.sym);
    if (window == nullptr || key == 0) {
        return;
    }
    layer::PostKey(window, key, event.type == SDL_KEYDOWN, event.repeat != 0, (event.keysym.mod & KMOD_ALT) != 0,
                   event.keysym.scancode);
}

void TranslateButton(const SDL_MouseButtonEvent& event)
{
    PlatformWindow* window = WindowOf(event.windowID);
    if (window == nullptr || event.which == SDL_TOUCH_MOUSEID || !PointerInside(window, event.x, event.y)) {
        return;
    }
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    UINT message;
    switch (event.button) {
    case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    default: return;
    }
    sdlplatform::Post(window, message, ButtonFlags(SDL_GetMouseState(nullptr, nullptr)),
                      MAKELPARAM(event.x, event.y));
}

void TranslateMotion(const SDL_MouseMotionEvent& event)
{
    PlatformWindow* window = WindowOf(event.windowID);
    if (window == nullptr || event.which == SDL_TOUCH_MOUSEID || !PointerInside(window, event.x, event.y)) {
        return;
    }
    sdlplatform::Post(window, WM_MOUSEMOVE, ButtonFlags(event.state), MAKELPARAM(event.x, event.y));
}

// Runs as SDL queues each event, so the pointer focus it reads is the one
// that went with that event. Every event is taken into our queue; SDL's own
// queue stays empty.
int SDLCALL TakeEvent(void* /*unused*/, SDL_Event* event)
{
    switch (event->type) {
    case SDL_WINDOWEVENT:
        if (PlatformWindow* window = WindowOf(event->window.windowID)) {
            TranslateWindowEvent(window, event->window);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event->key);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event->button);
        break;
    case SDL_MOUSEMOTION:
        TranslateMotion(event->motion);
        break;
    default:
        break;
    }
    return 0;
}

void PumpEvents()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    static bool filtering = false;
    if (!filtering) {
        SDL_SetEventFilter(TakeEvent, nullptr);
        filtering = true;
    }
    SDL_PumpEvents();
    // Outside the event filter: resizing sends events of its own.
    sdlplatform::BringOversizedWindowsBack();
    // An X error that ends the run asks every window to close.
    sdlplatform::TakeXErrors();
    // Other fullscreen runs starting and ending change what a crash gives back.
    sdlplatform::WatchDesktopMode();

    // A signal's close request waits for a window to take it.
    static bool closePending = false;
    if (sdlplatform::TakeSignalledClose()) {
        closePending = true;
    }
    if (closePending && sdlplatform::PostCloseToEveryWindow() > 0) {
        closePending = false;
    }
}

// The first waiting message; a run the display ended has failed, however
// its windows closed, so its WM_QUIT says so.
bool TakeWaiting(MSG* message, bool remove)
{
    if (!layer::TakeMessage(message, remove)) {
        return false;
    }
    if (message->message == WM_QUIT && sdlplatform::RunEndedByAnError()) {
        message->wParam = 1;
    }
    return true;
}

}  // namespace

BOOL PeekMessageA(MSG* message, HWND /*window*/, UINT /*filterMin*/, UINT /*filterMax*/, UINT remove)
{
    if (message == nullptr) {
        return FALSE;
    }
    PumpEvents();
    return TakeWaiting(message, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* message, HWND /*window*/, UINT /*filterMin*/, UINT /*filterMax*/)
{
    if (message == nullptr) {
        return -1;
    }
    for (;;) {
        PumpEvents();
        if (TakeWaiting(message, true)) {
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            return -1;  // nothing could ever arrive
        }
        SDL_Delay(1);
    }
}
