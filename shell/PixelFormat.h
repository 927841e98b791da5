#pragma once

#include "platform/Win32.h"

// The pixel format every program asks for: double-buffered RGBA with 32-bit
// colour and 32-bit depth, and nothing else.
PIXELFORMATDESCRIPTOR PixelFormatRequest();

// Chooses the closest format to the request and sets it on the device
// context. False when no format fits or it cannot be set.
bool SetupPixelFormat(HDC dc);
