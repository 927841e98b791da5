// freeglut's drawing and font functions need glutInit once per process. It
// opens a display connection of its own (no window, no context) and ends the
// process if it cannot, so it is called only once a context is known to be
// current, which means the display is reachable.
#pragma once

// Calls glutInit once. Returns false, without calling it, when no OpenGL
// context is current; the scene's Init then fails and says why.
bool StartGlut();
