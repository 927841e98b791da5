// Pixel formats, OpenGL contexts and the buffer swap.
#include <epoxy/gl.h>

#include "platform/common/PixelFormatRequest.h"
#include "platform/sdl/Backend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The formats the layer offers, best first: 8-bit red, green and blue with
// 32, 24 or 16 bits of depth. ChoosePixelFormat names the closest to a
// request; SetPixelFormat falls back down the list until the display has one.
constexpr int DepthChoices[] = {32, 24, 16};
constexpr int FormatCount = static_cast<int>(sizeof DepthChoices / sizeof DepthChoices[0]);

void SetAttributes(const PIXELFORMATDESCRIPTOR* request, int depth)
{
    SDL_GL_ResetAttributes();
    // No profile and no version: SDL then asks GLX for a plain context, which
    // is whatever OpenGL the display offers with the fixed-function pipeline
    // (a compatibility context), down to 1.1. Asking for a compatibility
    // profile would make it ask for 2.1 or better, and get nothing below.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request->cAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request->cStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (request->dwFlags & PFD_DOUBLEBUFFER) != 0 ? 1 : 0);
}

// The display the GL was asked of, in words: "the X server at :0".
std::string DisplayName()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "wayland") == 0) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        return std::string("the Wayland compositor at ") + (name != nullptr ? name : "wayland-0");
    }
    const char* name = std::getenv("DISPLAY");
    return std::string("the X server at ") + (name != nullptr ? name : "");
}

// Why the display gave no GL window, naming the display and what it lacks;
// SDL says only what it looked for.
std::string NoOpenGlText(const std::string& sdlReason)
{
    if (sdlReason.find("GLX is not supported") != std::string::npos) {
        // An X server offers GLX only on a screen deep enough for it.
        std::string text = DisplayName() + " offers no GLX";
        const int depth = sdlplatform::X11ScreenDepth();
        if (depth > 0 && depth < 24) {
            text += " (its screen is " + std::to_string(depth) + " bits deep)";
        }
        return text;
    }
    if (sdlReason.find("matching GLX visual") != std::string::npos) {
        return DisplayName() + " has no GLX visual with 8-bit red, green and blue and a depth buffer";
    }
    return DisplayName() + " gave no OpenGL window: " + sdlReason;
}

// The context current now, so that releasing it knows its kind and window.
PlatformContext* Current = nullptr;

// The largest client size the current context can render into: the
// window's buffers are as large as its client area, so it may be no larger
// than a viewport, a renderbuffer or a texture may be. GL errors from a query
// the context does not know are taken back, so none is left for the scene.
void LearnRenderableSize(PlatformWindow* window)
{
    GLint viewport[2] = {0, 0};
    GLint texture = 0;
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    int width = viewport[0];
    int height = viewport[1];
    for (const GLint limit : {texture, renderbuffer}) {
        if (limit > 0) {
            width = width > 0 ? std::min<int>(width, limit) : limit;
            height = height > 0 ? std::min<int>(height, limit) : limit;
        }
    }
    if (width <= 0 || height <= 0) {
        return;
    }
    window->maxClientWidth = width;
    window->maxClientHeight = height;
    // For a window manager; without one the layer itself holds the limit.
    SDL_SetWindowMaximumSize(window->sdl, width, height);
    int clientWidth = 0;
    int clientHeight = 0;
    SDL_GetWindowSize(window->sdl, &clientWidth, &clientHeight);
    sdlplatform::FitGlDrawable(window, &clientWidth, &clientHeight);
}

void ReleaseCurrent()
{
    if (Current == nullptr) {
        return;
    }
    PlatformWindow* window = Current->window;
    if (window->glxDrawable != 0) {
        sdlplatform::ReleaseGlxCurrent(window);
    } else if (window->sdl != nullptr) {
        SDL_GL_MakeCurrent(window->sdl, nullptr);
    }
    Current = nullptr;
}

}  // namespace

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request)
{
    if (dc == nullptr || dc->destroyed || !layer::RequestIsSupported(request) || !sdlplatform::EnsureVideo()) {
        return 0;
    }
    for (int format = 1; format <= FormatCount; ++format) {
        if (request->cDepthBits >= DepthChoices[format - 1]) {
            return format;
        }
    }
    return FormatCount;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request)
{
    // A window's pixel format is set once.
    if (!layer::CanSetPixelFormat(dc, format, FormatCount, request)) {
        return FALSE;
    }
    if (dc->sdl != nullptr) {
        return FALSE;
    }
    std::string reason;
    for (int choice = format; choice <= FormatCount; ++choice) {
        SetAttributes(request, DepthChoices[choice - 1]);
        if (!sdlplatform::CreateSdlWindow(dc, true)) {
            if (reason.empty()) {
                reason = SDL_GetError();
            }
            continue;
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(dc->sdl, &width, &height);
        if (!sdlplatform::MakeGlxDrawable(dc, width, height)) {
            sdlplatform::DestroySdlWindow(dc);
            return FALSE;
        }
        dc->pixelFormat = choice;
        return TRUE;
    }
    sdlplatform::Fail(sdlplatform::ErrorNoOpenGl, NoOpenGlText(reason));
    return FALSE;
}

HGLRC wglCreateContext(HDC dc)
{
    if (dc == nullptr || dc->destroyed || dc->sdl == nullptr || dc->pixelFormat == 0) {
        return nullptr;
    }
    void* handle = nullptr;
    if (dc->glxDrawable != 0) {
        handle = sdlplatform::CreateGlxContext(dc);
    } else {
        // SDL makes a new context current; a new WGL context is not, so the
        // previous binding is put back.
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
        handle = SDL_GL_CreateContext(dc->sdl);
        if (handle != nullptr) {
            SDL_GL_MakeCurrent(previousContext != nullptr ? previousWindow : dc->sdl, previousContext);
        }
    }
    if (handle == nullptr) {
        sdlplatform::Fail(sdlplatform::ErrorNoOpenGl, DisplayName() + " made no OpenGL context");
        return nullptr;
    }
    auto* context = new PlatformContext;
    context->handle = handle;
    context->window = dc;
    ++dc->contexts;
    return context;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    if (context == nullptr) {
        ReleaseCurrent();
        return TRUE;
    }
    if (dc == nullptr || dc->sdl == nullptr || dc != context->window) {
        return FALSE;
    }
    const bool made = dc->glxDrawable != 0 ? sdlplatform::MakeGlxCurrent(dc, context->handle)
                                           : SDL_GL_MakeCurrent(dc->sdl, context->handle) == 0;
    if (!made) {
        sdlplatform::Fail(sdlplatform::ErrorNoOpenGl, "the OpenGL context from " + DisplayName() + " could not be made current");
        return FALSE;
    }
    Current = context;
    if (dc->maxClientWidth == 0) {
        LearnRenderableSize(dc);
    }
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context)
{
    if (context == nullptr) {
        return FALSE;
    }
    if (Current == context) {
        ReleaseCurrent();
    }
    PlatformWindow* window = context->window;
    if (window->glxDrawable != 0) {
        sdlplatform::DeleteGlxContext(window, context->handle);
    } else {
        SDL_GL_DeleteContext(context->handle);
    }
    --window->contexts;
    delete context;
    sdlplatform::ReleaseSdlWindowIfUnused(window);
    return TRUE;
}

BOOL SwapBuffers(HDC dc)
{
    if (dc == nullptr || dc->sdl == nullptr) {
        return FALSE;
    }
    if (dc->glxDrawable != 0) {
        sdlplatform::SwapGlxBuffers(dc);
    } else {
        SDL_GL_SwapWindow(dc->sdl);
    }
    return TRUE;
}

namespace sdlplatform {

void ReleaseCurrentContext()
{
    ReleaseCurrent();
}

void FitGlDrawable(PlatformWindow* window, int* width, int* height)
{
    if (window->maxClientWidth > 0) {
        *width = std::min(*width, window->maxClientWidth);
        *height = std::min(*height, window->maxClientHeight);
    }
    SizeGlxDrawable(window, *width, *height);
}

}  // namespace sdlplatform
