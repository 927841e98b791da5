// What both implementations of the Win32-shaped layer (SDL2, the browser)
// keep of every window and do alike with it: the class registry, the
// records, sending messages, painting and the default window procedure
// (WindowClasses.cpp, WindowRecords.cpp). Nothing outside platform/
// includes this.
#pragma once

#include "platform/Win32.h"

#include <memory>
#include <string>
#include <vector>

// The part of a window record both implementations keep; each one's
// PlatformWindow adds what its own windows need.
struct WindowState {
    WNDPROC procedure = nullptr;
    std::string title;
    DWORD style = 0;
    bool shown = false;
    bool destroyed = false;     // after DestroyWindow: no more messages
    bool paintPending = false;  // an exposure not yet validated by BeginPaint
    int reportedWidth = -1;     // the client size of the last WM_SIZE
    int reportedHeight = -1;
    int pixelFormat = 0;        // set once by SetPixelFormat
    int contexts = 0;           // live GL contexts made on this window
};

namespace layer {

// The error code of a window that could not be made: application-defined
// (bit 29), since no system code means that. Each implementation numbers
// its own others after it.
constexpr DWORD ErrorWindowNotCreated = 0x20000002;

// The window procedure of a registered class; null (and the failure
// recorded) when no class has that name.
WNDPROC ClassProcedure(LPCSTR className);

// A window not yet destroyed.
bool Live(const PlatformWindow* window);

// Calls the window procedure directly, as a sent message.
LRESULT Send(PlatformWindow* window, UINT message, WPARAM wParam, LPARAM lParam);

// A new window record of the class's procedure, kept until the process ends
// so a handle kept by a caller never dangles.
PlatformWindow* NewWindow(WNDPROC procedure, LPCSTR title, DWORD style);

// Every window record made, destroyed ones too.
const std::vector<std::unique_ptr<PlatformWindow>>& AllWindows();

// Sends WM_CREATE with CreateWindowExA's arguments. When the procedure
// refuses, destroys the window, records why, and gives false.
bool SendCreate(PlatformWindow* window, DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);

// Takes a client size down as the one reported; false when it is the one
// reported last, so no WM_SIZE is due.
bool NoteClientSize(PlatformWindow* window, int width, int height);

// Sends WM_SIZE with the client size when it differs from the last one
// reported: the first showing sizes the scene before its Init.
void SendSizeIfChanged(PlatformWindow* window, int width, int height);

// The end of DestroyWindow once the window is off the screen: WM_DESTROY,
// then no more messages for it.
void EndWindow(PlatformWindow* window);

}  // namespace layer
