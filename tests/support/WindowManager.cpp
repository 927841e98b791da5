#include "tests/support/WindowManager.h"

#include "testkit/Files.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace {

// A WINDOW-typed property of one item, or 0.
Window WindowProperty(Display* display, Window window, const char* name)
{
    const Atom property = XInternAtom(display, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window value = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && items == 1 && data != nullptr) {
        value = *reinterpret_cast<Window*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return value;
}

Window ParentOf(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return 0;
    }
    if (children != nullptr) {
        XFree(children);
    }
    return parent;
}

// Framed by the manager, or given its WM_STATE.
bool Managed(const XClient& x, Window window)
{
    Display* display = x.Raw();
    const Window parent = ParentOf(display, window);
    if (parent != 0 && parent != x.Root()) {
        return true;
    }
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool state = XGetWindowProperty(display, window, wmState, 0, 2, False, AnyPropertyType, &type, &format,
                                          &items, &after, &data) == Success &&
                       type == wmState && items > 0;
    if (data != nullptr) {
        XFree(data);
    }
    return state;
}

bool SendToRoot(XClient& x, XWindow window, const char* message, long first, long second)
{
    Display* display = x.Raw();
    if (display == nullptr || window == 0) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    const bool sent = XSendEvent(display, x.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                                 &event) != 0;
    XSync(display, False);
    return sent;
}

}  // namespace

WindowManager::~WindowManager()
{
    Stop();
}

bool WindowManager::Start(const std::string& name, const std::string& display, XClient& x)
{
    Stop();
    if (home_.Path().empty()) {
        return false;
    }
    std::vector<std::string> args;
    if (name == "openbox") {
        args = {"openbox", "--sm-disable"};
    } else if (name == "fluxbox") {
        args = {"fluxbox"};
    } else if (name == "i3") {
        // Without a configuration of its own i3 would start its wizard.
        if (!home_.Write("i3.config", std::string("font pango:monospace 8\n"))) {
            return false;
        }
        args = {"i3", "-c", home_.File("i3.config")};
    } else {
        return false;
    }
    // Nothing of the user's: a home and configuration of its own.
    pid_ = StartHelper(args,
                       {"HOME=" + home_.Path(), "XDG_CONFIG_HOME=" + home_.File(".config"),
                        "XDG_RUNTIME_DIR=" + home_.Path(), "DISPLAY=" + display},
                       home_.File("log"));
    if (pid_ < 0) {
        return false;
    }
    const std::int64_t deadline = MonotonicMs() + 20000;
    if (WaitForHelper(pid_, deadline, [&] { return WindowManagerAnnounced(x); })) {
        // Announced early: it is ready once it manages and activates a
        // window of ours as asked (fluxbox goes on setting itself up for a
        // while, focusing and grabbing as it does).
        const int left = static_cast<int>(deadline - MonotonicMs());
        const XWindow probe = OpenManagedWindow(x, "window manager probe", 100, 100, left);
        const bool ready = probe != 0 && ActivateThroughWindowManager(x, probe, left);
        if (probe != 0) {
            XDestroyWindow(x.Raw(), probe);
            XSync(x.Raw(), False);
        }
        if (ready) {
            return true;
        }
    }
    Stop();
    return false;
}

void WindowManager::Stop()
{
    StopHelper(pid_, 0);
    pid_ = -1;
}

std::string WindowManager::Log() const
{
    return home_.Path().empty() ? std::string() : ReadText(home_.File("log"));
}

bool WindowManagerAnnounced(const XClient& x)
{
    Display* display = x.Raw();
    if (display == nullptr) {
        return false;
    }
    const Window check = WindowProperty(display, x.Root(), "_NET_SUPPORTING_WM_CHECK");
    return check != 0 && WindowProperty(display, check, "_NET_SUPPORTING_WM_CHECK") == check;
}

XWindow OpenManagedWindow(XClient& x, const std::string& title, int width, int height, int timeoutMs)
{
    Display* display = x.Raw();
    if (display == nullptr) {
        return 0;
    }
    const Window window = XCreateSimpleWindow(display, x.Root(), 0, 0, static_cast<unsigned int>(width),
                                              static_cast<unsigned int>(height), 0, 0, 0xffffff);
    if (window == 0) {
        return 0;
    }
    XStoreName(display, window, title.c_str());
    // Mapped once the manager redirects the root's maps (it may announce
    // itself before it does): then the map is the manager's to act on.
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    XWindowAttributes root{};
    while ((XGetWindowAttributes(display, x.Root(), &root) == 0 ||
            (root.all_event_masks & SubstructureRedirectMask) == 0) &&
           MonotonicMs() < deadline) {
        SleepMs(20);
    }
    XMapWindow(display, window);
    XSync(display, False);
    // Managed once the manager has framed it (or, for one that does not
    // frame, set its WM_STATE): a request about it made before then is not
    // the manager's to act on yet. A manager still setting itself up may
    // drop the map request (openbox discards what came before it was
    // ready): a window left unmapped, unframed, is asked for again.
    std::int64_t asked = MonotonicMs();
    while (MonotonicMs() < deadline) {
        if (Managed(x, window)) {
            return window;
        }
        XWindowAttributes attributes{};
        if (MonotonicMs() - asked > 2000 && XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.map_state == IsUnmapped && ParentOf(display, window) == x.Root()) {
            XMapWindow(display, window);
            XSync(display, False);
            asked = MonotonicMs();
        }
        SleepMs(20);
    }
    XDestroyWindow(display, window);
    XSync(display, False);
    return 0;
}

bool ActivateThroughWindowManager(XClient& x, XWindow window, int timeoutMs)
{
    // Asked again every half second: a manager still setting itself up
    // (fluxbox) may pass over the first request.
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    while (MonotonicMs() < deadline) {
        if (!SendToRoot(x, window, "_NET_ACTIVE_WINDOW", 2, CurrentTime)) {
            return false;
        }
        if (WaitUntilActive(x, window, 500)) {
            return true;
        }
    }
    return false;
}

bool WaitUntilActive(const XClient& x, XWindow window, int timeoutMs)
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    while (MonotonicMs() < deadline) {
        if (WindowProperty(x.Raw(), x.Root(), "_NET_ACTIVE_WINDOW") == window) {
            return true;
        }
        SleepMs(20);
    }
    return false;
}

bool CloseThroughWindowManager(XClient& x, XWindow window)
{
    return SendToRoot(x, window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
}
