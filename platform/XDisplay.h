// Whether an X display can be opened where X clients look for one. freeglut
// opens a connection of its own at glutInit, whatever draws the program's
// window (on Wayland, SDL draws it without X), and ends the process when
// there is none; asked first, the program can say why instead.
#pragma once

#include <cstddef>

// True when the display DISPLAY names answers; otherwise false with the
// reason in `reason` ("DISPLAY is not set", "no X server answers at :5").
bool XDisplayReachable(char* reason, std::size_t size);
