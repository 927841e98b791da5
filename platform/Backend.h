// The window record of the implementation this build of the layer has: the
// browser's under emscripten, SDL2's elsewhere. The files both share include
// this for the complete PlatformWindow.
#pragma once

#ifdef __EMSCRIPTEN__
#include "platform/WebPlatform.h"
#else
#include "platform/SdlPlatform.h"
#endif
