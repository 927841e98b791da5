/*
 * Tests whether an X server answers by opening and closing a connection, giving a printable reason
 * on failure.
 */
#include "platform/XDisplay.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

bool XDisplayReachable(char* reason, std::size_t size)
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0') {
        std::snprintf(reason, size, "DISPLAY is not set");
        return false;
    }
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        // A long display name is cut to fit size.
        std::snprintf(reason, size, "no X server answers at %s", name);
        return false;
    }
    // The connection was only a probe; on success reason stays unwritten.
    XCloseDisplay(display);
    return true;
}
