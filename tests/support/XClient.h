// An X client of a test's: finds the programs' windows, drives them with
// real (XTest) input and reads their pixels back.
#pragma once

// Xlib's macros (None, Bool, Status ...) clash with other headers, so this
// header names X types by their underlying integers and leaves Xlib to the
// source file. The XK_ key names are plain macros and come along.
#include <X11/keysym.h>

#include "testkit/Image.h"

#include <string>
#include <vector>

struct _XDisplay;
using XWindow = unsigned long;  // an X window id (Xlib's Window)
using XKeySym = unsigned long;  // a key symbol such as XK_Escape (Xlib's KeySym)

// Where a window is: its size and the absolute position of its top-left
// corner on the root window (inside any border).
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum class MouseButton { Left = 1, Middle = 2, Right = 3 };

class XClient {
public:
    XClient() = default;
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // Connects to the display; checks the XTest extension is there. Installs
    // a quiet Xlib error handler for the process: windows vanish while a
    // test looks at them, and that is no error.
    bool Open(const std::string& display);
    void Close();
    _XDisplay* Raw() const { return display_; }
    XWindow Root() const;

    // --- windows ---
    // The root's children, bottom to top, like `xwininfo -root -children`.
    std::vector<XWindow> TopLevelWindows() const;
    // _NET_WM_NAME (UTF-8) when set, else WM_NAME; empty when neither.
    std::string Title(XWindow window) const;
    // Mapped and viewable.
    bool Viewable(XWindow window) const;
    // The topmost viewable top-level window with exactly this title that is
    // not a dialog (message boxes share the program's title), or 0. Without
    // a window manager (Xvfb) the program's windows are the root's children
    // themselves; the search also looks a few levels down, into frames.
    XWindow FindWindow(const std::string& title) const;
    // Polls FindWindow until it succeeds; 0 on timeout.
    XWindow WaitForWindow(const std::string& title, int timeoutMs) const;
    // Waits until the window is gone or no longer viewable.
    bool WaitForWindowGone(XWindow window, int timeoutMs) const;
    bool Geometry(XWindow window, WindowGeometry* geometry) const;
    // Waits until the window has exactly this size (a program may resize
    // its window right after mapping it).
    bool WaitForSize(XWindow window, int width, int height, int timeoutMs) const;

    // --- message boxes (SDL draws them as top-level windows titled with
    // the caption, "Error" when the program gave none) ---
    // Waits for a viewable window with this caption that SDL marked as a
    // dialog (_NET_WM_WINDOW_TYPE_DIALOG); 0 on timeout. SDL shows its boxes
    // from a forked child process, so they are not the program's own pid.
    XWindow WaitForMessageBox(const std::string& caption, int timeoutMs) const;
    // Waits for the box to draw itself, puts the pointer over it, gives it
    // the focus and taps the key once (XK_Return: the default button, Yes or
    // OK; XK_Escape: No), then waits for the box to go away, sending the
    // key again to the box alone every few seconds while it stays (a window
    // manager may have taken the focus between press and release). False
    // when it stays.
    bool AnswerMessageBox(XWindow box, XKeySym key, int timeoutMs = 15000);

    // --- input, as XTest fake events, XSync'd after each ---
    bool MovePointer(int rootX, int rootY);
    // Client coordinates of the window turned into root coordinates.
    bool MovePointerTo(XWindow window, int x, int y);
    bool ButtonDown(MouseButton button);
    bool ButtonUp(MouseButton button);
    bool KeyDown(XKeySym key);
    bool KeyUp(XKeySym key);
    bool TapKey(XKeySym key);
    // Moves from (x1, y1) to (x2, y2) in client coordinates of the window
    // in `steps` equal moves with a short sleep after each, so the program
    // sees several motion events.
    bool MoveInSteps(XWindow window, int x1, int y1, int x2, int y2, int steps = 8, int sleepMs = 15);
    // A drag: move to the start, press, MoveInSteps to the end, release.
    bool Drag(XWindow window, MouseButton button, int x1, int y1, int x2, int y2, int steps = 8);
    // Gives the keyboard focus to the window (there is no window manager
    // to do it on a click). SDL takes keys only from a window that got a
    // real FocusIn, not from the server's default pointer-root focus, so
    // call this before sending keys to a program's window.
    bool Focus(XWindow window);

    // The close request a window manager sends: WM_PROTOCOLS with WM_DELETE_WINDOW.
    bool SendDeleteWindow(XWindow window);
    // What `xkill` does: the server closes the connection of the client that
    // made the window.
    bool KillClientOf(XWindow window);
    // Destroys another client's window, as `xdotool windowclose` does.
    bool DestroyWindow(XWindow window);
    // Iconifies the window the ICCCM way (WM_CHANGE_STATE to the root); with
    // no window manager the program only sees the state it asked for, so
    // this also unmaps it as a window manager would and sets WM_STATE.
    bool Iconify(XWindow window);
    // Maps an iconified window again and sets WM_STATE back to normal.
    bool Restore(XWindow window);

    // Resizes a window as a window manager would for the user.
    bool ResizeWindow(XWindow window, int width, int height);
    // Names of the atoms in an ATOM-list property (such as _NET_WM_STATE).
    std::vector<std::string> AtomList(XWindow window, const std::string& property) const;

    // A plain window of one colour (0xRRGGBB) of the test's own, mapped on
    // top: to cover a program's window. 0 on failure.
    XWindow OpenPlainWindow(int x, int y, int width, int height, unsigned long rgb);
    void ClosePlainWindow(XWindow window);

    // --- pixels ---
    // What the screen shows where the window is (covering windows
    // included); false unless the window lies wholly on the screen.
    // The images hold the top row first.
    bool CaptureWindow(XWindow window, RgbImage* image) const;
    // A rootless XWayland composes no root window to read: windows are then
    // read from their own contents (their children included), not the screen.
    void ReadWindowsThemselves() { readWindowsThemselves_ = true; }
    bool CaptureRoot(int x, int y, int width, int height, RgbImage* image) const;

    // --- screen ---
    // The root window's current size, asked of the server (follows RandR changes).
    bool ScreenSize(int* width, int* height) const;
    // Offers one more display mode of this size on the screen's output, as
    // `xrandr --newmode` and `--addmode` would; the current mode stays.
    bool AddScreenMode(int width, int height);

private:
    bool ImageToRgb(void* ximage, int width, int height, RgbImage* image) const;
    // A key press and release sent to the window alone (XSendEvent).
    void SendKeyTo(XWindow window, XKeySym key);

    _XDisplay* display_ = nullptr;
    bool readWindowsThemselves_ = false;
    unsigned long netWmName_ = 0;
    unsigned long utf8String_ = 0;
    unsigned long wmProtocols_ = 0;
    unsigned long wmDeleteWindow_ = 0;
    unsigned long wmState_ = 0;
};
