// What the browser implementation of the Win32-shaped layer shares between
// its files (platform/web/). The page holds one canvas, "#canvas", in a
// frame with a title bar ("#window", "#window-title", "#window-close"): the
// canvas is the one window, its drawing buffer the client area. Nothing
// outside platform/ includes this.
#pragma once

#include "platform/common/LastError.h"
#include "platform/common/MessageQueue.h"
#include "platform/Win32.h"
#include "platform/common/WindowRecords.h"

#include <string>

// A window as the layer keeps it: the canvas while the window lives.
struct PlatformWindow : WindowState {
    int clientWidth = 0;        // the drawing buffer's size, fixed for the run
    int clientHeight = 0;
};

struct PlatformContext {
    int handle = 0;             // emscripten's handle of the WebGL context
    PlatformWindow* window = nullptr;
};

namespace webplatform {

// The page's canvas, the window's client area.
constexpr const char* Canvas = "#canvas";

// What both implementations share (WindowRecords.h, MessageQueue.h, LastError.h).
using layer::DiscardMessages;
using layer::ErrorWindowNotCreated;
using layer::Fail;
using layer::Post;
using layer::Send;

// The error code of "no WebGL": application-defined (bit 29), since no
// system code means that.
constexpr DWORD ErrorNoWebGl = 0x20000001;

// The program's name, for the lines the layer prints itself.
const char* ProgramName();
void SetProgramName(const char* argv0);

// From now on the page's mouse, key and close events reach the window as
// messages; StopInput ends that.
void StartInput(PlatformWindow* window);
void StopInput();

// True while a message box is open: keys then belong to it.
bool MessageBoxOpen();

// Why WebGL cannot be had on this page, or an empty string when it can.
std::string WebGlUnavailableReason();

}  // namespace webplatform
