// GlTestWindow on Windows: a plain Win32 window with a WGL context.
#include "testkit/GlTestWindow.h"

#include "platform/Win32.h"
#include "shell/PixelFormat.h"

namespace {

const char* const kClassName = "VelkorGlTestWindow";

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterTestClass(HINSTANCE instance)
{
    // A class name can be registered only once per module, so success is remembered for later
    // windows; after a failure the next Create tries again.
    static bool registered = false;
    if (registered) {
        return true;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // CS_OWNDC gives the window one device context for its whole life, so GetDC in Swap returns
    // the one whose pixel format was set in Create.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    registered = RegisterClassExA(&windowClass) != 0;
    return registered;
}

}  // namespace

bool GlTestWindow::Create(int width, int height)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterTestClass(instance)) {
        return false;
    }
    // A popup has no caption or border, so the client area is exactly width by height.
    const DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    HWND window = CreateWindowExA(0, kClassName, "test", style, 0, 0, width, height, nullptr, nullptr, instance,
                                  nullptr);
    if (window == nullptr) {
        return false;
    }
    // The programs' own pixel format.
    HDC dc = GetDC(window);
    // The pixel format must be set on the device context before wglCreateContext can succeed on
    // it.
    HGLRC context = SetupPixelFormat(dc) ? wglCreateContext(dc) : nullptr;
    if (context == nullptr || !wglMakeCurrent(dc, context)) {
        // The context may exist but have failed to become current, so it is deleted before its
        // window.
        if (context != nullptr) {
            wglDeleteContext(context);
        }
        DestroyWindow(window);
        return false;
    }
    ShowWindow(window, SW_SHOW);
    window_ = window;
    context_ = context;
    return true;
}

void GlTestWindow::Destroy()
{
    // The context is released from the thread and deleted before the window it draws to is
    // destroyed.
    if (context_ != nullptr) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(static_cast<HGLRC>(context_));
    }
    if (window_ != nullptr) {
        DestroyWindow(static_cast<HWND>(window_));
    }
}

void GlTestWindow::ReleaseContext()
{
    wglMakeCurrent(nullptr, nullptr);
}

void GlTestWindow::Swap()
{
    SwapBuffers(GetDC(static_cast<HWND>(window_)));
}
