/*
 * Finds a mode of the wanted size and switches a CRTC to it. The search goes from each CRTC in use
 * to its first output and that output's modes, which are bare ids; their sizes come from the
 * screen's resource list. When the server refuses a mode, the search goes on to the next match,
 * and it ends at the first success.
 */
#include "tests/support/ScreenModes.h"

#include "tests/support/XSession.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

bool SetScreenMode(XClient& client, int width, int height)
{
    Display* display = client.Raw();
    if (display == nullptr) {
        return false;
    }
    const Window root = client.Root();
    // The Current form returns what the server already knows, without probing the outputs again.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr) {
        return false;
    }
    bool set = false;
    for (int c = 0; c < resources->ncrtc && !set; ++c) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[c]);
        if (crtc == nullptr) {
            continue;
        }
        if (crtc->mode != None && crtc->noutput > 0) {
            XRROutputInfo* output = XRRGetOutputInfo(display, resources, crtc->outputs[0]);
            for (int m = 0; output != nullptr && m < output->nmode && !set; ++m) {
                for (int i = 0; i < resources->nmode; ++i) {
                    const XRRModeInfo& mode = resources->modes[i];
                    if (mode.id != output->modes[m] || static_cast<int>(mode.width) != width ||
                        static_cast<int>(mode.height) != height) {
                        continue;
                    }
                    // The screen large enough for both, the CRTC, then the screen's own size.
                    const int screen = DefaultScreen(display);
                    const int widthMm = DisplayWidthMM(display, screen);
                    const int heightMm = DisplayHeightMM(display, screen);
                    // A CRTC must lie within the screen, hence the larger of each side: going from
                    // 1280 x 1024 to 800 x 600 keeps the screen at 1280 x 1024 until the CRTC has
                    // changed.
                    XRRSetScreenSize(display, root, std::max<int>(width, DisplayWidth(display, screen)),
                                     std::max<int>(height, DisplayHeight(display, screen)), widthMm, heightMm);
                    set = XRRSetCrtcConfig(display, resources, resources->crtcs[c], CurrentTime, 0, 0, mode.id,
                                           crtc->rotation, crtc->outputs, crtc->noutput) == RRSetConfigSuccess;
                    XRRSetScreenSize(display, root, width, height, widthMm, heightMm);
                    break;
                }
            }
            if (output != nullptr) {
                XRRFreeOutputInfo(output);
            }
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    // Returns only once the server has handled the requests above, so other clients can see the
    // new size.
    XSync(display, False);
    return set;
}
