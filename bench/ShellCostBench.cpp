// The shell's own cost per frame, through the real platform layer: one
// clock reading and its conversion to seconds, the scene's Advance, and the
// drain of an empty message queue, for a shown window with a current GL
// context, exactly as the frame loop does it between Render and the next
// frame. tools/bench sets it against the cheapest program's frame.
#include "demos/texturecopy/TextureCopyDemo.h"
#include "platform/Win32.h"
#include "shell/FrameTime.h"
#include "shell/PixelFormat.h"

#include <benchmark/benchmark.h>

namespace {

HGLRC Context = nullptr;

LRESULT CALLBACK BenchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        HDC dc = GetDC(window);
        SetupPixelFormat(dc);
        Context = wglCreateContext(dc);
        wglMakeCurrent(dc, Context);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Handles every waiting message, as the frame loop does; false on the quit message.
bool Drain()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (GetMessageA(&message, nullptr, 0, 0) == 0) {
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

void FrameOverhead(benchmark::State& state)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = BenchWindowProc;
    windowClass.lpszClassName = "GLClass";
    static const bool registered = RegisterClassExA(&windowClass) != 0;
    if (!registered) {
        state.SkipWithError("the window class could not be registered");
        return;
    }
    HWND window = CreateWindowExA(0, "GLClass", "shell cost", WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                  0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr || Context == nullptr) {
        state.SkipWithError("no window with a GL context");
        return;
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    Drain();

    TextureCopyDemo scene;
    scene.clock = 0.0;
    DWORD previous = timeGetTime();
    for (auto _ : state) {
        const DWORD now = timeGetTime();
        const double seconds = ElapsedSeconds(previous, now);
        previous = now;
        scene.Advance(seconds);
        if (!Drain()) {
            state.SkipWithError("a quit message arrived");
            break;
        }
    }
    benchmark::DoNotOptimize(scene.clock);

    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(Context);
    Context = nullptr;
    DestroyWindow(window);
    // Take the quit message that destroying the window does not post here,
    // and whatever else destruction queued.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace

BENCHMARK(FrameOverhead)->Name("Shell/FrameOverhead");
