// Whether the program's window has gone without the window procedure hearing
// of it. On Windows a window ends through WM_DESTROY, and the frame loop only
// checks that its handle still names a window. Under Wine another X client
// can destroy the X window behind it (`xdotool windowclose`): Wine then drops
// its record of that X window (the window property it keeps it in) and sends
// nothing; the handle stays valid, and the frames would go on into no window.
#pragma once

#include "platform/Win32.h"

#ifdef _WIN32

class WindowWatch {
public:
    explicit WindowWatch(HWND window) : window_(window) {}

    // Once the window is gone, the run ends as closing it ends it:
    // destroying what is left of it delivers WM_DESTROY, whose quit message
    // ends the frame loop; a handle that names no window any more cannot.
    void EndIfGone()
    {
        if (lost_ || !Gone()) {
            return;
        }
        lost_ = true;
        if (IsWindow(window_)) {
            DestroyWindow(window_);
        } else {
            PostQuitMessage(0);
        }
    }

    // True once EndIfGone found the window gone.
    bool Lost() const { return lost_; }

private:
    bool Gone()
    {
        if (!IsWindow(window_)) {
            return true;
        }
        const bool hasHostWindow = GetPropA(window_, kWineHostWindow) != nullptr;
        if (hasHostWindow) {
            hadHostWindow_ = true;
        }
        return hadHostWindow_ && !hasHostWindow;
    }

    static constexpr const char* kWineHostWindow = "__wine_x11_whole_window";

    HWND window_;
    bool hadHostWindow_ = false;
    bool lost_ = false;
};

#else

// The SDL and browser layers see their windows go themselves and end the
// run through WM_CLOSE or an error of the display.
class WindowWatch {
public:
    explicit WindowWatch(HWND) {}
    void EndIfGone() {}
    bool Lost() const { return false; }
};

#endif
