// The one window, the page's canvas in its frame: its creation, showing and
// destruction in a browser.
#include "platform/web/Backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace {

using layer::Live;

// The page has one canvas, so there is one window at a time.
PlatformWindow* CanvasOwner = nullptr;

std::string ProgramNameText = "program";

// The frame around the canvas: its title bar shows the window's title, and
// the page's title follows it. A popup (the fullscreen window) has no frame
// of its own to show; its canvas is already the fullscreen element.
EM_JS(void, ShowFrame, (const char* title, int popup), {
    var text = UTF8ToString(title);
    var frame = document.getElementById("window");
    var caption = document.getElementById("window-title");
    if (caption) caption.textContent = text;
    if (frame) {
        frame.hidden = false;
        frame.classList.toggle("popup", !!popup);
    }
    if (text) document.title = text;
});

// The window gone: the frame and its canvas leave the page, as a closed
// window leaves the screen.
EM_JS(void, HideFrame, (), {
    var frame = document.getElementById("window");
    if (frame) frame.hidden = true;
});

EM_JS(int, PageHasCanvas, (), {
    return document.getElementById("canvas") instanceof HTMLCanvasElement ? 1 : 0;
});

}  // namespace

namespace webplatform {

const char* ProgramName()
{
    return ProgramNameText.c_str();
}

void SetProgramName(const char* argv0)
{
    if (argv0 == nullptr || argv0[0] == '\0') {
        return;
    }
    const std::string path(argv0);
    const std::size_t slash = path.find_last_of('/');
    ProgramNameText = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace webplatform

using namespace webplatform;

// The page draws the frame around the canvas, so the outer rectangle is the
// client area: the position and size CreateWindowExA gets are the canvas's.
BOOL AdjustWindowRectEx(RECT* rect, DWORD /*style*/, BOOL /*menu*/, DWORD /*exStyle*/)
{
    return rect != nullptr ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    const WNDPROC procedure = layer::ClassProcedure(className);
    if (procedure == nullptr) {
        return nullptr;  // the reason is recorded
    }
    if (PageHasCanvas() == 0) {
        Fail(ErrorWindowNotCreated, "the page has no canvas to draw in");
        return nullptr;
    }
    if (Live(CanvasOwner)) {
        Fail(ErrorWindowNotCreated, "the page's canvas already belongs to a window");
        return nullptr;
    }
    // The browser's own "display": without WebGL nothing can be drawn, as
    // without an X server on the desktop.
    const std::string noWebGl = WebGlUnavailableReason();
    if (!noWebGl.empty()) {
        Fail(ErrorNoWebGl, noWebGl);
        return nullptr;
    }

    PlatformWindow* window = layer::NewWindow(procedure, windowName, style);
    window->clientWidth = width < 1 ? 1 : width;
    window->clientHeight = height < 1 ? 1 : height;
    CanvasOwner = window;
    emscripten_set_canvas_element_size(Canvas, window->clientWidth, window->clientHeight);

    if (!layer::SendCreate(window, exStyle, className, windowName, style, x, y, width, height, parent, menu, instance,
                           param)) {
        return nullptr;  // the reason is recorded
    }
    StartInput(window);
    if (style & WS_VISIBLE) {
        ShowWindow(window, SW_SHOW);
    }
    return window;
}

BOOL ShowWindow(HWND window, int command)
{
    if (!Live(window)) {
        return FALSE;
    }
    const BOOL wasVisible = window->shown ? TRUE : FALSE;
    if (command == SW_HIDE) {
        HideFrame();
        window->shown = false;
        return wasVisible;
    }
    ShowFrame(window->title.c_str(), (window->style & WS_POPUP) != 0 ? 1 : 0);
    window->shown = true;
    window->paintPending = true;
    layer::SendSizeIfChanged(window, window->clientWidth, window->clientHeight);
    return wasVisible;
}

BOOL DestroyWindow(HWND window)
{
    if (!Live(window)) {
        return FALSE;
    }
    HideFrame();
    layer::EndWindow(window);
    if (CanvasOwner == window) {
        StopInput();
    }
    return TRUE;
}
