// The checks of a pixel-format request both implementations make before
// their own choice of format.
#include "platform/common/PixelFormatRequest.h"
#include "platform/common/BackendWindow.h"

namespace layer {

bool RequestIsSupported(const PIXELFORMATDESCRIPTOR* request)
{
    return request != nullptr && request->nSize == sizeof(PIXELFORMATDESCRIPTOR) &&
           (request->dwFlags & PFD_SUPPORT_OPENGL) != 0 && (request->dwFlags & PFD_DRAW_TO_WINDOW) != 0 &&
           request->iPixelType == PFD_TYPE_RGBA;
}

bool CanSetPixelFormat(HDC dc, int format, int formatCount, const PIXELFORMATDESCRIPTOR* request)
{
    return dc != nullptr && !dc->destroyed && dc->pixelFormat == 0 && format >= 1 && format <= formatCount &&
           RequestIsSupported(request);
}

}  // namespace layer
