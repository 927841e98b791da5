// The display-mode switch. A mode is only ever set for the program's own
// fullscreen window; SDL switches the display when that window is shown and
// back when it is hidden or destroyed.
#include "platform/sdl/Backend.h"

namespace {

bool FullscreenPending = false;
SDL_DisplayMode FullscreenMode;

// "32 bits per pixel" is the storage size: X11's 24-bit-depth visuals keep
// each pixel in 32 bits, as the same mode does elsewhere.
int BitsPerPixel(Uint32 format)
{
    return SDL_BYTESPERPIXEL(format) * 8;
}

}  // namespace

namespace sdlplatform {

bool PendingFullscreenMode(SDL_DisplayMode* mode)
{
    if (FullscreenPending && mode != nullptr) {
        *mode = FullscreenMode;
    }
    return FullscreenPending;
}

}  // namespace sdlplatform

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD /*flags*/)
{
    if (mode == nullptr) {
        FullscreenPending = false;
        sdlplatform::LeaveFullscreen();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (mode->dmSize != sizeof(DEVMODEA) || !sdlplatform::EnsureVideo()) {
        return DISP_CHANGE_FAILED;
    }

    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        return DISP_CHANGE_FAILED;
    }
    const int width = (mode->dmFields & DM_PELSWIDTH) ? static_cast<int>(mode->dmPelsWidth) : desktop.w;
    const int height = (mode->dmFields & DM_PELSHEIGHT) ? static_cast<int>(mode->dmPelsHeight) : desktop.h;
    const int bits = (mode->dmFields & DM_BITSPERPEL) ? static_cast<int>(mode->dmBitsPerPel) : BitsPerPixel(desktop.format);
    const int refresh = (mode->dmFields & DM_DISPLAYFREQUENCY) ? static_cast<int>(mode->dmDisplayFrequency) : 0;

    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode offered;
        if (SDL_GetDisplayMode(0, i, &offered) != 0) {
            continue;
        }
        if (offered.w == width && offered.h == height && BitsPerPixel(offered.format) == bits &&
            (refresh == 0 || offered.refresh_rate == refresh)) {
            FullscreenMode = offered;
            FullscreenPending = true;
            return DISP_CHANGE_SUCCESSFUL;
        }
    }
    return DISP_CHANGE_BADMODE;
}
