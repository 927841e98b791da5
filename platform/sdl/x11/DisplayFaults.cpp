// The X display failing under a run. Xlib reports two kinds of trouble
// through process-wide handlers, and its defaults end the process with
// exit(1), whose clean-up then talks to the same display:
// - the connection lost (the server gone, or the connection closed by another
//   client as xkill does): one line naming the display, the desktop mode given
//   back through a connection of our own if the server still runs, and _exit,
//   so that nothing that would use the dead connection runs (our atexit
//   clean-up, freeglut's, the GL's);
// - a request the server refused: the handler runs inside Xlib, so it only
//   notes the error. Between frames, an error about another client's window
//   (a window manager's frame gone during a close) is dropped; any other ends
//   the run through its end sequence, with one line naming the request and
//   exit code 1.
#include "platform/sdl/Backend.h"

#include <X11/Xlib.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct NotedError {
    Display* display;
    unsigned long resource;
    unsigned char errorCode;
    unsigned char requestCode;
    unsigned char minorCode;
};

// Errors noted since the last look; more than fit are counted, not kept.
constexpr int NotedCapacity = 16;
NotedError Noted[NotedCapacity];
int NotedCount = 0;

bool RunEndedByError = false;
pid_t Owner = 0;                       // the process that installed the handlers
std::vector<unsigned long> OwnWindows;  // X windows this process made and has not destroyed

extern "C" int NoteError(Display* display, XErrorEvent* error)
{
    if (NotedCount < NotedCapacity) {
        Noted[NotedCount] = NotedError{display, error->resourceid, error->error_code, error->request_code,
                                       error->minor_code};
    }
    ++NotedCount;
    return 0;
}

extern "C" int ConnectionLost(Display* display)
{
    // SDL draws its message boxes in a forked child; when the child loses its
    // connection the parent finds out and says so itself.
    if (getpid() != Owner) {
        _exit(1);
    }
    sdlplatform::GiveStderrBack();
    std::fprintf(stderr, "%s: lost the connection to the X display %s\n", program_invocation_short_name,
                 DisplayString(display));
    sdlplatform::GiveDesktopModeBack();
    _exit(1);
}

bool IsOwn(unsigned long window)
{
    return std::find(OwnWindows.begin(), OwnWindows.end(), window) != OwnWindows.end();
}

// A window or drawable that is not ours, gone by the time the server got
// the request: a window manager's frame destroyed during a close, while SDL
// still asked about it.
bool Harmless(const NotedError& error)
{
    // The desktop mode's own connection asks about other runs' windows,
    // which may be gone: its errors are answers, not the run's.
    if (sdlplatform::IsDesktopModeConnection(error.display)) {
        return true;
    }
    return (error.errorCode == BadWindow || error.errorCode == BadDrawable) && !IsOwn(error.resource);
}

// The request's name as Xlib's own error messages give it ("X_ConfigureWindow",
// "X_ShmPutImage (MIT-SHM)").
std::string RequestName(Display* display, unsigned major, unsigned minor)
{
    char name[128] = "";
    if (major < 128) {
        const std::string number = std::to_string(major);
        XGetErrorDatabaseText(display, "XRequest", number.c_str(), "", name, sizeof name);
        return name[0] != '\0' ? std::string(name) : "request " + number;
    }
    std::string extension;
    int count = 0;
    char** extensions = XListExtensions(display, &count);
    for (int i = 0; i < count && extension.empty(); ++i) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (XQueryExtension(display, extensions[i], &opcode, &event, &error) && static_cast<unsigned>(opcode) == major) {
            extension = extensions[i];
        }
    }
    if (extensions != nullptr) {
        XFreeExtensionList(extensions);
    }
    if (extension.empty()) {
        return "request " + std::to_string(major) + "." + std::to_string(minor);
    }
    XGetErrorDatabaseText(display, "XRequest", (extension + "." + std::to_string(minor)).c_str(), "", name,
                          sizeof name);
    return (name[0] != '\0' ? std::string(name) : "request " + std::to_string(minor)) + " (" + extension + ")";
}

void Report(const NotedError& error)
{
    char text[160] = "";
    XGetErrorText(error.display, error.errorCode, text, sizeof text);
    std::fprintf(stderr, "%s: the X server refused %s: %s, for 0x%lx\n", program_invocation_short_name,
                 RequestName(error.display, error.requestCode, error.minorCode).c_str(), text, error.resource);
}

}  // namespace

namespace sdlplatform {

void WatchXDisplay()
{
    Owner = getpid();
    XSetErrorHandler(NoteError);
    XSetIOErrorHandler(ConnectionLost);
}

void OwnXWindow(unsigned long window)
{
    if (window != 0 && !IsOwn(window)) {
        OwnWindows.push_back(window);
    }
}

void DisownXWindow(unsigned long window)
{
    OwnWindows.erase(std::remove(OwnWindows.begin(), OwnWindows.end(), window), OwnWindows.end());
}

bool TakeXErrors()
{
    // Copied first: reporting asks the server again, which may note more.
    NotedError errors[NotedCapacity];
    const int count = std::min(NotedCount, NotedCapacity);
    std::copy(Noted, Noted + count, errors);
    NotedCount = 0;
    if (RunEndedByError) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (Harmless(errors[i])) {
            continue;
        }
        Report(errors[i]);
        RunEndedByError = true;
        PostCloseToEveryWindow();
        return true;
    }
    return false;
}

bool RunEndedByAnError()
{
    return RunEndedByError;
}

std::string X11MissingScreen(const char* name)
{
    // [host]:display[.screen]: the screen's number follows the last colon's dot.
    const std::string full = name != nullptr ? name : "";
    const std::size_t colon = full.rfind(':');
    const std::size_t dot = colon == std::string::npos ? std::string::npos : full.find('.', colon);
    if (dot == std::string::npos || dot + 1 == full.size()) {
        return std::string();
    }
    const std::string server = full.substr(0, dot);
    Display* display = XOpenDisplay(server.c_str());
    if (display == nullptr) {
        return std::string();
    }
    const int count = ScreenCount(display);
    XCloseDisplay(display);
    return "the X server at " + server + " answers, but has no screen " + full.substr(dot + 1) + " (it has " +
           (count == 1 ? std::string("screen 0 only") : "screens 0 to " + std::to_string(count - 1)) + ")";
}

void NoticeLostDisplay()
{
    // Reading the connection is enough: on a lost one Xlib calls ConnectionLost.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        SDL_PumpEvents();
    }
}

}  // namespace sdlplatform
