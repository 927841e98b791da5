// GlTestWindow in a browser page: a canvas of its own on the page, with a
// WebGL context made as the web layer makes the programs' (emscripten's
// OpenGL emulation and the backend's additions), current. A suite built so
// runs in headless Chromium (tests/web/run-page-suite.mjs).
#include "testkit/GlTestWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>

extern "C" void velkor_gl_context_made();

namespace {

// The drawing buffer is kept between frames, so a pixel can still be read
// after Swap, which here only marks the end of a frame.
EM_JS(int, MakeTestCanvas, (int width, int height), {
    var canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    document.body.appendChild(canvas);
    var context = Browser.createContext(canvas, true, true, {
        majorVersion: 1, minorVersion: 0, alpha: false, depth: true, stencil: false, antialias: false,
        preserveDrawingBuffer: true, failIfMajorPerformanceCaveat: false
    });
    if (!context || !GL.currentContext) {
        canvas.remove();
        return 0;
    }
    GL.currentContext.testCanvas = canvas;
    return GL.currentContext.handle;
});

// Gives the context back to the browser at once (a page has a few live
// contexts at most) and takes the canvas off the page.
EM_JS(void, DropTestCanvas, (int handle), {
    var context = GL.getContext(handle);
    if (!context) return;
    var lose = context.GLctx.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
    if (context.testCanvas) context.testCanvas.remove();
    GL.deleteContext(handle);
});

}  // namespace

bool GlTestWindow::Create(int width, int height)
{
    const int handle = MakeTestCanvas(width, height);
    if (handle == 0) {
        return false;
    }
    velkor_gl_context_made();
    window_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(handle));
    context_ = window_;
    return true;
}

void GlTestWindow::Destroy()
{
    if (context_ != nullptr) {
        const int handle = static_cast<int>(reinterpret_cast<std::intptr_t>(context_));
        if (emscripten_webgl_get_current_context() == handle) {
            emscripten_webgl_make_context_current(0);
        }
        DropTestCanvas(handle);
    }
}

void GlTestWindow::ReleaseContext()
{
    emscripten_webgl_make_context_current(0);
}

void GlTestWindow::Swap()
{
    glFlush();
}
