// A window manager from Debian on a test's X server (openbox, fluxbox or i3),
// with a home folder of its own so that nothing of the user's is read or
// written, and the requests a taskbar or a pager makes of it.
#pragma once

#include "testkit/TempFolder.h"
#include "tests/support/XSession.h"

#include <sys/types.h>

#include <string>

class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Starts the named manager ("openbox", "fluxbox", "i3") on the display
    // and waits until it announces itself (_NET_SUPPORTING_WM_CHECK) and
    // activates a window of the client's when asked.
    bool Start(const std::string& name, const std::string& display, XClient& x);
    void Stop();
    std::string Log() const;

private:
    pid_t pid_ = -1;
    TempFolder home_{"velkor-wm"};
};

// True once a window manager announces itself on the display's root.
bool WindowManagerAnnounced(const XClient& x);

// A plain framed window of the test's own, for the manager to manage and
// focus in place of the program's, once the manager has taken it (its
// WM_STATE set); 0 on failure or when it was not taken in time.
XWindow OpenManagedWindow(XClient& x, const std::string& title, int width, int height, int timeoutMs);

// What a pager asks: that the window become the active one. Waits until
// the manager says it is (_NET_ACTIVE_WINDOW).
bool ActivateThroughWindowManager(XClient& x, XWindow window, int timeoutMs);

// Waits until the manager says the window is the active one (it activates
// a window it has just framed and given the focus).
bool WaitUntilActive(const XClient& x, XWindow window, int timeoutMs);

// What a taskbar's close button asks: _NET_CLOSE_WINDOW for the window.
bool CloseThroughWindowManager(XClient& x, XWindow window);
