// Pixel formats, OpenGL contexts and the buffer swap.
#include "platform/SdlPlatform.h"

#include <SDL_opengl.h>

#include <algorithm>

namespace {

// The formats the layer offers, best first: 8-bit red, green and blue with
// 32, 24 or 16 bits of depth. ChoosePixelFormat names the closest to a
// request; SetPixelFormat falls back down the list until the display has one.
constexpr int DepthChoices[] = {32, 24, 16};
constexpr int FormatCount = static_cast<int>(sizeof DepthChoices / sizeof DepthChoices[0]);

bool RequestIsSupported(const PIXELFORMATDESCRIPTOR* request)
{
    return request != nullptr && request->nSize == sizeof(PIXELFORMATDESCRIPTOR) &&
           (request->dwFlags & PFD_SUPPORT_OPENGL) != 0 && (request->dwFlags & PFD_DRAW_TO_WINDOW) != 0 &&
           request->iPixelType == PFD_TYPE_RGBA;
}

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

// The largest client size the current context can render into: the
// window's buffers are as large as its client area, so it may be no larger
// than a viewport, a renderbuffer or a texture may be. GL errors from a query
// the context does not know are taken back, so none is left for the scene.
void LearnRenderableSize(PlatformWindow* window)
{
    using GetIntegers = void(APIENTRY*)(GLenum, GLint*);
    using GetError = GLenum(APIENTRY*)();
    auto getIntegers = reinterpret_cast<GetIntegers>(SDL_GL_GetProcAddress("glGetIntegerv"));
    auto getError = reinterpret_cast<GetError>(SDL_GL_GetProcAddress("glGetError"));
    if (getIntegers == nullptr || getError == nullptr) {
        return;
    }
    GLint viewport[2] = {0, 0};
    GLint texture = 0;
    GLint renderbuffer = 0;
    getIntegers(GL_MAX_VIEWPORT_DIMS, viewport);
    getIntegers(GL_MAX_TEXTURE_SIZE, &texture);
    getIntegers(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    for (int i = 0; i < 8 && getError() != GL_NO_ERROR; ++i) {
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
}

}  // namespace

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request)
{
    if (dc == nullptr || dc->destroyed || !RequestIsSupported(request) || !sdlplatform::EnsureVideo()) {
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
    if (dc == nullptr || dc->destroyed || dc->pixelFormat != 0 || format < 1 || format > FormatCount ||
        !RequestIsSupported(request)) {
        return FALSE;
    }
    if (dc->sdl != nullptr) {
        return FALSE;
    }
    for (int choice = format; choice <= FormatCount; ++choice) {
        SetAttributes(request, DepthChoices[choice - 1]);
        if (sdlplatform::CreateSdlWindow(dc, true)) {
            dc->pixelFormat = choice;
            return TRUE;
        }
    }
    return FALSE;
}

HGLRC wglCreateContext(HDC dc)
{
    if (dc == nullptr || dc->destroyed || dc->sdl == nullptr || dc->pixelFormat == 0) {
        return nullptr;
    }
    // SDL makes a new context current; a new WGL context is not, so the
    // previous binding is put back.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    SDL_GLContext sdl = SDL_GL_CreateContext(dc->sdl);
    if (sdl == nullptr) {
        return nullptr;
    }
    SDL_GL_MakeCurrent(previousContext != nullptr ? previousWindow : dc->sdl, previousContext);
    auto* context = new PlatformContext;
    context->sdl = sdl;
    context->window = dc;
    ++dc->contexts;
    return context;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    if (context == nullptr) {
        SDL_Window* current = SDL_GL_GetCurrentWindow();
        if (current != nullptr) {
            SDL_GL_MakeCurrent(current, nullptr);
        }
        return TRUE;
    }
    if (dc == nullptr || dc->sdl == nullptr || dc != context->window) {
        return FALSE;
    }
    if (SDL_GL_MakeCurrent(dc->sdl, context->sdl) != 0) {
        return FALSE;
    }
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
    if (SDL_GL_GetCurrentContext() == context->sdl) {
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    }
    SDL_GL_DeleteContext(context->sdl);
    PlatformWindow* window = context->window;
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
    SDL_GL_SwapWindow(dc->sdl);
    return TRUE;
}
