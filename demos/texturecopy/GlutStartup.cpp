#include "demos/texturecopy/GlutStartup.h"

#include "platform/GLee.h"

#include <GL/freeglut.h>

bool StartGlut()
{
    static bool started = false;
    if (started) {
        return true;
    }
    if (!GLeeInit()) {
        return false;
    }
    // A command line of just the program's name: no options for GLUT to read.
    char name[] = "Mirrorcopy";
    char* arguments[] = {name, nullptr};
    int count = 1;
    glutInit(&count, arguments);
    started = true;
    return true;
}
