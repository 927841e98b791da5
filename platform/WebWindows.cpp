// Window classes, the one window (the page's canvas in its frame), painting
// and the default window procedure, in a browser.
#include "platform/LastError.h"
#include "platform/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <vector>

struct PlatformIcon {};
struct PlatformCursor {};

namespace {

struct WindowClass {
    std::string name;
    WNDPROC procedure;
};

std::vector<WindowClass> Classes;

// Window records live until the page goes, so a handle kept by a caller
// never dangles; a destroyed window just stops taking messages.
std::vector<std::unique_ptr<PlatformWindow>> Windows;

// The page has one canvas, so there is one window at a time.
PlatformWindow* CanvasOwner = nullptr;

std::string ProgramNameText = "program";

const WindowClass* FindClass(LPCSTR name)
{
    for (const WindowClass& windowClass : Classes) {
        if (windowClass.name == name) {
            return &windowClass;
        }
    }
    return nullptr;
}

bool Live(HWND window)
{
    return window != nullptr && !window->destroyed;
}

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

// The first showing sizes the scene before its Init.
void SendSizeIfChanged(PlatformWindow* window)
{
    const int width = window->clientWidth;
    const int height = window->clientHeight;
    if (width == window->reportedWidth && height == window->reportedHeight) {
        return;
    }
    window->reportedWidth = width;
    window->reportedHeight = height;
    webplatform::Send(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

}  // namespace

namespace webplatform {

void Fail(DWORD code, const std::string& text)
{
    RecordLastError(code, text);
}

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

LRESULT Send(PlatformWindow* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Live(window) || window->procedure == nullptr) {
        return 0;
    }
    return window->procedure(window, message, wParam, lParam);
}

}  // namespace webplatform

using namespace webplatform;

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    static PlatformIcon application;
    static PlatformIcon logo;
    if (instance != nullptr) {
        return nullptr;  // the layer has no resources of its own modules
    }
    if (name == IDI_APPLICATION) {
        return &application;
    }
    if (name == IDI_WINLOGO) {
        return &logo;
    }
    return nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    static PlatformCursor arrow;  // the page's default cursor is the arrow
    if (instance == nullptr && name == IDC_ARROW) {
        return &arrow;
    }
    return nullptr;
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA) || windowClass->lpfnWndProc == nullptr ||
        windowClass->lpszClassName == nullptr || windowClass->lpszClassName[0] == '\0' ||
        FindClass(windowClass->lpszClassName) != nullptr) {
        return 0;
    }
    Classes.push_back(WindowClass{windowClass->lpszClassName, windowClass->lpfnWndProc});
    return static_cast<ATOM>(0xC000 + Classes.size());
}

// The page draws the frame around the canvas, so the outer rectangle is the
// client area: the position and size CreateWindowExA gets are the canvas's.
BOOL AdjustWindowRectEx(RECT* rect, DWORD /*style*/, BOOL /*menu*/, DWORD /*exStyle*/)
{
    return rect != nullptr ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    const WindowClass* windowClass = className != nullptr ? FindClass(className) : nullptr;
    if (windowClass == nullptr) {
        Fail(ERROR_CANNOT_FIND_WND_CLASS, "");
        return nullptr;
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

    auto record = std::make_unique<PlatformWindow>();
    PlatformWindow* window = record.get();
    window->procedure = windowClass->procedure;
    window->title = windowName != nullptr ? windowName : "";
    window->style = style;
    window->clientWidth = width < 1 ? 1 : width;
    window->clientHeight = height < 1 ? 1 : height;
    Windows.push_back(std::move(record));
    CanvasOwner = window;
    emscripten_set_canvas_element_size(Canvas, window->clientWidth, window->clientHeight);

    CREATESTRUCTA create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    if (Send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        Fail(ErrorWindowNotCreated, "the window procedure refused the window's creation");
        return nullptr;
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
    SendSizeIfChanged(window);
    return wasVisible;
}

BOOL UpdateWindow(HWND window)
{
    if (!Live(window)) {
        return FALSE;
    }
    if (window->paintPending) {
        Send(window, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL DestroyWindow(HWND window)
{
    if (!Live(window)) {
        return FALSE;
    }
    HideFrame();
    window->shown = false;
    Send(window, WM_DESTROY, 0, 0);
    window->destroyed = true;
    DiscardMessages(window);
    if (CanvasOwner == window) {
        StopInput();
    }
    return TRUE;
}

HDC GetDC(HWND window)
{
    return Live(window) ? window : nullptr;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    if (!Live(window) || paint == nullptr) {
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    paint->hdc = window;
    paint->fErase = FALSE;  // no background brush: nothing is ever erased
    paint->rcPaint.right = window->reportedWidth > 0 ? window->reportedWidth : 0;
    paint->rcPaint.bottom = window->reportedHeight > 0 ? window->reportedHeight : 0;
    window->paintPending = false;
    return window;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* /*paint*/)
{
    return Live(window) ? TRUE : FALSE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the window to close, as the system menu would.
        if (wParam == VK_F4 && (lParam & (LPARAM{1} << 29)) != 0) {
            Send(window, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_PAINT:
        if (Live(window)) {
            window->paintPending = false;
        }
        return 0;
    default:
        return 0;
    }
}
