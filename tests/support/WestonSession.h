// A private Weston compositor for the Wayland tests, with a runtime folder
// and socket of its own:
// - Headless: Weston's headless backend, with XWayland for X clients. It has
//   no seat (no keyboard, no pointer), so it serves X clients through XWayland.
// - NestedInX: Weston's X11 backend as one window on a private Xvfb, whose
//   keyboard and pointer become Weston's seat. Native Wayland clients are
//   driven through it with real X input and read back from that window.
#pragma once

#include "testkit/TempFolder.h"
#include "tests/support/XSession.h"

#include <sys/types.h>

#include <string>
#include <vector>

class Weston {
public:
    enum class Backend { Headless, NestedInX };

    Weston() = default;
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // Starts the compositor with an output of this size, for NestedInX on
    // the X display given, and waits until clients can connect (and, with
    // XWayland, until its X display is named).
    bool Start(Backend backend, int width, int height, bool xwayland, const std::string& xDisplay = std::string());
    void Stop();

    const std::string& Socket() const { return socket_; }             // the WAYLAND_DISPLAY
    const std::string& RuntimeDir() const { return runtime_.Path(); }  // the XDG_RUNTIME_DIR
    const std::string& XwaylandDisplay() const { return xwayland_; }  // ":N", empty without XWayland
    // What a program needs in its environment to be a client of it.
    std::vector<std::string> ClientEnvironment() const;
    // The compositor's log, for failure messages.
    std::string Log() const;

private:
    pid_t pid_ = -1;
    TempFolder runtime_{"velkor-weston"};
    std::string socket_;
    std::string xwayland_;
};

// The window Weston's X11 backend shows on its Xvfb, titled "Weston Compositor ...".
XWindow FindWestonWindow(const XClient& x);
