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
        // Wine drops its record only once this thread has read the X
        // server's DestroyNotify, and it reads only while it takes in input.
        // The message pass just before can stop short of it: the unmap and
        // focus loss of a destroyed fullscreen window come first, and Wine
        // returns once it has handled them, with the DestroyNotify still
        // unread. A wait that ends at once makes it read what has come since,
        // so the frame about to be drawn is not drawn into a window already
        // gone. On Windows the wait only asks whether input is waiting.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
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
