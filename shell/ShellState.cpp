/*
 * Defines the shell's shared values; the reset only overwrites them and releases nothing, so a
 * live context must be deleted first or its handle is lost.
 */
#include "shell/ShellState.h"

HDC FrameDC = nullptr;
HGLRC GLContext = nullptr;
bool Fullscreen = false;
bool QuitRequested = false;

HDC WindowDC = nullptr;
std::int32_t LeftButtonDown = 0;
std::int32_t RightButtonDown = 0;
std::int32_t LastMouseX = 0;
std::int32_t LastMouseY = 0;

void ResetShellState()
{
    FrameDC = nullptr;
    GLContext = nullptr;
    Fullscreen = false;
    QuitRequested = false;
    WindowDC = nullptr;
    LeftButtonDown = 0;
    RightButtonDown = 0;
    LastMouseX = 0;
    LastMouseY = 0;
}
