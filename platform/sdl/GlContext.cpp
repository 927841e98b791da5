// Pixel formats, OpenGL contexts and the buffer swap.
#include <epoxy/gl.h>

#include "platform/common/PixelFormatRequest.h"
#include "platform/sdl/Backend.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// What the GL's loader writes to stderr while a window's GL is set up (Mesa
// names a driver it could not load there, and nowhere else): taken into a
// file of its own from the pixel format to the new context. When the set-up
// works it is written on to stderr as it was; when it fails, its words are
// the reason's.
class LoaderOutput {
public:
    void Begin()
    {
        if (saved_ >= 0) {
            return;
        }
        if (file_ < 0) {
            file_ = memfd_create("velkor-gl-loader", MFD_CLOEXEC);
        }
        std::fflush(stderr);
        saved_ = file_ >= 0 ? dup(STDERR_FILENO) : -1;
        if (saved_ >= 0 && dup2(file_, STDERR_FILENO) < 0) {
            close(saved_);
            saved_ = -1;
        }
    }

    // Stderr back; what the loader wrote meanwhile is kept.
    void Pause()
    {
        if (saved_ < 0) {
            return;
        }
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    // Writes what was kept on to stderr and forgets it.
    void PassOn()
    {
        Pause();
        const std::string text = Take();
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t written = write(STDERR_FILENO, text.data() + done, text.size() - done);
            if (written <= 0) {
                break;
            }
            done += static_cast<std::size_t>(written);
        }
    }

    // The loader's complaints, without their "libGL error: " lead, joined
    // by "; ", and forgets what was kept; empty when it made none.
    std::string Words(bool* driverFailed)
    {
        Pause();
        const std::string text = Take();
        std::string words;
        *driverFailed = false;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            std::string line = text.substr(start, end - start);
            start = end + 1;
            const std::string lead = "libGL error: ";
            if (line.compare(0, lead.size(), lead) == 0) {
                line.erase(0, lead.size());
            }
            if (line.empty()) {
                continue;
            }
            if (line.find("MESA-LOADER") != std::string::npos || line.find("failed to load driver") != std::string::npos) {
                *driverFailed = true;
            }
            words += (words.empty() ? "" : "; ") + line;
        }
        return words;
    }

private:
    std::string Take()
    {
        std::string text;
        if (file_ < 0) {
            return text;
        }
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t got = pread(file_, buffer, sizeof buffer, at);
            if (got <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
            at += got;
        }
        if (ftruncate(file_, 0) != 0) {
            text.clear();
        }
        return text;
    }

    int file_ = -1;
    int saved_ = -1;
};

LoaderOutput Loader;

// The reason of a GL set-up that failed, with the loader's words: a driver
// that did not load is named as such, whatever else failed after it.
std::string WithLoaderWords(const std::string& reason)
{
    bool driverFailed = false;
    const std::string words = Loader.Words(&driverFailed);
    if (driverFailed) {
        return "the OpenGL driver did not load: " + words;
    }
    return words.empty() ? reason : reason + " (" + words + ")";
}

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
    Loader.Begin();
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
            Loader.PassOn();
            return FALSE;
        }
        dc->pixelFormat = choice;
        Loader.Pause();  // until the context is made
        return TRUE;
    }
    sdlplatform::Fail(sdlplatform::ErrorNoOpenGl, WithLoaderWords(NoOpenGlText(reason)));
    return FALSE;
}

HGLRC wglCreateContext(HDC dc)
{
    if (dc == nullptr || dc->destroyed || dc->sdl == nullptr || dc->pixelFormat == 0) {
        return nullptr;
    }
    void* handle = nullptr;
    Loader.Begin();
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
        sdlplatform::Fail(sdlplatform::ErrorNoOpenGl, WithLoaderWords(DisplayName() + " made no OpenGL context"));
        return nullptr;
    }
    Loader.PassOn();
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

void GiveStderrBack()
{
    Loader.Pause();
}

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
