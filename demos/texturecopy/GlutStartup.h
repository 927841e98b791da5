// freeglut's drawing and font functions need glutInit once per process. It
// opens an X display connection of its own (no window, no context) and ends
// the process if it cannot, so it is called only once a context is current
// and an X display is known to answer.
#pragma once

// Calls glutInit once. Returns false, without calling it, when no OpenGL
// context is current or no X display answers for freeglut (the reason is
// recorded); the scene's Init then fails.
bool StartGlut();

// Whether StartGlut has called glutInit.
bool GlutStarted();
