// Whether a pixel-format request is one the layer's implementations can
// meet (PixelFormatRequest.cpp). Nothing outside platform/ includes this.
#pragma once

#include "platform/Win32.h"

namespace layer {

// A well-formed request for an RGBA OpenGL format that draws to a window.
bool RequestIsSupported(const PIXELFORMATDESCRIPTOR* request);

// Whether SetPixelFormat may give the window this format of the formatCount
// offered: a live window's pixel format is set once.
bool CanSetPixelFormat(HDC dc, int format, int formatCount, const PIXELFORMATDESCRIPTOR* request);

}  // namespace layer
