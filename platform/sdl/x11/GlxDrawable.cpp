// On X11, a window's OpenGL draws into a child window of the SDL window
// that fills its client area and that only this layer sizes. The GL makes
// its buffers as large as the drawable it finds at each frame, and without
// a window manager any client may resize a top-level window to any size at
// any moment (32767 x 32767 overflows llvmpipe's buffer arithmetic), so the
// drawable must be a window no other client sizes. The child selects no
// input: every key, button and motion event goes on to the SDL window.
#include <epoxy/glx.h>

#include "platform/sdl/Backend.h"

#include <SDL_syswm.h>

namespace {

Display* DisplayOf(const PlatformWindow* window)
{
    return static_cast<Display*>(window->x11Display);
}

}  // namespace

namespace sdlplatform {

bool X11WindowOf(SDL_Window* sdl, void** display, unsigned long* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdl == nullptr || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    *display = info.info.x11.display;
    *window = info.info.x11.window;
    return true;
}

int X11ScreenDepth()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 0;
    }
    const int depth = DefaultDepth(display, DefaultScreen(display));
    XCloseDisplay(display);
    return depth;
}

bool MakeGlxDrawable(PlatformWindow* window, int width, int height)
{
    void* x11Display = nullptr;
    unsigned long parent = 0;
    if (!X11WindowOf(window->sdl, &x11Display, &parent)) {
        return true;  // another system: the GL draws on the SDL window itself
    }
    Display* display = static_cast<Display*>(x11Display);
    XWindowAttributes parentAttributes;
    if (XGetWindowAttributes(display, parent, &parentAttributes) == 0) {
        return false;
    }
    // The visual SDL chose for its GL window, so the context fits both.
    XSetWindowAttributes attributes{};
    attributes.colormap = parentAttributes.colormap;
    attributes.background_pixmap = None;  // never cleared by the server: frames only
    attributes.border_pixel = 0;
    attributes.event_mask = NoEventMask;
    const Window child = XCreateWindow(display, parent, 0, 0, static_cast<unsigned int>(width),
                                       static_cast<unsigned int>(height), 0, parentAttributes.depth, InputOutput,
                                       parentAttributes.visual, CWColormap | CWBackPixmap | CWBorderPixel | CWEventMask,
                                       &attributes);
    if (child == 0) {
        return false;
    }
    XMapWindow(display, child);
    XFlush(display);
    OwnXWindow(child);
    window->x11Display = display;
    window->glxDrawable = child;
    window->glxVisual = XVisualIDFromVisual(parentAttributes.visual);
    return true;
}

void SizeGlxDrawable(PlatformWindow* window, int width, int height)
{
    if (window->glxDrawable == 0 || width < 1 || height < 1) {
        return;
    }
    XResizeWindow(DisplayOf(window), window->glxDrawable, static_cast<unsigned int>(width),
                  static_cast<unsigned int>(height));
    XFlush(DisplayOf(window));
}

void DestroyGlxDrawable(PlatformWindow* window)
{
    if (window->glxDrawable == 0) {
        return;
    }
    DisownXWindow(window->glxDrawable);
    XDestroyWindow(DisplayOf(window), window->glxDrawable);
    XFlush(DisplayOf(window));
    window->glxDrawable = 0;
}

void* CreateGlxContext(PlatformWindow* window)
{
    XVisualInfo wanted{};
    wanted.visualid = window->glxVisual;
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(DisplayOf(window), VisualIDMask, &wanted, &count);
    if (visual == nullptr) {
        return nullptr;
    }
    // A plain context, with no profile or version asked for: whatever
    // OpenGL the display offers, with the fixed-function pipeline.
    GLXContext context = glXCreateContext(DisplayOf(window), visual, nullptr, True);
    XFree(visual);
    return context;
}

bool MakeGlxCurrent(PlatformWindow* window, void* context)
{
    return glXMakeCurrent(DisplayOf(window), window->glxDrawable, static_cast<GLXContext>(context)) == True;
}

void ReleaseGlxCurrent(PlatformWindow* window)
{
    glXMakeCurrent(DisplayOf(window), None, nullptr);
}

void DeleteGlxContext(PlatformWindow* window, void* context)
{
    glXDestroyContext(DisplayOf(window), static_cast<GLXContext>(context));
}

void SwapGlxBuffers(PlatformWindow* window)
{
    glXSwapBuffers(DisplayOf(window), window->glxDrawable);
}

}  // namespace sdlplatform
