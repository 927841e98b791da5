#include "demos/texturecopy/GlutStartup.h"

#include "platform/GLee.h"
#include "shell/StartupFailure.h"

#include <GL/freeglut.h>

#include <cstdlib>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include "platform/XDisplay.h"
#endif

namespace {

bool Started = false;

}  // namespace

bool StartGlut()
{
    if (Started) {
        return true;
    }
    if (!GLeeInit()) {
        return false;
    }
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    // freeglut is X11's alone, whatever draws the window: on Wayland it
    // needs XWayland.
    char reason[160];
    if (!XDisplayReachable(reason, sizeof reason)) {
        ReportStartupFailure("GLUT needs an X display (XWayland, under Wayland): %s", reason);
        return false;
    }
#endif
#ifdef _WIN32
    // freeglut on Windows takes a DISPLAY variable for the name of a display
    // device and warns when there is none of that name. On Windows the
    // variable belongs to X clients (Wine sets it, so do X servers for
    // Windows) and never names a device: the program's own copy is dropped.
    _putenv_s("DISPLAY", "");
#endif
    // A command line of just the program's name: no options for GLUT to read.
    char name[] = "Mirrorcopy";
    char* arguments[] = {name, nullptr};
    int count = 1;
    glutInit(&count, arguments);
    Started = true;
    return true;
}

bool GlutStarted()
{
    return Started;
}
