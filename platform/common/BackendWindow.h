// The window record of the implementation this build of the layer has: the
// browser's under emscripten, SDL2's elsewhere. The files both share include
// this for the complete PlatformWindow.
#pragma once

#ifdef __EMSCRIPTEN__
#include "platform/web/Backend.h"
#else
#include "platform/sdl/Backend.h"
#endif
