// Process-wide state shared by WinMain and the window procedure. There is one
// program, one window and one context per process, so each is a single value.
#pragma once

#include "platform/Win32.h"

#include <cstdint>

// The scene object, typed by the program's own scene class. Set as the first
// step of start-up and cleared when the shell deletes the scene; the window
// procedure forwards to it only while it is set.
template <class Scene>
inline Scene* CurrentDemo = nullptr;

extern HDC FrameDC;          // the window's device context; frames are presented through it
extern HGLRC GLContext;      // current from window creation to the end sequence
extern bool Fullscreen;      // a Yes answer whose display-mode change succeeded
extern bool QuitRequested;   // the quit message has been taken; ends the frame loop

extern HDC WindowDC;         // the device context the pixel format and context were made on
extern std::int32_t LeftButtonDown;   // 1 from a left press to a left release in the client area
extern std::int32_t RightButtonDown;  // the same for the right button (delta routing only)
extern std::int32_t LastMouseX;       // client position of the last movement seen
extern std::int32_t LastMouseY;

// Puts every value above but CurrentDemo back to its start-of-process value.
void ResetShellState();
