/*
 * Passes one fixed request to the system twice: first to get a format index, then to set that
 * format.
 */
#include "shell/PixelFormat.h"

PIXELFORMATDESCRIPTOR PixelFormatRequest()
{
    // The braces zero every field not set below, so no alpha or stencil bits are requested.
    PIXELFORMATDESCRIPTOR request{};
    request.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 32;
    request.cDepthBits = 32;
    request.iLayerType = PFD_MAIN_PLANE;
    return request;
}

bool SetupPixelFormat(HDC dc)
{
    const PIXELFORMATDESCRIPTOR request = PixelFormatRequest();
    const int format = ChoosePixelFormat(dc, &request);
    if (format == 0) {
        return false;
    }
    return SetPixelFormat(dc, format, &request) != FALSE;
}
