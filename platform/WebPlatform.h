// What the browser implementation of the Win32-shaped layer shares between
// its files (platform/Web*.cpp). The page holds one canvas, "#canvas", in a
// frame with a title bar ("#window", "#window-title", "#window-close"): the
// canvas is the one window, its drawing buffer the client area. Nothing
// outside platform/ includes this.
#pragma once

#include "platform/Win32.h"

#include <string>

// A window as the layer keeps it: the canvas while the window lives.
struct PlatformWindow {
    WNDPROC procedure = nullptr;
    std::string title;
    DWORD style = 0;
    int clientWidth = 0;        // the drawing buffer's size, fixed for the run
    int clientHeight = 0;
    bool shown = false;
    bool destroyed = false;     // after DestroyWindow: no more messages
    bool paintPending = false;  // an exposure not yet validated by BeginPaint
    int reportedWidth = -1;     // the client size of the last WM_SIZE
    int reportedHeight = -1;
    int pixelFormat = 0;        // set once by SetPixelFormat
    int contexts = 0;           // live WebGL contexts made on this window
};

struct PlatformContext {
    int handle = 0;             // emscripten's handle of the WebGL context
    PlatformWindow* window = nullptr;
};

namespace webplatform {

// The page's canvas, the window's client area.
constexpr const char* Canvas = "#canvas";

// Application-defined error codes (bit 29), since no system code means these.
constexpr DWORD ErrorNoWebGl = 0x20000001;
constexpr DWORD ErrorWindowNotCreated = 0x20000002;

// Records a failure for GetLastError, with the text FormatMessageA gives for it.
void Fail(DWORD code, const std::string& text);

// The program's name, for the lines the layer prints itself.
const char* ProgramName();
void SetProgramName(const char* argv0);

// Calls the window procedure directly, as a sent message.
LRESULT Send(PlatformWindow* window, UINT message, WPARAM wParam, LPARAM lParam);

// Appends a message to the queue.
void Post(PlatformWindow* window, UINT message, WPARAM wParam, LPARAM lParam);

// Drops every queued message addressed to the window.
void DiscardMessages(PlatformWindow* window);

// From now on the page's mouse, key and close events reach the window as
// messages; StopInput ends that.
void StartInput(PlatformWindow* window);
void StopInput();

// True while a message box is open: keys then belong to it.
bool MessageBoxOpen();

// Why WebGL cannot be had on this page, or an empty string when it can.
std::string WebGlUnavailableReason();

}  // namespace webplatform
