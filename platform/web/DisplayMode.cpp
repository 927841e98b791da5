// The display-mode switch, in a browser: the canvas becomes the page's
// fullscreen element through the Fullscreen API. The browser keeps the
// screen's own resolution and shows the program's client area scaled to fill
// it, proportions kept, as a display switched to that mode would; mouse
// positions map back to client pixels (Messages.cpp). The browser asks
// for a user's gesture first: the answer to the start-up question is one.
#include "platform/web/Backend.h"

#include <emscripten/emscripten.h>

namespace {

// 1 once the canvas is fullscreen, 0 when the browser refused. The frame is
// shown first: the canvas must be on the page to be shown fullscreen. In
// fullscreen the browser takes Escape for itself (to leave it); where it
// lets a page lock that key, Escape reaches the program as on the desktop,
// and holding it down still leaves fullscreen.
EM_ASYNC_JS(int, RequestCanvasFullscreen, (), {
    var canvas = document.getElementById("canvas");
    var frame = document.getElementById("window");
    if (!canvas || !document.fullscreenEnabled || !canvas.requestFullscreen) return 0;
    var wasHidden = frame ? frame.hidden : false;
    if (frame) frame.hidden = false;
    try {
        await canvas.requestFullscreen({ navigationUI: "hide" });
    } catch (e) {
        if (frame) frame.hidden = wasHidden;
        return 0;
    }
    if (document.fullscreenElement !== canvas) {
        if (frame) frame.hidden = wasHidden;
        return 0;
    }
    if (navigator.keyboard && navigator.keyboard.lock) {
        try {
            await navigator.keyboard.lock(["Escape"]);
        } catch (e) {
            // the browser keeps Escape: the first one leaves fullscreen
        }
    }
    return 1;
});

EM_JS(void, LeaveCanvasFullscreen, (), {
    var canvas = document.getElementById("canvas");
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    if (canvas && document.fullscreenElement === canvas && document.exitFullscreen) {
        document.exitFullscreen().catch(function() {});
    }
});

}  // namespace

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD /*flags*/)
{
    if (mode == nullptr) {
        LeaveCanvasFullscreen();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (mode->dmSize != sizeof(DEVMODEA)) {
        return DISP_CHANGE_FAILED;
    }
    // The page's pixels are 32 bits; any size is shown scaled.
    if ((mode->dmFields & DM_BITSPERPEL) != 0 && mode->dmBitsPerPel != 32) {
        return DISP_CHANGE_BADMODE;
    }
    if ((mode->dmFields & DM_PELSWIDTH) != 0 && mode->dmPelsWidth == 0) {
        return DISP_CHANGE_BADMODE;
    }
    if ((mode->dmFields & DM_PELSHEIGHT) != 0 && mode->dmPelsHeight == 0) {
        return DISP_CHANGE_BADMODE;
    }
    return RequestCanvasFullscreen() != 0 ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}
