#include "tests/support/XClient.h"

#include "tests/support/Clock.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

static_assert(std::is_same<XWindow, Window>::value, "XWindow must be Xlib's Window");
static_assert(std::is_same<XKeySym, KeySym>::value, "XKeySym must be Xlib's KeySym");

namespace {

bool ValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        if (lead < 0x80) {
            length = 1;
        } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
        } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
            length = 4;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::string Latin1ToUtf8(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

// Windows come and go while a test walks the tree; their errors are expected.
int QuietErrors(Display*, XErrorEvent*)
{
    return 0;
}

// A test that kills a server must not end with it: the client's calls on the
// lost connection fail from then on instead of ending the process.
int QuietConnectionLoss(Display*)
{
    return 0;
}

void KeepRunning(Display*, void*) {}

}  // namespace

XClient::~XClient()
{
    Close();
}

bool XClient::Open(const std::string& display)
{
    Close();
    XSetErrorHandler(QuietErrors);
    XSetIOErrorHandler(QuietConnectionLoss);
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) {
        return false;
    }
    XSetIOErrorExitHandler(display_, KeepRunning, nullptr);
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
        Close();
        return false;
    }
    netWmName_ = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8String_ = XInternAtom(display_, "UTF8_STRING", False);
    wmProtocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    wmDeleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    wmState_ = XInternAtom(display_, "WM_STATE", False);
    return true;
}

void XClient::Close()
{
    if (display_ != nullptr) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

XWindow XClient::Root() const
{
    return display_ != nullptr ? DefaultRootWindow(display_) : 0;
}

std::vector<::Window> XClient::TopLevelWindows() const
{
    std::vector<::Window> windows;
    if (display_ == nullptr) {
        return windows;
    }
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, Root(), &root, &parent, &children, &count) != 0 && children != nullptr) {
        windows.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return windows;
}

std::string XClient::Title(::Window window) const
{
    if (display_ == nullptr || window == 0) {
        return std::string();
    }
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display_, window, netWmName_, 0, 4096, False, utf8String_, &type, &format, &items, &after,
                           &data) == Success &&
        type == utf8String_ && format == 8 && data != nullptr) {
        title.assign(reinterpret_cast<const char*>(data), items);
    }
    if (data != nullptr) {
        XFree(data);
    }
    if (!title.empty()) {
        return title;
    }

    // WM_NAME: SDL stores its UTF-8 title bytes there typed STRING (which
    // would be Latin-1), so valid UTF-8 is taken as it stands.
    XTextProperty property{};
    if (XGetWMName(display_, window, &property) != 0 && property.value != nullptr) {
        const std::string bytes(reinterpret_cast<const char*>(property.value), property.format == 8 ? property.nitems : 0);
        if (property.format == 8 && (property.encoding == XA_STRING || property.encoding == utf8String_)) {
            title = (property.encoding == utf8String_ || ValidUtf8(bytes)) ? bytes : Latin1ToUtf8(bytes);
        } else {
            char** list = nullptr;
            int count = 0;
            if (Xutf8TextPropertyToTextList(display_, &property, &list, &count) >= Success && list != nullptr) {
                if (count > 0 && list[0] != nullptr) {
                    title = list[0];
                }
                XFreeStringList(list);
            }
        }
        XFree(property.value);
    }
    return title;
}

bool XClient::Viewable(::Window window) const
{
    if (display_ == nullptr || window == 0) {
        return false;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return false;
    }
    return attributes.map_state == IsViewable;
}

namespace {

bool IsDialog(Display* display, ::Window window)
{
    const Atom windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, window, windowType, 0, 64, False, XA_ATOM, &type, &format, &items, &after,
                           &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);  // format 32 comes back as longs
        for (unsigned long i = 0; i < items; ++i) {
            if (atoms[i] == dialog) {
                found = true;
            }
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

}  // namespace

namespace {

// The window and what lies under it, a few levels down (a window manager's
// frame may hold the program's window inside a container of its own).
void WithDescendants(Display* display, ::Window window, int levels, std::vector<::Window>* found)
{
    found->push_back(window);
    if (levels == 0) {
        return;
    }
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr) {
        for (unsigned int i = 0; i < count; ++i) {
            WithDescendants(display, children[i], levels - 1, found);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
}

// Searches the root's children from the top, and under each one, for a
// viewable window with the title whose dialog-ness is as asked.
::Window Search(const XClient& client, const std::string& title, bool dialog)
{
    Display* display = client.Raw();
    std::vector<::Window> windows = client.TopLevelWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        std::vector<::Window> candidates;
        WithDescendants(display, *it, 3, &candidates);
        for (::Window candidate : candidates) {
            if (client.Viewable(candidate) && client.Title(candidate) == title &&
                IsDialog(display, candidate) == dialog) {
                return candidate;
            }
        }
    }
    return 0;
}

}  // namespace

XWindow XClient::FindWindow(const std::string& title) const
{
    if (display_ == nullptr) {
        return 0;
    }
    return Search(*this, title, false);
}

XWindow XClient::WaitForWindow(const std::string& title, int timeoutMs) const
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        const ::Window window = FindWindow(title);
        if (window != 0 || MonotonicMs() >= deadline) {
            return window;
        }
        SleepMs(20);
    }
}

XWindow XClient::WaitForMessageBox(const std::string& caption, int timeoutMs) const
{
    if (display_ == nullptr) {
        return 0;
    }
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        const ::Window window = Search(*this, caption, true);
        if (window != 0 || MonotonicMs() >= deadline) {
            return window;
        }
        SleepMs(20);
    }
}

bool XClient::WaitForWindowGone(::Window window, int timeoutMs) const
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        if (!Viewable(window)) {
            return true;
        }
        if (MonotonicMs() >= deadline) {
            return false;
        }
        SleepMs(20);
    }
}

bool XClient::Geometry(::Window window, WindowGeometry* geometry) const
{
    if (display_ == nullptr || window == 0 || geometry == nullptr) {
        return false;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) {
        return false;
    }
    int x = 0;
    int y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(display_, window, Root(), 0, 0, &x, &y, &child)) {
        return false;
    }
    geometry->x = x;
    geometry->y = y;
    geometry->width = attributes.width;
    geometry->height = attributes.height;
    return true;
}

bool XClient::WaitForSize(::Window window, int width, int height, int timeoutMs) const
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        WindowGeometry geometry;
        if (Geometry(window, &geometry) && geometry.width == width && geometry.height == height) {
            return true;
        }
        if (MonotonicMs() >= deadline) {
            return false;
        }
        SleepMs(20);
    }
}

namespace {

// A box that has drawn its text and buttons is not one flat colour.
bool Drawn(const RgbImage& image)
{
    if (image.Empty()) {
        return false;
    }
    const Rgb first = image.Pixel(0, 0);
    return image.Count([&](const Rgb& pixel) { return !Near(pixel, first, 0); }) > 0;
}

}  // namespace

bool XClient::AnswerMessageBox(::Window box, KeySym key, int timeoutMs)
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    // SDL's box acts on the release of a key whose press it saw. Once it has
    // drawn itself its loop is reading events, so one press and release on
    // it is seen. The key is sent once only: a second one, sent while a slow
    // box is closing, would land on whatever comes next (the error box after
    // a Yes, or the program's window).
    RgbImage image;
    while (!(CaptureWindow(box, &image) && Drawn(image))) {
        if (!Viewable(box) || MonotonicMs() >= deadline) {
            return false;
        }
        SleepMs(20);
    }
    // The box is gone when its window is destroyed: SDL, zenity and Wine all
    // destroy a box's window as it closes. Being unmapped does not tell, as a
    // window manager unmaps a box while it frames it anew (fluxbox does as
    // it settles, and on a loaded machine it may take a second or more to
    // map it again). Its id alone cannot tell either: each box is drawn by a
    // client of its own, and the next box (the error box after a Yes) may be
    // given the same id the moment this one's client goes; so the destruction
    // is read from the events selected on this window, which end with it.
    XSelectInput(display_, box, StructureNotifyMask);
    const auto gone = [this, box] {
        XEvent event;
        XWindowAttributes attributes{};
        return XCheckTypedWindowEvent(display_, box, DestroyNotify, &event) ||
               XGetWindowAttributes(display_, box, &attributes) == 0;
    };
    WindowGeometry geometry;
    if (!Geometry(box, &geometry)) {
        return gone();
    }
    MovePointer(geometry.x + geometry.width / 2, geometry.y + geometry.height / 2);
    Focus(box);
    // Under a window manager the focus may still be on its way (it moves it
    // as it activates a window): the key goes once the box has it.
    for (;;) {
        ::Window focused = 0;
        int revert = 0;
        XGetInputFocus(display_, &focused, &revert);
        if (focused == box || MonotonicMs() >= deadline) {
            break;
        }
        SleepMs(10);
        Focus(box);
    }
    KeyDown(key);
    SleepMs(20);
    KeyUp(key);
    // A window manager may move the focus between the press and the release
    // (fluxbox does so as it settles, on a loaded machine), and the box acts
    // only on a release whose press it saw. A box still up after a while is
    // sent the key as events addressed to it alone, which cannot reach
    // anything else.
    std::int64_t resend = MonotonicMs() + 3000;
    for (;;) {
        if (gone()) {
            return true;
        }
        if (MonotonicMs() >= deadline) {
            return false;
        }
        if (MonotonicMs() >= resend) {
            SendKeyTo(box, key);
            resend = MonotonicMs() + 3000;
        }
        SleepMs(20);
    }
}

void XClient::SendKeyTo(::Window window, KeySym key)
{
    const KeyCode code = XKeysymToKeycode(display_, key);
    if (code == 0) {
        return;
    }
    for (const int type : {KeyPress, KeyRelease}) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display_;
        event.xkey.window = window;
        event.xkey.root = Root();
        event.xkey.subwindow = 0;
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = code;
        XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XSync(display_, False);
}

bool XClient::MovePointer(int rootX, int rootY)
{
    if (display_ == nullptr) {
        return false;
    }
    const bool sent = XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime) != 0;
    XSync(display_, False);
    return sent;
}

bool XClient::MovePointerTo(::Window window, int x, int y)
{
    WindowGeometry geometry;
    if (!Geometry(window, &geometry)) {
        return false;
    }
    return MovePointer(geometry.x + x, geometry.y + y);
}

bool XClient::ButtonDown(MouseButton button)
{
    if (display_ == nullptr) {
        return false;
    }
    const bool sent = XTestFakeButtonEvent(display_, static_cast<unsigned int>(button), True, CurrentTime) != 0;
    XSync(display_, False);
    return sent;
}

bool XClient::ButtonUp(MouseButton button)
{
    if (display_ == nullptr) {
        return false;
    }
    const bool sent = XTestFakeButtonEvent(display_, static_cast<unsigned int>(button), False, CurrentTime) != 0;
    XSync(display_, False);
    return sent;
}

bool XClient::KeyDown(KeySym key)
{
    if (display_ == nullptr) {
        return false;
    }
    const KeyCode code = XKeysymToKeycode(display_, key);
    if (code == 0) {
        return false;
    }
    const bool sent = XTestFakeKeyEvent(display_, code, True, CurrentTime) != 0;
    XSync(display_, False);
    return sent;
}

bool XClient::KeyUp(KeySym key)
{
    if (display_ == nullptr) {
        return false;
    }
    const KeyCode code = XKeysymToKeycode(display_, key);
    if (code == 0) {
        return false;
    }
    const bool sent = XTestFakeKeyEvent(display_, code, False, CurrentTime) != 0;
    XSync(display_, False);
    return sent;
}

bool XClient::TapKey(KeySym key)
{
    if (!KeyDown(key)) {
        return false;
    }
    SleepMs(20);
    return KeyUp(key);
}

bool XClient::MoveInSteps(::Window window, int x1, int y1, int x2, int y2, int steps, int sleepMs)
{
    WindowGeometry geometry;
    if (!Geometry(window, &geometry)) {
        return false;
    }
    if (steps < 1) {
        steps = 1;
    }
    for (int i = 1; i <= steps; ++i) {
        const int x = x1 + (x2 - x1) * i / steps;
        const int y = y1 + (y2 - y1) * i / steps;
        if (!MovePointer(geometry.x + x, geometry.y + y)) {
            return false;
        }
        SleepMs(sleepMs);
    }
    return true;
}

bool XClient::Drag(::Window window, MouseButton button, int x1, int y1, int x2, int y2, int steps)
{
    if (!MovePointerTo(window, x1, y1)) {
        return false;
    }
    SleepMs(30);
    if (!ButtonDown(button)) {
        return false;
    }
    SleepMs(30);
    const bool moved = MoveInSteps(window, x1, y1, x2, y2, steps);
    SleepMs(30);
    const bool released = ButtonUp(button);
    SleepMs(30);
    return moved && released;
}

bool XClient::Focus(::Window window)
{
    if (display_ == nullptr || !Viewable(window)) {
        return false;
    }
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
    return true;
}

bool XClient::SendDeleteWindow(::Window window)
{
    if (display_ == nullptr || window == 0) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = wmProtocols_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(wmDeleteWindow_);
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display_, window, False, NoEventMask, &event) != 0;
    XSync(display_, False);
    return sent;
}

bool XClient::KillClientOf(::Window window)
{
    if (display_ == nullptr || window == 0) {
        return false;
    }
    XKillClient(display_, window);
    XSync(display_, False);
    return true;
}

bool XClient::DestroyWindow(::Window window)
{
    if (display_ == nullptr || window == 0) {
        return false;
    }
    XDestroyWindow(display_, window);
    XSync(display_, False);
    return true;
}

bool XClient::Iconify(::Window window)
{
    if (display_ == nullptr || window == 0) {
        return false;
    }
    // The request a program makes of its window manager ...
    XIconifyWindow(display_, window, DefaultScreen(display_));
    // ... and what the window manager does about it: the window goes off
    // the screen and is marked iconic.
    XUnmapWindow(display_, window);
    long state[2] = {IconicState, 0};
    XChangeProperty(display_, window, wmState_, wmState_, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(state), 2);
    XSync(display_, False);
    return true;
}

bool XClient::Restore(::Window window)
{
    if (display_ == nullptr || window == 0) {
        return false;
    }
    long state[2] = {NormalState, 0};
    XChangeProperty(display_, window, wmState_, wmState_, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(state), 2);
    XMapWindow(display_, window);
    XSync(display_, False);
    return true;
}

bool XClient::ResizeWindow(XWindow window, int width, int height)
{
    if (display_ == nullptr || window == 0 || width <= 0 || height <= 0) {
        return false;
    }
    XResizeWindow(display_, window, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    XSync(display_, False);
    return true;
}

std::vector<std::string> XClient::AtomList(XWindow window, const std::string& property) const
{
    std::vector<std::string> names;
    if (display_ == nullptr || window == 0) {
        return names;
    }
    const Atom name = XInternAtom(display_, property.c_str(), True);
    if (name == None) {
        return names;
    }
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, name, 0, 256, False, XA_ATOM, &type, &format, &items, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            char* atomName = XGetAtomName(display_, atoms[i]);
            if (atomName != nullptr) {
                names.emplace_back(atomName);
                XFree(atomName);
            }
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return names;
}

XWindow XClient::OpenPlainWindow(int x, int y, int width, int height, unsigned long rgb)
{
    if (display_ == nullptr || width <= 0 || height <= 0) {
        return 0;
    }
    // Xvfb's default visual is TrueColor 24-bit, where the pixel is the colour.
    XSetWindowAttributes attributes{};
    attributes.background_pixel = rgb;
    attributes.override_redirect = True;
    const XWindow window = XCreateWindow(display_, Root(), x, y, static_cast<unsigned int>(width),
                                         static_cast<unsigned int>(height), 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    if (window == 0) {
        return 0;
    }
    XMapRaised(display_, window);
    XSync(display_, False);
    return window;
}

void XClient::ClosePlainWindow(XWindow window)
{
    if (display_ != nullptr && window != 0) {
        XDestroyWindow(display_, window);
        XSync(display_, False);
    }
}

bool XClient::CaptureWindow(::Window window, RgbImage* image) const
{
    WindowGeometry geometry;
    if (!Geometry(window, &geometry)) {
        return false;
    }
    if (readWindowsThemselves_) {
        if (image == nullptr || geometry.width <= 0 || geometry.height <= 0) {
            return false;
        }
        // The window's contents hold its children's (the GL draws into one).
        XImage* pixels = XGetImage(display_, window, 0, 0, static_cast<unsigned int>(geometry.width),
                                   static_cast<unsigned int>(geometry.height), AllPlanes, ZPixmap);
        return pixels != nullptr && ImageToRgb(pixels, geometry.width, geometry.height, image);
    }
    return CaptureRoot(geometry.x, geometry.y, geometry.width, geometry.height, image);
}

bool XClient::CaptureRoot(int x, int y, int width, int height, RgbImage* image) const
{
    if (display_ == nullptr || image == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    int screenWidth = 0;
    int screenHeight = 0;
    if (!ScreenSize(&screenWidth, &screenHeight) || x < 0 || y < 0 || x + width > screenWidth ||
        y + height > screenHeight) {
        return false;  // only what is on the screen can be read
    }
    XImage* pixels = XGetImage(display_, Root(), x, y, static_cast<unsigned int>(width),
                               static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    return pixels != nullptr && ImageToRgb(pixels, width, height, image);
}

// Converts and frees the XImage.
bool XClient::ImageToRgb(void* ximage, int width, int height, RgbImage* image) const
{
    XImage* pixels = static_cast<XImage*>(ximage);
    // Each channel from its mask, scaled to 8 bits.
    auto channel = [](unsigned long value, unsigned long mask) -> std::uint8_t {
        if (mask == 0) {
            return 0;
        }
        int shift = 0;
        while (((mask >> shift) & 1UL) == 0) {
            ++shift;
        }
        const unsigned long top = mask >> shift;
        const unsigned long part = (value & mask) >> shift;
        return static_cast<std::uint8_t>(part * 255UL / top);
    };
    // A screen without colour masks (8-bit PseudoColor) has colour-map
    // indices for pixels: each index is taken as a grey, which tells apart
    // what differs even if it is not the colour shown.
    const bool indexed = pixels->red_mask == 0 && pixels->green_mask == 0 && pixels->blue_mask == 0;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    std::size_t at = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long value = XGetPixel(pixels, column, row);
            if (indexed) {
                const std::uint8_t grey = static_cast<std::uint8_t>(value & 0xFF);
                rgb[at++] = grey;
                rgb[at++] = grey;
                rgb[at++] = grey;
                continue;
            }
            rgb[at++] = channel(value, pixels->red_mask);
            rgb[at++] = channel(value, pixels->green_mask);
            rgb[at++] = channel(value, pixels->blue_mask);
        }
    }
    XDestroyImage(pixels);
    *image = RgbImage(width, height, std::move(rgb));
    return true;
}

bool XClient::ScreenSize(int* width, int* height) const
{
    if (display_ == nullptr || width == nullptr || height == nullptr) {
        return false;
    }
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (XGetGeometry(display_, Root(), &root, &x, &y, &w, &h, &border, &depth) == 0) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool XClient::AddScreenMode(int width, int height)
{
    if (display_ == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    XRRScreenResources* resources = XRRGetScreenResources(display_, Root());
    if (resources == nullptr) {
        return false;
    }
    bool added = false;
    if (resources->noutput > 0) {
        // Timings of a plain 60 Hz mode; Xvfb only looks at the size.
        XRRModeInfo mode{};
        std::string name = std::to_string(width) + "x" + std::to_string(height) + "_test";
        mode.width = static_cast<unsigned int>(width);
        mode.height = static_cast<unsigned int>(height);
        mode.hSyncStart = mode.width + 24;
        mode.hSyncEnd = mode.width + 160;
        mode.hTotal = mode.width + 320;
        mode.vSyncStart = mode.height + 3;
        mode.vSyncEnd = mode.height + 9;
        mode.vTotal = mode.height + 38;
        mode.dotClock = static_cast<unsigned long>(mode.hTotal) * mode.vTotal * 60;
        mode.name = name.data();
        mode.nameLength = static_cast<unsigned int>(name.size());
        const RRMode id = XRRCreateMode(display_, Root(), &mode);
        if (id != 0) {
            XRRAddOutputMode(display_, resources->outputs[0], id);
            XSync(display_, False);
            added = true;
        }
    }
    XRRFreeScreenResources(resources);
    return added;
}
