// The page's events turned into window messages (the queue itself is
// MessageQueue.cpp): the
// same messages, with the same filtering, as the SDL layer posts. Mouse
// buttons and movements count only over the client area (the canvas's
// drawing, scaled as the page shows it), and so do touches, as the mouse
// they stand for; keys anywhere on the page while no message box is open
// (but those a focused link or button takes for itself), and the frame's
// close button is the window's. The page's key buttons post through the
// same path as the keyboard (velkor_press_key).
#include "platform/web/Backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>

namespace {

using layer::Live;

PlatformWindow* InputWindow = nullptr;

// Keys pressed and not yet released, so that a release the page never saw
// (it lost the focus meanwhile) is posted when the focus goes.
bool KeyHeld[256] = {};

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

// Keys whose browser default would move the page under the program
// (scrolling, F1's help page, Firefox's quick find on /); others keep
// theirs (Tab moves the focus, F5 reloads, F11 and F12 stay the browser's).
bool TakesDefault(WPARAM key)
{
    switch (key) {
    case VK_F1:
    case VK_OEM_2:
    case VK_HOME:
    case VK_SPACE:
    case VK_BACK:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return true;
    default: return false;
    }
}

// Whether the focus is on one of the page's links or buttons, which answer
// Return and Space themselves (and Tab moves the focus on from them).
EM_JS(int, ControlFocused, (), {
    var focused = document.activeElement;
    return focused && focused.matches && focused.matches("a[href], button, input, select, textarea, summary") ? 1 : 0;
});

// A click or a touch on the canvas gives it the focus, as on any control.
EM_JS(void, FocusCanvas, (), {
    var canvas = document.getElementById("canvas");
    if (canvas && document.activeElement !== canvas) canvas.focus({ preventScroll: true });
});

bool ControlsKey(WPARAM key)
{
    return (key == VK_RETURN || key == VK_SPACE || key == VK_TAB) && ControlFocused() != 0;
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* /*data*/)
{
    PlatformWindow* window = InputWindow;
    if (!Live(window) || webplatform::MessageBoxOpen()) {
        return EM_FALSE;
    }
    const WPARAM key = VirtualKey(event->keyCode);
    if (key == 0 || ControlsKey(key)) {
        return EM_FALSE;
    }
    const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    KeyHeld[key & 0xFF] = down;
    // The page gives no scan code.
    layer::PostKey(window, key, down, event->repeat != 0, event->altKey != 0, 0);
    // With Ctrl or the meta key held the key is the browser's shortcut.
    return (TakesDefault(key) && !event->ctrlKey && !event->metaKey) ? EM_TRUE : EM_FALSE;
}

// The client pixel under a mouse event, from its position over the canvas
// element: the drawing buffer is shown scaled to the element's box, keeping
// its proportions and centred in it (object-fit: contain, as in fullscreen).
// False outside the shown client area.
bool ClientPosition(const PlatformWindow* window, long targetX, long targetY, int* x, int* y)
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
    const double cx = std::floor((static_cast<double>(targetX) - left) / scale);
    const double cy = std::floor((static_cast<double>(targetY) - top) / scale);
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
    if (!Live(window) || webplatform::MessageBoxOpen() ||
        !ClientPosition(window, event->targetX, event->targetY, &x, &y)) {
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
    if (down) {
        FocusCanvas();  // the default focusing is taken with the default below
    }
    // No text selection or drag of the canvas image starts under a drag.
    return EM_TRUE;
}

// Touches over the canvas as the mouse: one finger is the left button,
// held from its touch to its lift, a tap a click; as soon as a second
// finger is down the drag is the right button's, at the fingers' centre,
// until every finger is lifted. A drag that turns into the right button's
// ends the left one where it was.
enum class TouchDrag { None, Left, Right };
TouchDrag Touching = TouchDrag::None;
int TouchX = 0;
int TouchY = 0;

// The centre of the fingers on the canvas (those of this event that are
// still down), in client pixels; false when none is over the client area.
bool TouchCentre(const PlatformWindow* window, const EmscriptenTouchEvent* event, bool lifting, int* x, int* y,
                 int* fingers)
{
    double sumX = 0.0;
    double sumY = 0.0;
    int count = 0;
    for (int n = 0; n < event->numTouches; ++n) {
        const EmscriptenTouchPoint& point = event->touches[n];
        if (lifting && point.isChanged) {
            continue;  // this finger is the one going
        }
        sumX += static_cast<double>(point.targetX);
        sumY += static_cast<double>(point.targetY);
        ++count;
    }
    *fingers = count;
    if (count == 0) {
        return false;
    }
    return ClientPosition(window, static_cast<long>(std::lround(sumX / count)), static_cast<long>(std::lround(sumY / count)),
                          x, y);
}

void PostTouchButton(PlatformWindow* window, TouchDrag drag, bool down)
{
    const UINT message = drag == TouchDrag::Left ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                                                 : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
    const WPARAM held = down ? (drag == TouchDrag::Left ? MK_LBUTTON : MK_RBUTTON) : 0;
    webplatform::Post(window, message, held, MAKELPARAM(TouchX, TouchY));
}

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void* /*data*/)
{
    PlatformWindow* window = InputWindow;
    if (!Live(window) || webplatform::MessageBoxOpen()) {
        return EM_FALSE;
    }
    const bool lifting = eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    int x = TouchX;
    int y = TouchY;
    int fingers = 0;
    const bool over = TouchCentre(window, event, lifting, &x, &y, &fingers);
    if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART) {
        FocusCanvas();
        if (Touching == TouchDrag::None && over) {
            TouchX = x;
            TouchY = y;
            // The pointer comes to the finger first, so a drag measures from there.
            webplatform::Post(window, WM_MOUSEMOVE, 0, MAKELPARAM(TouchX, TouchY));
            Touching = fingers >= 2 ? TouchDrag::Right : TouchDrag::Left;
            PostTouchButton(window, Touching, true);
        } else if (Touching == TouchDrag::Left && fingers >= 2) {
            PostTouchButton(window, TouchDrag::Left, false);
            if (over) {
                TouchX = x;
                TouchY = y;
                webplatform::Post(window, WM_MOUSEMOVE, 0, MAKELPARAM(TouchX, TouchY));
            }
            Touching = TouchDrag::Right;
            PostTouchButton(window, Touching, true);
        }
    } else if (eventType == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        if (Touching != TouchDrag::None && over && (x != TouchX || y != TouchY)) {
            TouchX = x;
            TouchY = y;
            webplatform::Post(window, WM_MOUSEMOVE, Touching == TouchDrag::Left ? MK_LBUTTON : MK_RBUTTON,
                              MAKELPARAM(TouchX, TouchY));
        }
    } else if (lifting && Touching != TouchDrag::None && fingers == 0) {
        PostTouchButton(window, Touching, false);
        Touching = TouchDrag::None;
    } else if (lifting && Touching == TouchDrag::Right && over) {
        // One of two fingers lifted: the drag goes on from the one left,
        // without a jump to it.
        TouchX = x;
        TouchY = y;
        webplatform::Post(window, WM_MOUSEMOVE, 0, MAKELPARAM(TouchX, TouchY));
    }
    // No scrolling, zooming or mouse events of the browser's own from a
    // touch on the canvas.
    return EM_TRUE;
}

// The page lost the focus (another window, another tab): keys held then are
// released where the page cannot see it, so their releases are posted now.
EM_BOOL OnBlur(int /*eventType*/, const EmscriptenFocusEvent* /*event*/, void* /*data*/)
{
    PlatformWindow* window = InputWindow;
    for (int key = 0; key < 256; ++key) {
        if (KeyHeld[key]) {
            KeyHeld[key] = false;
            if (Live(window)) {
                layer::PostKey(window, static_cast<WPARAM>(key), false, false, false, 0);
            }
        }
    }
    return EM_FALSE;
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
    const em_touch_callback_func touch = on ? OnTouch : nullptr;
    emscripten_set_touchstart_callback(webplatform::Canvas, nullptr, EM_FALSE, touch);
    emscripten_set_touchmove_callback(webplatform::Canvas, nullptr, EM_FALSE, touch);
    emscripten_set_touchend_callback(webplatform::Canvas, nullptr, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(webplatform::Canvas, nullptr, EM_FALSE, touch);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on ? OnBlur : nullptr);
    emscripten_set_click_callback("#window-close", nullptr, EM_FALSE, on ? OnClose : nullptr);
    emscripten_set_webglcontextlost_callback(webplatform::Canvas, nullptr, EM_FALSE, on ? OnContextLost : nullptr);
    SetContextMenu(on ? 0 : 1);
}

}  // namespace

namespace webplatform {

void StartInput(PlatformWindow* window)
{
    InputWindow = window;
    Touching = TouchDrag::None;
    Listen(true);
}

void StopInput()
{
    InputWindow = nullptr;
    Listen(false);
}

}  // namespace webplatform

// A key button of the page: the key pressed and released, as the keyboard
// would post them, while the window lives and no message box is open.
// Returns whether the window took it.
extern "C" EMSCRIPTEN_KEEPALIVE int velkor_press_key(int key)
{
    PlatformWindow* window = InputWindow;
    if (!Live(window) || webplatform::MessageBoxOpen() || key <= 0 || key > 0xFF ||
        VirtualKey(static_cast<unsigned long>(key)) != static_cast<WPARAM>(key)) {
        return 0;
    }
    layer::PostKey(window, static_cast<WPARAM>(key), true, false, false, 0);
    layer::PostKey(window, static_cast<WPARAM>(key), false, false, false, 0);
    return 1;
}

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
