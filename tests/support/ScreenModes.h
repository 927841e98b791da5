// The screen's display mode as another X client sees and sets it, through
// RandR: what `xrandr -s WxH` does, for the tests of fullscreen runs.
#pragma once

class XClient;

// Sets the first CRTC in use to the output's mode of this size and the
// screen to that size; false when the output offers no such mode.
bool SetScreenMode(XClient& client, int width, int height);
