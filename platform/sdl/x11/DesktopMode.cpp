// Giving the X display its desktop mode back when the program cannot end the
// ordinary way: its own connection lost (another client killed it), or a
// crash signal. SDL switches the mode through its connection and puts it back
// only through that connection, as the run ends; here the desktop's screen
// size and CRTC settings are taken down before the switch, on a second
// connection of our own, together with the RandR requests that set them again.
// Sending them later is one write(2) of bytes made in advance and a poll(2)
// and read(2) for the server's answer: nothing else is called, so it is safe
// inside a signal handler (no Xlib, no allocation, no lock), and the second
// connection, idle since, is untouched by whatever broke the first.
#include "platform/sdl/Backend.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/randr.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

namespace {

// From <X11/Xproto.h>, whose type names clash with the Win32-shaped ones.
constexpr std::uint8_t GetInputFocusOpcode = 43;
constexpr std::uint8_t ReplyType = 1;

// The requests: at most a few CRTCs with a few outputs each.
constexpr std::size_t RequestCapacity = 1024;

// Written before the switch, read by GiveDesktopModeBack from any context.
unsigned char Requests[RequestCapacity];
std::size_t RequestBytes = 0;
int SpareFd = -1;
std::uint16_t LastSequence = 0;   // the sequence number of the request whose reply ends the exchange
Display* Spare = nullptr;
volatile sig_atomic_t Armed = 0;  // the mode is switched and the requests are ready

// Appends values in the connection's byte order, which is this machine's.
class RequestWriter {
public:
    bool Card8(std::uint8_t value) { return Put(&value, 1); }
    bool Card16(std::uint16_t value) { return Put(&value, 2); }
    bool Card32(std::uint32_t value) { return Put(&value, 4); }
    std::size_t Size() const { return size_; }
    int Count() const { return count_; }
    void Counted() { ++count_; }

private:
    bool Put(const void* bytes, std::size_t length)
    {
        if (size_ + length > RequestCapacity) {
            return false;
        }
        std::memcpy(Requests + size_, bytes, length);
        size_ += length;
        return true;
    }

    std::size_t size_ = 0;
    int count_ = 0;
};

bool SetScreenSize(RequestWriter& out, int randr, Window root, int width, int height, int widthMm, int heightMm)
{
    out.Counted();
    return out.Card8(static_cast<std::uint8_t>(randr)) && out.Card8(X_RRSetScreenSize) && out.Card16(5) &&
           out.Card32(static_cast<std::uint32_t>(root)) && out.Card16(static_cast<std::uint16_t>(width)) &&
           out.Card16(static_cast<std::uint16_t>(height)) && out.Card32(static_cast<std::uint32_t>(widthMm)) &&
           out.Card32(static_cast<std::uint32_t>(heightMm));
}

bool SetCrtcConfig(RequestWriter& out, int randr, RRCrtc crtc, Time configTime, const XRRCrtcInfo& info)
{
    out.Counted();
    bool ok = out.Card8(static_cast<std::uint8_t>(randr)) && out.Card8(X_RRSetCrtcConfig) &&
              out.Card16(static_cast<std::uint16_t>(7 + info.noutput)) && out.Card32(static_cast<std::uint32_t>(crtc)) &&
              out.Card32(CurrentTime) && out.Card32(static_cast<std::uint32_t>(configTime)) &&
              out.Card16(static_cast<std::uint16_t>(info.x)) && out.Card16(static_cast<std::uint16_t>(info.y)) &&
              out.Card32(static_cast<std::uint32_t>(info.mode)) && out.Card16(info.rotation) && out.Card16(0);
    for (int i = 0; ok && i < info.noutput; ++i) {
        ok = out.Card32(static_cast<std::uint32_t>(info.outputs[i]));
    }
    return ok;
}

// A request with a reply, sent last: its answer means every request before
// it has been carried out.
bool GetInputFocus(RequestWriter& out)
{
    out.Counted();
    return out.Card8(GetInputFocusOpcode) && out.Card8(0) && out.Card16(1);
}

void CloseSpare()
{
    Armed = 0;
    if (Spare != nullptr) {
        XCloseDisplay(Spare);
        Spare = nullptr;
    }
    SpareFd = -1;
    RequestBytes = 0;
}

// The requests that put the screen back as it is now: the screen first made
// large enough for both sizes, each active CRTC set as it is, then the screen
// at its own size.
bool PrepareRequests(Display* display, int switchedWidth, int switchedHeight)
{
    int event = 0;
    int error = 0;
    int randr = 0;
    if (!XQueryExtension(display, RANDR_NAME, &randr, &event, &error)) {
        return false;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr) {
        return false;
    }
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    const int widthMm = DisplayWidthMM(display, screen);
    const int heightMm = DisplayHeightMM(display, screen);
    RequestWriter out;
    bool ok = SetScreenSize(out, randr, root, std::max(width, switchedWidth), std::max(height, switchedHeight),
                            widthMm, heightMm);
    for (int i = 0; ok && i < resources->ncrtc; ++i) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (info == nullptr) {
            continue;
        }
        if (info->mode != None) {
            ok = SetCrtcConfig(out, randr, resources->crtcs[i], resources->configTimestamp, *info);
        }
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    ok = ok && SetScreenSize(out, randr, root, width, height, widthMm, heightMm) && GetInputFocus(out);
    if (!ok) {
        return false;
    }
    // Every query above has been answered; the next request the server sees
    // on this connection is the first of ours.
    XSync(display, False);
    LastSequence = static_cast<std::uint16_t>(NextRequest(display) + static_cast<unsigned long>(out.Count()) - 1);
    RequestBytes = out.Size();
    return true;
}

}  // namespace

namespace sdlplatform {

void RememberDesktopMode(void* x11Display, int switchedWidth, int switchedHeight)
{
    CloseSpare();
    auto* display = static_cast<Display*>(x11Display);
    if (display == nullptr) {
        return;
    }
    Spare = XOpenDisplay(DisplayString(display));
    if (Spare == nullptr) {
        return;
    }
    if (!PrepareRequests(Spare, switchedWidth, switchedHeight)) {
        CloseSpare();
        return;
    }
    SpareFd = ConnectionNumber(Spare);
    Armed = 1;
}

void ForgetDesktopMode()
{
    CloseSpare();
}

void GiveDesktopModeBack()
{
    if (Armed == 0) {
        return;
    }
    Armed = 0;
    std::size_t sent = 0;
    while (sent < RequestBytes) {
        const ssize_t written = write(SpareFd, Requests + sent, RequestBytes - sent);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;  // the server is gone as well: nothing to give back
        }
        sent += static_cast<std::size_t>(written);
    }
    // Replies, errors and events are 32 bytes each here (none of ours has a
    // longer reply); the last request's reply ends the wait. A server that
    // does not answer within a second is not waited for.
    unsigned char packet[32];
    std::size_t have = 0;
    for (int waits = 0; waits < 100;) {
        pollfd ready{SpareFd, POLLIN, 0};
        const int polled = poll(&ready, 1, 10);
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled == 0) {
            ++waits;
            continue;
        }
        const ssize_t got = read(SpareFd, packet + have, sizeof packet - have);
        if (got <= 0) {
            return;
        }
        have += static_cast<std::size_t>(got);
        if (have == sizeof packet) {
            std::uint16_t sequence = 0;
            std::memcpy(&sequence, packet + 2, sizeof sequence);
            if (packet[0] == ReplyType && sequence == LastSequence) {
                return;
            }
            have = 0;
        }
    }
}

}  // namespace sdlplatform
