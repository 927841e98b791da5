// The application shell: program entry, window and context, frame loop and
// input routing, built once per program against its own scene class. Each
// program's source file instantiates Shell with its scene and routing and
// calls Shell::WinMain from its WinMain.
#pragma once

#include "platform/ErrorText.h"
#include "platform/Win32.h"
#include "shell/CommandLine.h"
#include "shell/FrameTime.h"
#include "shell/ProgramInfo.h"
#include "shell/PixelFormat.h"
#include "shell/ShellState.h"
#include "shell/StandardStreams.h"
#include "shell/StartupFailure.h"
#include "shell/UserOutput.h"
#include "shell/WindowWatch.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

// Mouse movement turned into drag deltas: the left and right buttons drive
// one hook each, both with the movement since the last position seen.
template <class Scene, void (Scene::*LeftHook)(int, int), void (Scene::*RightHook)(int, int)>
struct DeltaRouting {
    static constexpr bool tracksRightButton = true;

    static void MouseMove(Scene* scene, LPARAM lParam)
    {
        const std::int32_t x = LOWORD(lParam);
        const std::int32_t y = HIWORD(lParam);
        if (scene != nullptr && LeftButtonDown != 0) {
            (scene->*LeftHook)(x - LastMouseX, y - LastMouseY);
        }
        if (scene != nullptr && RightButtonDown != 0) {
            (scene->*RightHook)(x - LastMouseX, y - LastMouseY);
        }
        LastMouseX = x;
        LastMouseY = y;
    }
};

// Mouse movement with the left button held passed on as an absolute client
// position; the right button does nothing.
template <class Scene, void (Scene::*LeftHook)(int, int)>
struct AbsoluteRouting {
    static constexpr bool tracksRightButton = false;

    static void MouseMove(Scene* scene, LPARAM lParam)
    {
        if (scene != nullptr && LeftButtonDown != 0) {
            (scene->*LeftHook)(LOWORD(lParam), HIWORD(lParam));
        }
    }
};

// A scene takes keys when it has a KeyDown(int) hook. It then gets the
// first press of every scene key as its virtual-key code: the digits '0' to
// '9' and letters 'A' to 'Z', F1 to F12, Home, and the punctuation keys
// = - / [ ] (VK_OEM_*); a key held down repeats nothing, so a toggle stays
// put. Escape is the shell's own, and a scene without the hook sees no key.
template <class Scene, class = void>
struct TakesKeys : std::false_type {};
template <class Scene>
struct TakesKeys<Scene, std::void_t<decltype(&Scene::KeyDown)>> : std::true_type {};

inline bool IsSceneKey(WPARAM key)
{
    switch (key) {
    case VK_HOME:
    case VK_OEM_PLUS:
    case VK_OEM_MINUS:
    case VK_OEM_2:
    case VK_OEM_4:
    case VK_OEM_6: return true;
    default:
        return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= VK_F1 && key <= VK_F12);
    }
}

// The key tables (InputTable.h) name the codes without a platform header.
static_assert(keycode::kEscape == VK_ESCAPE && keycode::kHome == VK_HOME && keycode::kF1 == VK_F1 &&
                  keycode::kEquals == VK_OEM_PLUS && keycode::kMinus == VK_OEM_MINUS && keycode::kSlash == VK_OEM_2 &&
                  keycode::kOpenBracket == VK_OEM_4 && keycode::kCloseBracket == VK_OEM_6,
              "the key tables' codes are the platform's virtual-key codes");

// Bit 30 of a key message's lParam: the key was already down (a repeat).
inline bool IsFirstPress(LPARAM lParam)
{
    return ((static_cast<unsigned long long>(lParam) >> 30) & 1) == 0;
}

template <class Scene, class Routing>
class Shell {
public:
    // The program's constants come from its table line. beforeInit, when
    // given, is called once the window and its context exist, before the
    // scene's Init: for libraries that need a reachable display before first use.
    static int WinMain(HINSTANCE instance, const ProgramInfo& program, void (*beforeInit)() = nullptr);
    // The same, once the command line (WinMain's argument text) has had its
    // say: an option such as --version prints its answer and ends the
    // program before anything of it starts.
    static int WinMain(HINSTANCE instance, const char* commandLine, const ProgramInfo& program,
                       void (*beforeInit)() = nullptr);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static int StartupFailed(const ProgramInfo& program, const char* what);
    static const char* PlatformReason(char* text, DWORD size);
    static void DeleteScene();
    static void RouteKey(Scene* scene, WPARAM key, LPARAM lParam);
    // True when the window went from under the run.
    static bool RunFrames(HWND window);
    static int EndRun(bool windowLost);

    static inline const char* const ClassName = "GLClass";
    static inline WPARAM QuitCode = 0;
};

template <class Scene, class Routing>
int Shell<Scene, Routing>::StartupFailed(const ProgramInfo& program, const char* what)
{
    const char* reason = StartupFailureReason();
    if (StartupFailureIsTheDisplays()) {
        // Why the platform could make no context, when it said (the display
        // offers no OpenGL, or no format for it).
        char text[1024];  // a driver's loader can say much
        const char* why = PlatformReason(text, sizeof text);
        std::fprintf(stderr, "%s: start-up failed: no OpenGL on this display: %s\n", program.name,
                     why != nullptr ? why : reason);
    } else if (reason != nullptr) {
        std::fprintf(stderr, "%s: start-up failed: %s: %s\n", program.name, what, reason);
    } else {
        std::fprintf(stderr, "%s: start-up failed: %s\n", program.name, what);
    }
    return 1;
}

// The platform's own words for why its last operation failed (no display to
// open, for example), without the trailing line end and full stop; null
// when it has none.
template <class Scene, class Routing>
const char* Shell<Scene, Routing>::PlatformReason(char* text, DWORD size)
{
    const DWORD code = GetLastError();
    return code == 0 ? nullptr : ErrorText(code, text, size);
}

// The scene goes through its virtual destructor, exactly once, and the
// window procedure sees no scene afterwards.
template <class Scene, class Routing>
void Shell<Scene, Routing>::DeleteScene()
{
    Scene* scene = CurrentDemo<Scene>;
    CurrentDemo<Scene> = nullptr;
    delete scene;
}

template <class Scene, class Routing>
void Shell<Scene, Routing>::RouteKey(Scene* scene, WPARAM key, LPARAM lParam)
{
    if constexpr (TakesKeys<Scene>::value) {
        if (scene != nullptr && IsSceneKey(key) && IsFirstPress(lParam)) {
            scene->KeyDown(static_cast<int>(key));
        }
    } else {
        (void)scene;
        (void)key;
        (void)lParam;
    }
}

template <class Scene, class Routing>
int Shell<Scene, Routing>::WinMain(HINSTANCE instance, const char* commandLine, const ProgramInfo& program,
                                   void (*beforeInit)())
{
    const CommandLineAnswer answer = ReadCommandLine(program, commandLine);
    if (!answer.start) {
        return PrintForUser(program.title, answer.text) ? answer.exitCode : 1;
    }
    return WinMain(instance, program, beforeInit);
}

template <class Scene, class Routing>
int Shell<Scene, Routing>::WinMain(HINSTANCE instance, const ProgramInfo& program, void (*beforeInit)())
{
    OpenStandardStreams();

    // 1. The scene, before any window or context exists.
    CurrentDemo<Scene> = new (std::nothrow) Scene();
    if (CurrentDemo<Scene> == nullptr) {
        return StartupFailed(program, "the scene could not be created");
    }

    // 2. The window class.
    WNDCLASSEXA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    // A private device context per window: the pixel format and the context
    // are made on the DC that GetDC returns, and every later GetDC (the
    // frame loop's) must return that same DC, not one from a shared cache.
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = ClassName;
    windowClass.hIconSm = LoadIconA(nullptr, IDI_WINLOGO);
    if (RegisterClassExA(&windowClass) == 0) {
        DeleteScene();
        return StartupFailed(program, "the window class could not be registered");
    }

    // 3. The start-up question.
    Fullscreen = MessageBoxA(nullptr, "Run in fullscreen mode?", program.title, MB_YESNO | MB_ICONQUESTION) == IDYES;

    // 4. The display mode, switched to the client size at 32 bits per pixel.
    if (Fullscreen) {
        DEVMODEA mode;
        std::memset(&mode, 0, sizeof mode);
        mode.dmSize = sizeof(DEVMODEA);
        mode.dmPelsWidth = static_cast<DWORD>(program.width);
        mode.dmPelsHeight = static_cast<DWORD>(program.height);
        mode.dmBitsPerPel = 32;
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
        if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
            MessageBoxA(nullptr, "Failed to create a fullscreen window; switching to windowed...", nullptr,
                        MB_OK | MB_ICONERROR);
            Fullscreen = false;
        }
    }

    // 5. The styles, from Fullscreen as it now stands.
    const DWORD style = Fullscreen ? WS_POPUP : WS_OVERLAPPEDWINDOW;
    const DWORD exStyle = Fullscreen ? WS_EX_APPWINDOW : (WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);

    // 6. The outer rectangle of a window with the program's client size.
    RECT rectangle;
    rectangle.left = 0;
    rectangle.top = 0;
    rectangle.right = program.width;
    rectangle.bottom = program.height;
    AdjustWindowRectEx(&rectangle, style, FALSE, exStyle);

    // 7. The window; its WM_CREATE makes the context current.
    HWND window = CreateWindowExA(0, ClassName, program.title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                  rectangle.right - rectangle.left, rectangle.bottom - rectangle.top, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        char reason[256];
        const char* why = PlatformReason(reason, sizeof reason);
        if (Fullscreen) {
            ChangeDisplaySettingsA(nullptr, 0);
        }
        DeleteScene();
        return StartupFailed(program, why != nullptr ? why : "the window could not be created");
    }

    // 8. Shown, and sized: the scene has had its first Resize by now.
    FrameDC = GetDC(window);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    if (beforeInit != nullptr) {
        beforeInit();
    }

    // 9. The scene's resources.
    if (!CurrentDemo<Scene>->Init()) {
        if (Fullscreen) {
            ChangeDisplaySettingsA(nullptr, 0);
        }
        DeleteScene();
        return StartupFailed(program, "the scene did not initialise");
    }

    // 10. Frames until the quit message.
    const bool windowLost = RunFrames(window);
    return EndRun(windowLost);
}

template <class Scene, class Routing>
bool Shell<Scene, Routing>::RunFrames(HWND window)
{
    Scene* scene = CurrentDemo<Scene>;
    DWORD previous = timeGetTime();
    // A window gone without a word ends the run as closing it does. It is
    // looked at before every frame, right after the messages, so that no
    // frame is drawn into a drawable that is gone.
    WindowWatch watch(window);
    while (!QuitRequested) {
        const DWORD now = timeGetTime();
        const double seconds = ElapsedSeconds(previous, now);
        previous = now;
        watch.EndIfGone();
        // The quit message of a window that is gone is waiting.
        if (!watch.Lost()) {
            scene->Advance(seconds);
            scene->Render();
            SwapBuffers(FrameDC);
        }

        // Every waiting message is handled before the next frame.
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (GetMessageA(&message, nullptr, 0, 0) == 0) {
                QuitRequested = true;
                QuitCode = message.wParam;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return watch.Lost();
}

template <class Scene, class Routing>
int Shell<Scene, Routing>::EndRun(bool windowLost)
{
    // The context is still current for the scene's releases.
    CurrentDemo<Scene>->Shutdown();
    DeleteScene();

    // A window another client destroyed took the context's drawable with
    // it, and under Wine releasing the context can fail on that: the display
    // mode is given back first.
    if (windowLost && Fullscreen) {
        ChangeDisplaySettingsA(nullptr, 0);
        Fullscreen = false;
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(GLContext);

    if (Fullscreen) {
        ChangeDisplaySettingsA(nullptr, 0);
    }
    return static_cast<int>(QuitCode);
}

template <class Scene, class Routing>
LRESULT CALLBACK Shell<Scene, Routing>::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Scene* scene = CurrentDemo<Scene>;
    switch (message) {
    case WM_CREATE:
        WindowDC = GetDC(window);
        SetupPixelFormat(WindowDC);
        GLContext = wglCreateContext(WindowDC);
        wglMakeCurrent(WindowDC, GLContext);
        break;
    case WM_SIZE:
        if (scene != nullptr) {
            scene->Resize(LOWORD(lParam), HIWORD(lParam));
        }
        break;
    case WM_PAINT: {
        // Nothing is drawn here: the frame loop draws.
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        break;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            DestroyWindow(window);
        } else {
            RouteKey(scene, wParam, lParam);
        }
        break;
    case WM_CLOSE:
        PostQuitMessage(0);
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_LBUTTONDOWN:
        LeftButtonDown = 1;
        break;
    case WM_LBUTTONUP:
        LeftButtonDown = 0;
        break;
    case WM_RBUTTONDOWN:
        if (Routing::tracksRightButton) {
            RightButtonDown = 1;
        }
        break;
    case WM_RBUTTONUP:
        if (Routing::tracksRightButton) {
            RightButtonDown = 0;
        }
        break;
    case WM_MOUSEMOVE:
        Routing::MouseMove(scene, lParam);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
