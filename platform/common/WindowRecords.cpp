// The window records, sending messages to them, their creation and
// destruction as far as both implementations do them alike, painting and
// the default window procedure.
#include "platform/common/BackendWindow.h"
#include "platform/common/LastError.h"
#include "platform/common/MessageQueue.h"
#include "platform/common/WindowRecords.h"

namespace {

// Owns every window record. Each is allocated on its own, so a handle stays valid while the vector
// grows, and a destroyed record stays here so that Live can still read its flag through an old
// handle.
std::vector<std::unique_ptr<PlatformWindow>> Windows;

}  // namespace

namespace layer {

bool Live(const PlatformWindow* window)
{
    return window != nullptr && !window->destroyed;
}

LRESULT Send(PlatformWindow* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Live(window) || window->procedure == nullptr) {
        return 0;
    }
    return window->procedure(window, message, wParam, lParam);
}

PlatformWindow* NewWindow(WNDPROC procedure, LPCSTR title, DWORD style)
{
    auto record = std::make_unique<PlatformWindow>();
    // The handle is taken before the move below, which leaves record empty.
    PlatformWindow* window = record.get();
    window->procedure = procedure;
    window->title = title != nullptr ? title : "";
    window->style = style;
    Windows.push_back(std::move(record));
    return window;
}

const std::vector<std::unique_ptr<PlatformWindow>>& AllWindows()
{
    return Windows;
}

bool SendCreate(PlatformWindow* window, DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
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
    // create lives on this stack frame, so the pointer in lParam is good only while the procedure
    // handles WM_CREATE. An answer of -1 refuses the window; any other lets it stand.
    if (Send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        // Recorded after DestroyWindow, so this is the error the caller reads even if the
        // destruction set another.
        Fail(ErrorWindowNotCreated, "the window procedure refused the window's creation");
        return false;
    }
    return true;
}

bool NoteClientSize(PlatformWindow* window, int width, int height)
{
    if (width == window->reportedWidth && height == window->reportedHeight) {
        return false;
    }
    // Stored before SendSizeIfChanged sends WM_SIZE, so a handler that causes the same size to be
    // reported again does not get a second message.
    window->reportedWidth = width;
    window->reportedHeight = height;
    return true;
}

void SendSizeIfChanged(PlatformWindow* window, int width, int height)
{
    if (NoteClientSize(window, width, height)) {
        // Each dimension keeps its low 16 bits: 800 by 600 travels as 0x02580320.
        Send(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    }
}

void EndWindow(PlatformWindow* window)
{
    window->shown = false;
    // WM_DESTROY must go out before destroyed is set, because Send ignores a window that is no
    // longer live. Discarding comes last, so messages the handler posts to its own window are
    // dropped too.
    Send(window, WM_DESTROY, 0, 0);
    window->destroyed = true;
    DiscardMessages(window);
}

}  // namespace layer

using layer::Live;
using layer::Send;

BOOL UpdateWindow(HWND window)
{
    if (!Live(window)) {
        return FALSE;
    }
    // The procedure is called directly, not through the queue. The flag is cleared by BeginPaint
    // or DefWindowProcA, so a procedure that reaches neither gets WM_PAINT again on the next call.
    if (window->paintPending) {
        Send(window, WM_PAINT, 0, 0);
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
    // The whole client area counts as needing paint; a reported size that is not positive becomes
    // 0.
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
            // Bit 29 is the Alt bit PostKey sets. WM_CLOSE goes through the window's own
            // procedure, which can keep the window open by not passing it on here.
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
