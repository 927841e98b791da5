// Pixel formats, the WebGL context and the buffer swap, in a browser. The
// context is a WebGL 1 context on the page's canvas, made the way that
// starts emscripten's emulation of the OpenGL 1.x the scenes call (the
// fixed-function pipeline, matrices, client-side arrays); the gaps in that
// emulation are closed in platform/web/gl/.
#include "platform/common/PixelFormatRequest.h"
#include "platform/web/Backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

namespace {

// One format: 8-bit red, green and blue, a depth buffer, double-buffered
// (the page shows a frame once the program yields, and the next one starts
// on an undefined buffer).
constexpr int FormatCount = 1;

// The OpenGL additions' start for a new context (GlFixes.js), with it current.
extern "C" void velkor_gl_context_made();

// Browser.createContext rather than the html5 call: it is what runs the
// emulation's start-up for the new context. The context comes back current;
// 0 when the browser gives none.
EM_JS(int, CreateWebGlContext, (int depth, int alpha, int stencil), {
    var canvas = document.getElementById("canvas");
    if (!canvas) return 0;
    var attributes = {
        majorVersion: 1,
        minorVersion: 0,
        alpha: !!alpha,
        depth: !!depth,
        stencil: !!stencil,
        antialias: false,
        premultipliedAlpha: true,
        preserveDrawingBuffer: false,
        failIfMajorPerformanceCaveat: false
    };
    var context = null;
    try {
        context = Browser.createContext(canvas, true, true, attributes);
    } catch (e) {
        context = null;
    }
    if (!context || !GL.currentContext) return 0;
    return GL.currentContext.handle;
});

// Why no WebGL 1 context can be had here, asked of a canvas of its own so
// the page's canvas keeps its first context for the program.
EM_JS(char*, WebGlProbe, (), {
    var reason = "";
    if (typeof WebGLRenderingContext === "undefined") {
        reason = "this browser has no WebGL";
    } else {
        var probe = document.createElement("canvas");
        var why = "";
        probe.addEventListener("webglcontextcreationerror", function(event) { why = event.statusMessage || ""; });
        var gl = null;
        try {
            gl = probe.getContext("webgl", { failIfMajorPerformanceCaveat: false });
        } catch (e) {
            why = String(e);
        }
        if (!gl) {
            reason = "this browser offers no WebGL (it is turned off, or its graphics are blocked)" + (why ? ": " + why : "");
        } else {
            var lose = gl.getExtension("WEBGL_lose_context");
            if (lose) lose.loseContext();
        }
    }
    return reason ? stringToNewUTF8(reason) : 0;
});

// Hands the page back to the browser until it draws its next frame: the
// frame just rendered is shown, events are delivered, and the loop goes on
// at the display's rate. A hidden page draws no frames, so the program
// waits there until it is shown again.
EM_ASYNC_JS(void, WaitForNextFrame, (), {
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});

// The first frame drawn, as a mark on the page's timeline
// ("velkor-first-frame", milliseconds from the navigation), which the load
// benchmark reads.
EM_JS(void, MarkFirstFrame, (), {
    if (typeof performance !== "undefined" && performance.mark) performance.mark("velkor-first-frame");
});

PlatformContext* Current = nullptr;
bool FrameDrawn = false;

}  // namespace

namespace webplatform {

std::string WebGlUnavailableReason()
{
    char* reason = WebGlProbe();
    if (reason == nullptr) {
        return std::string();
    }
    std::string text(reason);
    std::free(reason);
    return text;
}

}  // namespace webplatform

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request)
{
    if (dc == nullptr || dc->destroyed || !layer::RequestIsSupported(request)) {
        return 0;
    }
    return 1;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request)
{
    // A window's pixel format is set once.
    if (!layer::CanSetPixelFormat(dc, format, FormatCount, request)) {
        return FALSE;
    }
    dc->pixelFormat = format;
    return TRUE;
}

HGLRC wglCreateContext(HDC dc)
{
    if (dc == nullptr || dc->destroyed || dc->pixelFormat == 0 || dc->contexts > 0) {
        return nullptr;  // the canvas holds one WebGL context
    }
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE previous = emscripten_webgl_get_current_context();
    const int handle = CreateWebGlContext(1, 0, 0);
    if (handle == 0) {
        emscripten_webgl_make_context_current(previous);
        return nullptr;
    }
    velkor_gl_context_made();
    // A new WGL context is not current: the previous binding is put back.
    emscripten_webgl_make_context_current(previous);
    auto* context = new PlatformContext;
    context->handle = handle;
    context->window = dc;
    ++dc->contexts;
    return context;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    if (context == nullptr) {
        emscripten_webgl_make_context_current(0);
        Current = nullptr;
        return TRUE;
    }
    if (dc == nullptr || dc != context->window) {
        return FALSE;
    }
    if (emscripten_webgl_make_context_current(context->handle) != EMSCRIPTEN_RESULT_SUCCESS) {
        return FALSE;
    }
    Current = context;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context)
{
    if (context == nullptr) {
        return FALSE;
    }
    if (Current == context) {
        emscripten_webgl_make_context_current(0);
        Current = nullptr;
    }
    // The canvas keeps its WebGL context for the page's life; the record
    // goes, and the context is lost to nobody.
    --context->window->contexts;
    delete context;
    return TRUE;
}

BOOL SwapBuffers(HDC dc)
{
    if (dc == nullptr || dc->destroyed) {
        return FALSE;
    }
    if (!FrameDrawn) {
        FrameDrawn = true;
        MarkFirstFrame();
    }
    WaitForNextFrame();
    return TRUE;
}
