// The page's events turned into window messages (the queue itself is
// MessageQueue.cpp): the
// same messages, with the same filtering, as the SDL layer posts. Mouse
// buttons and movements count only over the client area (the canvas's
// drawing, scaled as the page shows it), keys anywhere on the page while no
// message box is open, and the frame's close button is the window's.
#include "platform/web/Backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>

namespace {

using layer::Live;

PlatformWindow* InputWindow = nullptr;

// DOM key codes for the keys the layer passes on are the virtual-key codes
// themselves: letters as upper-case ASCII whatever the shift state, digits
// of the main row, F1 to F12, the named keys and the punctuation keys,
// where Firefox alone gives - and = codes of its own. The numeric keypad,
// like the SDL layer's, gives nothing.
WPARAM VirtualKey(unsigned long keyCode)
{
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')) {
        return static_cast<WPARAM>(keyCode);
    }
    if (keyCode >= VK_F1 && keyCode <= VK_F12) {
        return static_cast<WPARAM>(keyCode);
    }
    switch (keyCode) {
    case VK_ESCAPE:
    case VK_RETURN:
    case VK_SPACE:
    case VK_TAB:
    case VK_BACK:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_HOME:
    case VK_OEM_PLUS:
    case VK_OEM_MINUS:
    case VK_OEM_2:
    case VK_OEM_4:
    case VK_OEM_6: return static_cast<WPARAM>(keyCode);
    case 61: return VK_OEM_PLUS;    // Firefox's =
    case 173: return VK_OEM_MINUS;  // Firefox's -
    default: return 0;
    }
}

// Keys whose browser default would move the page or the focus under the
// program (scrolling, tabbing, F1's help page, Firefox's quick find on /);
// others keep theirs (F5 reloads, F11 and F12 stay the browser's).
bool TakesDefault(WPARAM key)
{
    switch (key) {
    case VK_F1:
    case VK_OEM_2:
    case VK_HOME:
    case VK_SPACE:
    case VK_TAB:
    case VK_BACK:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return true;
    default: return false;
    }
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* /*data*/)
{
    PlatformWindow* window = InputWindow;
    if (!Live(window) || webplatform::MessageBoxOpen()) {
        return EM_FALSE;
    }
    const WPARAM key = VirtualKey(event->keyCode);
    if (key == 0) {
        return EM_FALSE;
    }
    // The page gives no scan code.
    layer::PostKey(window, key, eventType == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat != 0, event->altKey != 0, 0);
    // With Ctrl or the meta key held the key is the browser's shortcut.
    return (TakesDefault(key) && !event->ctrlKey && !event->metaKey) ? EM_TRUE : EM_FALSE;
}

// The client pixel under a mouse event, from its position over the canvas
// element: the drawing buffer is shown scaled to the element's box, keeping
// its proportions and centred in it (object-fit: contain, as in fullscreen).
// False outside the shown client area.
bool ClientPosition(const PlatformWindow* window, const EmscriptenMouseEvent* event, int* x, int* y)
{
    double boxWidth = 0.0;
    double boxHeight = 0.0;
    if (emscripten_get_element_css_size(webplatform::Canvas, &boxWidth, &boxHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        boxWidth <= 0.0 || boxHeight <= 0.0) {
        return false;
    }
    const double scale = std::fmin(boxWidth / window->clientWidth, boxHeight / window->clientHeight);
    const double left = (boxWidth - window->clientWidth * scale) / 2.0;
    const double top = (boxHeight - window->clientHeight * scale) / 2.0;
    const double cx = std::floor((static_cast<double>(event->targetX) - left) / scale);
    const double cy = std::floor((static_cast<double>(event->targetY) - top) / scale);
    if (cx < 0.0 || cy < 0.0 || cx >= window->clientWidth || cy >= window->clientHeight) {
        return false;
    }
    *x = static_cast<int>(cx);
    *y = static_cast<int>(cy);
    return true;
}

WPARAM ButtonFlags(const EmscriptenMouseEvent* event)
{
    WPARAM flags = 0;
    if (event->buttons & 1) {
        flags |= MK_LBUTTON;
    }
    if (event->buttons & 2) {
        flags |= MK_RBUTTON;
    }
    if (event->buttons & 4) {
        flags |= MK_MBUTTON;
    }
    if (event->shiftKey) {
        flags |= MK_SHIFT;
    }
    if (event->ctrlKey) {
        flags |= MK_CONTROL;
    }
    return flags;
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void* /*data*/)
{
    PlatformWindow* window = InputWindow;
    int x = 0;
    int y = 0;
    if (!Live(window) || webplatform::MessageBoxOpen() || !ClientPosition(window, event, &x, &y)) {
        return EM_FALSE;
    }
    if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        webplatform::Post(window, WM_MOUSEMOVE, ButtonFlags(event), MAKELPARAM(x, y));
        return EM_TRUE;
    }
    const bool down = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN;
    UINT message;
    switch (event->button) {
    case 0: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case 1: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    case 2: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    default: return EM_FALSE;
    }
    webplatform::Post(window, message, ButtonFlags(event), MAKELPARAM(x, y));
    // No text selection or drag of the canvas image starts under a drag.
    return EM_TRUE;
}

EM_BOOL OnClose(int /*eventType*/, const EmscriptenMouseEvent* /*event*/, void* /*data*/)
{
    if (Live(InputWindow) && !webplatform::MessageBoxOpen()) {
        webplatform::Post(InputWindow, WM_CLOSE, 0, 0);
    }
    return EM_TRUE;
}

// A lost context never comes back for this run: the page says so, and the
// run ends through its end sequence with exit code 1.
EM_BOOL OnContextLost(int /*eventType*/, const void* /*reserved*/, void* /*data*/)
{
    std::fprintf(stderr, "%s: the WebGL context was lost (the browser took it back); the program ends\n",
                 webplatform::ProgramName());
    PostQuitMessage(1);
    return EM_FALSE;
}

// The right button's drag needs the canvas without its context menu.
EM_JS(void, SetContextMenu, (int allowed), {
    var canvas = document.getElementById("canvas");
    if (canvas) canvas.oncontextmenu = allowed ? null : function(event) { event.preventDefault(); };
});

// Listens to the page's events, or (on false) stops: a null callback
// removes the listener.
void Listen(bool on)
{
    const em_key_callback_func key = on ? OnKey : nullptr;
    const em_mouse_callback_func mouse = on ? OnMouse : nullptr;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, key);
    emscripten_set_mousedown_callback(webplatform::Canvas, nullptr, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(webplatform::Canvas, nullptr, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(webplatform::Canvas, nullptr, EM_FALSE, mouse);
    emscripten_set_click_callback("#window-close", nullptr, EM_FALSE, on ? OnClose : nullptr);
    emscripten_set_webglcontextlost_callback(webplatform::Canvas, nullptr, EM_FALSE, on ? OnContextLost : nullptr);
    SetContextMenu(on ? 0 : 1);
}

}  // namespace

namespace webplatform {

void StartInput(PlatformWindow* window)
{
    InputWindow = window;
    Listen(true);
}

void StopInput()
{
    InputWindow = nullptr;
    Listen(false);
}

}  // namespace webplatform

BOOL PeekMessageA(MSG* message, HWND /*window*/, UINT /*filterMin*/, UINT /*filterMax*/, UINT remove)
{
    if (message == nullptr) {
        return FALSE;
    }
    return layer::TakeMessage(message, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Events arrive only while the program waits, so an empty queue is waited
// on in short sleeps that hand the page back to the browser.
BOOL GetMessageA(MSG* message, HWND /*window*/, UINT /*filterMin*/, UINT /*filterMax*/)
{
    if (message == nullptr) {
        return -1;
    }
    while (!layer::TakeMessage(message, true)) {
        emscripten_sleep(10);
    }
    return message->message == WM_QUIT ? FALSE : TRUE;
}
