// The X display's desktop mode, given back whatever the order in which
// fullscreen runs end, and when a run cannot end the ordinary way.
//
// Several runs agree on the desktop's own mode through a property on the
// root window (_VELKOR_DESKTOP_MODE), as Windows keeps the configured mode
// to which ending any fullscreen change returns: the first run to switch
// writes the screen's setting there as the desktop's, with itself as owner;
// each later run adds itself; each run that ends removes itself and sets the
// screen to the setting of the latest run still there, or, when it was the
// last, to the desktop's, and removes the property. An owner is a window of
// the run's own on a second connection, so a run that is killed, however,
// stops being an owner the moment the server closes its connection: whoever
// looks next passes it over. A property that only killed runs own is taken
// for the desktop's when the screen still shows the last killed run's mode
// (nobody has set another since); a mode another client set meanwhile is the
// desktop's from then on. A mode another client sets while runs are up is
// taken as temporary, as a fullscreen change of another program's is on
// Windows: the desktop's comes back at the end.
//
// SDL switches the mode through its connection and, as a run ends, puts back
// the mode that run found; the layer then sets what the agreement says. When
// the run cannot end the ordinary way (its connection lost, a crash signal),
// the setting it would give back is sent with RandR requests prepared in
// advance, on the second connection: one write(2) of bytes made before and a
// poll(2) and read(2) for the server's answer, safe inside a signal handler
// (no Xlib, no allocation, no lock). They are prepared again whenever the
// agreement changes (the property, or another owner's window gone).
#include "platform/sdl/Backend.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/randr.h>
#include <X11/Xatom.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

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

// One CRTC in use, as a screen setting holds it.
struct CrtcSetting {
    unsigned long crtc = 0;
    int x = 0;
    int y = 0;
    unsigned long mode = 0;
    unsigned rotation = 0;
    std::vector<unsigned long> outputs;

    bool operator==(const CrtcSetting& other) const
    {
        return crtc == other.crtc && x == other.x && y == other.y && mode == other.mode &&
               rotation == other.rotation && outputs == other.outputs;
    }
};

// The screen's size and every CRTC in use: a display mode as RandR sets it.
struct ScreenSetting {
    int width = 0;
    int height = 0;
    int widthMm = 0;
    int heightMm = 0;
    std::vector<CrtcSetting> crtcs;

    bool operator==(const ScreenSetting& other) const
    {
        return width == other.width && height == other.height && crtcs == other.crtcs;
    }
};

bool SetCrtcConfig(RequestWriter& out, int randr, Time configTime, const CrtcSetting& crtc)
{
    out.Counted();
    bool ok = out.Card8(static_cast<std::uint8_t>(randr)) && out.Card8(X_RRSetCrtcConfig) &&
              out.Card16(static_cast<std::uint16_t>(7 + crtc.outputs.size())) &&
              out.Card32(static_cast<std::uint32_t>(crtc.crtc)) && out.Card32(CurrentTime) &&
              out.Card32(static_cast<std::uint32_t>(configTime)) && out.Card16(static_cast<std::uint16_t>(crtc.x)) &&
              out.Card16(static_cast<std::uint16_t>(crtc.y)) && out.Card32(static_cast<std::uint32_t>(crtc.mode)) &&
              out.Card16(static_cast<std::uint16_t>(crtc.rotation)) && out.Card16(0);
    for (std::size_t i = 0; ok && i < crtc.outputs.size(); ++i) {
        ok = out.Card32(static_cast<std::uint32_t>(crtc.outputs[i]));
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

// ---- Screen settings, read and set through Xlib on the second connection.

bool ReadSetting(Display* display, ScreenSetting* setting)
{
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr) {
        return false;
    }
    *setting = ScreenSetting{};
    // The root window's size is the screen's as it is now; Xlib's own
    // figures are those of when the connection was opened.
    Window rootOfRoot = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (XGetGeometry(display, root, &rootOfRoot, &x, &y, &width, &height, &border, &depth) == 0) {
        XRRFreeScreenResources(resources);
        return false;
    }
    setting->width = static_cast<int>(width);
    setting->height = static_cast<int>(height);
    setting->widthMm = DisplayWidthMM(display, screen);
    setting->heightMm = DisplayHeightMM(display, screen);
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (info == nullptr) {
            continue;
        }
        if (info->mode != None) {
            CrtcSetting crtc;
            crtc.crtc = resources->crtcs[i];
            crtc.x = info->x;
            crtc.y = info->y;
            crtc.mode = info->mode;
            crtc.rotation = info->rotation;
            crtc.outputs.assign(info->outputs, info->outputs + info->noutput);
            setting->crtcs.push_back(crtc);
        }
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    return true;
}

// The screen made large enough for both sizes, every CRTC in use that the
// setting does not hold turned off, each of its CRTCs set, then the screen
// at the setting's size.
void ApplySetting(Display* display, const ScreenSetting& setting)
{
    ScreenSetting now;
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = ReadSetting(display, &now) ? XRRGetScreenResourcesCurrent(display, root) : nullptr;
    if (resources == nullptr) {
        return;
    }
    XRRSetScreenSize(display, root, std::max(setting.width, now.width), std::max(setting.height, now.height),
                     setting.widthMm, setting.heightMm);
    for (int i = 0; i < resources->ncrtc; ++i) {
        const bool kept = std::any_of(setting.crtcs.begin(), setting.crtcs.end(),
                                      [&](const CrtcSetting& c) { return c.crtc == resources->crtcs[i]; });
        if (!kept) {
            XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
            if (info != nullptr && info->mode != None) {
                XRRSetCrtcConfig(display, resources, resources->crtcs[i], CurrentTime, 0, 0, None, RR_Rotate_0,
                                 nullptr, 0);
            }
            if (info != nullptr) {
                XRRFreeCrtcInfo(info);
            }
        }
    }
    for (const CrtcSetting& crtc : setting.crtcs) {
        std::vector<RROutput> outputs(crtc.outputs.begin(), crtc.outputs.end());
        XRRSetCrtcConfig(display, resources, crtc.crtc, CurrentTime, crtc.x, crtc.y, crtc.mode,
                         static_cast<Rotation>(crtc.rotation), outputs.data(), static_cast<int>(outputs.size()));
    }
    XRRSetScreenSize(display, root, setting.width, setting.height, setting.widthMm, setting.heightMm);
    XRRFreeScreenResources(resources);
}

// The setting SDL switches to from this one: the screen at the switched
// size, its first CRTC in the output's mode of that size (SDL's choice: the
// first mode of the size the output offers), the others as they are.
ScreenSetting SwitchedFrom(Display* display, const ScreenSetting& found, int width, int height)
{
    ScreenSetting switched = found;
    if (switched.crtcs.empty() || switched.crtcs[0].outputs.empty()) {
        return switched;
    }
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (resources == nullptr) {
        return switched;
    }
    XRROutputInfo* output = XRRGetOutputInfo(display, resources, switched.crtcs[0].outputs[0]);
    for (int m = 0; output != nullptr && m < output->nmode; ++m) {
        const XRRModeInfo* mode = nullptr;
        for (int i = 0; i < resources->nmode && mode == nullptr; ++i) {
            if (resources->modes[i].id == output->modes[m]) {
                mode = &resources->modes[i];
            }
        }
        if (mode != nullptr && static_cast<int>(mode->width) == width && static_cast<int>(mode->height) == height) {
            switched.width = width;
            switched.height = height;
            switched.crtcs[0].mode = mode->id;
            switched.crtcs[0].x = 0;
            switched.crtcs[0].y = 0;
            break;
        }
    }
    if (output != nullptr) {
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return switched;
}

// ---- The agreement between runs: the root window's property.

// Its layout, in 32-bit items: the desktop's setting, the number of owners,
// then each owner's window, its mark and the setting it switched to. A setting is
// width, height, width and height in mm, the number of CRTCs, and per CRTC
// its id, x, y, mode, rotation, the number of outputs and the outputs.
struct Owner {
    unsigned long window = 0;
    unsigned long mark = 0;  // on the window too: a window id handed out again is not the owner's
    ScreenSetting setting;
};

struct Agreement {
    ScreenSetting desktop;
    std::vector<Owner> owners;  // in the order they switched
};

void PutSetting(std::vector<long>& out, const ScreenSetting& setting)
{
    out.insert(out.end(), {setting.width, setting.height, setting.widthMm, setting.heightMm,
                           static_cast<long>(setting.crtcs.size())});
    for (const CrtcSetting& crtc : setting.crtcs) {
        out.insert(out.end(), {static_cast<long>(crtc.crtc), crtc.x, crtc.y, static_cast<long>(crtc.mode),
                               static_cast<long>(crtc.rotation), static_cast<long>(crtc.outputs.size())});
        for (const unsigned long output : crtc.outputs) {
            out.push_back(static_cast<long>(output));
        }
    }
}

// Reads items from a property another program could have written anything
// into: false on the first item missing or out of range.
class ItemReader {
public:
    ItemReader(const unsigned long* items, unsigned long count) : items_(items), count_(count) {}

    bool Next(unsigned long* value)
    {
        if (at_ >= count_) {
            return false;
        }
        *value = items_[at_++] & 0xFFFFFFFFul;
        return true;
    }

    bool Int(int* value, unsigned long limit)
    {
        unsigned long item = 0;
        if (!Next(&item) || item > limit) {
            return false;
        }
        *value = static_cast<int>(item);
        return true;
    }

    bool Setting(ScreenSetting* setting)
    {
        int crtcs = 0;
        if (!Int(&setting->width, 32767) || !Int(&setting->height, 32767) || !Int(&setting->widthMm, 1u << 30) ||
            !Int(&setting->heightMm, 1u << 30) || !Int(&crtcs, 64)) {
            return false;
        }
        for (int i = 0; i < crtcs; ++i) {
            CrtcSetting crtc;
            int outputs = 0;
            int rotation = 0;
            if (!Next(&crtc.crtc) || !Int(&crtc.x, 32767) || !Int(&crtc.y, 32767) || !Next(&crtc.mode) ||
                !Int(&rotation, 0xFFFF) || !Int(&outputs, 64)) {
                return false;
            }
            crtc.rotation = static_cast<unsigned>(rotation);
            for (int o = 0; o < outputs; ++o) {
                unsigned long output = 0;
                if (!Next(&output)) {
                    return false;
                }
                crtc.outputs.push_back(output);
            }
            setting->crtcs.push_back(crtc);
        }
        return true;
    }

private:
    const unsigned long* items_;
    unsigned long count_;
    unsigned long at_ = 0;
};

// ---- This run's part.

// From the first switch to the end, on the second connection.
Display* Spare = nullptr;
Atom AgreementAtom = None;
Atom OwnerAtom = None;
Window OwnWindow = None;      // this run as an owner
unsigned long OwnMark = 0;
ScreenSetting FoundSetting;   // what the screen showed before this run switched
ScreenSetting DesktopSetting; // the desktop's, as the agreement had it then
int SwitchedWidth = 0;
int SwitchedHeight = 0;

bool ReadAgreement(Agreement* agreement)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Window root = DefaultRootWindow(Spare);
    if (XGetWindowProperty(Spare, root, AgreementAtom, 0, 1 << 16, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) != Success) {
        return false;
    }
    bool ok = false;
    if (data != nullptr && type == XA_CARDINAL && format == 32) {
        ItemReader items(reinterpret_cast<const unsigned long*>(data), count);
        int owners = 0;
        ok = items.Setting(&agreement->desktop) && items.Int(&owners, 1024);
        for (int i = 0; ok && i < owners; ++i) {
            Owner owner;
            ok = items.Next(&owner.window) && items.Next(&owner.mark) && items.Setting(&owner.setting);
            agreement->owners.push_back(owner);
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return ok;
}

void WriteAgreement(const Agreement& agreement)
{
    const Window root = DefaultRootWindow(Spare);
    if (agreement.owners.empty()) {
        XDeleteProperty(Spare, root, AgreementAtom);
        return;
    }
    std::vector<long> items;
    PutSetting(items, agreement.desktop);
    items.push_back(static_cast<long>(agreement.owners.size()));
    for (const Owner& owner : agreement.owners) {
        items.push_back(static_cast<long>(owner.window));
        items.push_back(static_cast<long>(owner.mark));
        PutSetting(items, owner.setting);
    }
    XChangeProperty(Spare, root, AgreementAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(items.size()));
}

// An owner is there while its window is and bears its mark (the server
// hands a gone client's window ids out again, to this run as well). Its
// going is reported to this connection.
bool OwnerIsThere(const Owner& owner)
{
    if (owner.window == OwnWindow && owner.mark == OwnMark) {
        return true;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool marked = XGetWindowProperty(Spare, owner.window, OwnerAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                           &count, &after, &data) == Success &&
                        type == XA_CARDINAL && format == 32 && count == 1 &&
                        (reinterpret_cast<const unsigned long*>(data)[0] & 0xFFFFFFFFul) == owner.mark;
    if (data != nullptr) {
        XFree(data);
    }
    if (marked) {
        XSelectInput(Spare, owner.window, StructureNotifyMask);
    }
    return marked;
}

void DropAbsentOwners(Agreement* agreement)
{
    std::vector<Owner> there;
    for (const Owner& owner : agreement->owners) {
        if (OwnerIsThere(owner)) {
            there.push_back(owner);
        }
    }
    agreement->owners = there;
}

// What this run gives back if it ends now: with runs that switched before
// it still there, the latest one's setting; else the desktop's.
ScreenSetting SettingToGiveBack(const Agreement& agreement, bool known)
{
    if (!known) {
        return DesktopSetting;
    }
    for (auto owner = agreement.owners.rbegin(); owner != agreement.owners.rend(); ++owner) {
        if (owner->window != OwnWindow || owner->mark != OwnMark) {
            return owner->setting;
        }
    }
    return agreement.desktop;
}

void CloseSpare()
{
    Armed = 0;
    if (Spare != nullptr) {
        XCloseDisplay(Spare);  // the owner window goes with the connection
        Spare = nullptr;
    }
    OwnWindow = None;
    SpareFd = -1;
    RequestBytes = 0;
}

// The requests that set the screen to the setting, prepared for
// GiveDesktopModeBack: the screen first made large enough for both sizes,
// each of the setting's CRTCs set, then the screen at its own size.
bool PrepareRequests(const ScreenSetting& setting)
{
    Armed = 0;
    int event = 0;
    int error = 0;
    int randr = 0;
    if (!XQueryExtension(Spare, RANDR_NAME, &randr, &event, &error)) {
        return false;
    }
    const Window root = DefaultRootWindow(Spare);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(Spare, root);
    if (resources == nullptr) {
        return false;
    }
    const Time configTime = resources->configTimestamp;
    XRRFreeScreenResources(resources);
    RequestWriter out;
    bool ok = SetScreenSize(out, randr, root, std::max(setting.width, SwitchedWidth),
                            std::max(setting.height, SwitchedHeight), setting.widthMm, setting.heightMm);
    for (std::size_t i = 0; ok && i < setting.crtcs.size(); ++i) {
        ok = SetCrtcConfig(out, randr, configTime, setting.crtcs[i]);
    }
    ok = ok && SetScreenSize(out, randr, root, setting.width, setting.height, setting.widthMm, setting.heightMm) &&
         GetInputFocus(out);
    if (!ok) {
        return false;
    }
    // Every query above has been answered; the next request the server sees
    // on this connection is the first of ours.
    XSync(Spare, False);
    LastSequence = static_cast<std::uint16_t>(NextRequest(Spare) + static_cast<unsigned long>(out.Count()) - 1);
    RequestBytes = out.Size();
    SpareFd = ConnectionNumber(Spare);
    Armed = 1;
    return true;
}

// Reads the agreement as it stands and prepares what this run would give
// back on an end it cannot take the ordinary way.
void Rearm()
{
    Agreement agreement;
    const bool known = ReadAgreement(&agreement);
    DropAbsentOwners(&agreement);
    PrepareRequests(SettingToGiveBack(agreement, known));
}

}  // namespace

namespace sdlplatform {

bool IsDesktopModeConnection(void* x11Display)
{
    return x11Display != nullptr && x11Display == Spare;
}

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
    SwitchedWidth = switchedWidth;
    SwitchedHeight = switchedHeight;
    AgreementAtom = XInternAtom(Spare, "_VELKOR_DESKTOP_MODE", False);
    OwnerAtom = XInternAtom(Spare, "_VELKOR_DESKTOP_MODE_OWNER", False);
    const Window root = DefaultRootWindow(Spare);
    XSetWindowAttributes attributes{};
    OwnWindow = XCreateWindow(Spare, root, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
    // A mark no other run has: the process, the time and the window.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    OwnMark = (static_cast<unsigned long>(getpid()) * 2654435761ul ^ static_cast<unsigned long>(now.tv_nsec) ^
               static_cast<unsigned long>(now.tv_sec) << 20 ^ OwnWindow) & 0xFFFFFFFFul;
    const long mark = static_cast<long>(OwnMark);
    XChangeProperty(Spare, OwnWindow, OwnerAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&mark), 1);
    XSelectInput(Spare, root, PropertyChangeMask);

    XGrabServer(Spare);
    if (!ReadSetting(Spare, &FoundSetting)) {
        XUngrabServer(Spare);
        CloseSpare();
        return;
    }
    Agreement agreement;
    const bool known = ReadAgreement(&agreement);
    const bool left = known && !agreement.owners.empty();
    const ScreenSetting lastSwitched = left ? agreement.owners.back().setting : ScreenSetting{};
    DropAbsentOwners(&agreement);
    if (!known || (agreement.owners.empty() && !(lastSwitched == FoundSetting))) {
        // No run is switched, or the killed runs' switch has been undone
        // since: the screen shows the desktop's mode.
        agreement.desktop = FoundSetting;
    }
    DesktopSetting = agreement.desktop;
    agreement.owners.push_back(Owner{OwnWindow, OwnMark, SwitchedFrom(Spare, FoundSetting, switchedWidth, switchedHeight)});
    WriteAgreement(agreement);
    XUngrabServer(Spare);
    PrepareRequests(SettingToGiveBack(agreement, true));
}

void WatchDesktopMode()
{
    if (Spare == nullptr || XPending(Spare) == 0) {
        return;
    }
    // The agreement changed, or an owner went: what to give back may differ.
    while (XPending(Spare) > 0) {
        XEvent event;
        XNextEvent(Spare, &event);
    }
    Rearm();
}

void ForgetDesktopMode()
{
    if (Spare == nullptr) {
        return;
    }
    Armed = 0;
    XGrabServer(Spare);
    Agreement agreement;
    const bool known = ReadAgreement(&agreement);
    DropAbsentOwners(&agreement);
    const ScreenSetting target = SettingToGiveBack(agreement, known);
    agreement.owners.erase(std::remove_if(agreement.owners.begin(), agreement.owners.end(),
                                          [](const Owner& owner) {
                                              return owner.window == OwnWindow && owner.mark == OwnMark;
                                          }),
                           agreement.owners.end());
    if (known) {
        WriteAgreement(agreement);
    }
    ApplySetting(Spare, target);
    XUngrabServer(Spare);
    XSync(Spare, False);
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
