#include "demos/texturecopy/GlutStartup.h"

#include "platform/GLee.h"

#include <GL/freeglut.h>

#include <cstdlib>

bool StartGlut()
{
    static bool started = false;
    if (started) {
        return true;
    }
    if (!GLeeInit()) {
        return false;
    }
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
    started = true;
    return true;
}
