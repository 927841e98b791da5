/*
 * Plays the part of Win32, WGL and the multimedia timer with one pretend window, so that a
 * program's shell runs with no screen. Calls that touch the window, the display or the GL context
 * leave a line of text in a shared log, and their results come from the script a test fills in.
 * Creating, showing, updating and destroying the window call the registered procedure at once;
 * other messages wait in a queue, fed by buffer swaps, until they are fetched and dispatched. All
 * of this state is global, so Reset comes before a test's script is set.
 */
#include "tests/shell/FakePlatform.h"

#include <cstdio>
#include <cstring>
#include <sstream>

// Handles are the addresses of the single objects below and are told apart by address alone.
struct PlatformWindow {
    int id;
};
struct PlatformContext {
    int id;
};
struct PlatformIcon {
    int id;
};
struct PlatformCursor {
    int id;
};

namespace {

// Used up as the run goes on: MessageBoxA takes its answers out of it.
fake::Script CurrentScript;
std::vector<std::string> LogEntries;
PlatformWindow TheWindow{1};
PlatformContext TheContext{1};
PlatformIcon ApplicationIcon{1};
PlatformIcon LogoIcon{2};
PlatformCursor ArrowCursor{1};

// Null until a registration succeeds; until then Deliver answers 0 without calling anything.
WNDPROC Procedure = nullptr;
bool WindowAlive = false;
bool Shown = false;
bool Current = false;
// Stays set until Reset, so making a context current again after a deletion does not make
// ContextCurrent true.
bool ContextDeleted = false;
bool QuitPosted = false;
WPARAM QuitCode = 0;
// Counts readings taken, not a position in the list: it may run past the end.
std::size_t TimeIndex = 0;
int FramesSwapped = 0;
// Fixed when the window is created, reported to the procedure at its first showing.
int ClientWidth = 0;
int ClientHeight = 0;
std::deque<fake::Waiting> Queue;
DWORD LastError = 0;
constexpr DWORD kScriptedError = 0x20000099;  // the code whose text the script gives

std::string Hex(unsigned long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

// Keeps a null pointer (null) apart from an empty string ("") in the log.
std::string Text(LPCSTR text)
{
    return text == nullptr ? "null" : std::string("\"") + text + "\"";
}

// An address could differ from run to run; only whether there is one goes into the log, so entries
// can be compared as text.
std::string Handle(const void* handle)
{
    return handle == nullptr ? "null" : "set";
}

// Runs the procedure inside the calling function. Callers note their own entry first, so whatever
// the procedure calls in turn is logged after it.
LRESULT Deliver(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Procedure != nullptr ? Procedure(&TheWindow, message, wParam, lParam) : 0;
}

// Frame N's swap makes the messages scripted for after frame N wait.
void QueueFrameMessages()
{
    const fake::Script& script = CurrentScript;
    // SwapBuffers has already counted this frame: the first swap has FramesSwapped 1 and takes
    // frames[0].
    const std::size_t index = static_cast<std::size_t>(FramesSwapped - 1);
    if (index < script.frames.size()) {
        for (const fake::Waiting& waiting : script.frames[index]) {
            Queue.push_back(waiting);
        }
    }
    // Equality makes this happen once a run, after the frame's scripted messages have been queued.
    // The Escape lets a shell that quits on that key leave its loop. A limit of 0 never matches,
    // as the count is at least 1 here.
    if (FramesSwapped == script.frameLimit) {
        fake::Note("frame limit reached");
        Queue.push_back(fake::Waiting{WM_KEYDOWN, VK_ESCAPE, 0});
    }
}

}  // namespace

namespace fake {

Script& TheScript()
{
    return CurrentScript;
}

// Clears the script too, so anything scripted earlier is lost. References from TheScript and Log
// stay good, since both objects are emptied in place.
void Reset()
{
    CurrentScript = Script{};
    LogEntries.clear();
    Procedure = nullptr;
    WindowAlive = false;
    Shown = false;
    Current = false;
    ContextDeleted = false;
    QuitPosted = false;
    QuitCode = 0;
    TimeIndex = 0;
    FramesSwapped = 0;
    ClientWidth = 0;
    ClientHeight = 0;
    Queue.clear();
    LastError = 0;
}

std::vector<std::string>& Log()
{
    return LogEntries;
}

void Note(const std::string& entry)
{
    LogEntries.push_back(entry);
}

bool ContextCurrent()
{
    return Current && !ContextDeleted;
}

WNDPROC RegisteredProcedure()
{
    return Procedure;
}

// Matches in the order logged: "wgl" finds the creation, the making current and the deletion of a
// context. An empty prefix finds everything.
std::vector<std::string> Entries(const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& entry : LogEntries) {
        if (entry.compare(0, prefix.size(), prefix) == 0) {
            found.push_back(entry);
        }
    }
    return found;
}

// The first match, or -1. Comparing two results shows which call came first.
int IndexOf(const std::string& prefix)
{
    for (std::size_t i = 0; i < LogEntries.size(); ++i) {
        if (LogEntries[i].compare(0, prefix.size(), prefix) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace fake

using fake::Note;

// Stock icon names are small integers cast to pointers, so the name is logged as a number and
// compared as a pointer; reading it as text would crash.
HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    Note("LoadIconA(" + Handle(instance) + ", " + std::to_string(reinterpret_cast<std::uintptr_t>(name)) + ")");
    if (name == IDI_APPLICATION) {
        return &ApplicationIcon;
    }
    return name == IDI_WINLOGO ? &LogoIcon : nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    Note("LoadCursorA(" + Handle(instance) + ", " + std::to_string(reinterpret_cast<std::uintptr_t>(name)) + ")");
    return name == IDC_ARROW ? &ArrowCursor : nullptr;
}

ATOM RegisterClassExA(const WNDCLASSEXA* c)
{
    std::ostringstream entry;
    entry << "RegisterClassExA(cbSize=" << c->cbSize << " style=" << Hex(c->style)
          << " proc=" << Handle(reinterpret_cast<const void*>(c->lpfnWndProc)) << " clsExtra=" << c->cbClsExtra
          << " wndExtra=" << c->cbWndExtra << " instance=" << Handle(c->hInstance)
          << " icon=" << (c->hIcon == &ApplicationIcon ? "application" : Handle(c->hIcon))
          << " cursor=" << (c->hCursor == &ArrowCursor ? "arrow" : Handle(c->hCursor))
          << " brush=" << Handle(c->hbrBackground) << " menu=" << Text(c->lpszMenuName)
          << " class=" << Text(c->lpszClassName)
          << " smallIcon=" << (c->hIconSm == &LogoIcon ? "logo" : Handle(c->hIconSm)) << ")";
    Note(entry.str());
    // Checked after the entry is noted, so a refused registration is logged too, and leaves
    // Procedure as it was.
    if (CurrentScript.registerFails) {
        return 0;
    }
    Procedure = c->lpfnWndProc;
    return 0xC001;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    Note("MessageBoxA(" + Handle(owner) + ", " + Text(text) + ", " + Text(caption) + ", " + Hex(type) + ")");
    // With the scripted answers used up, or none given, each further question gets No.
    if (CurrentScript.answers.empty()) {
        return IDNO;
    }
    const int answer = CurrentScript.answers.front();
    CurrentScript.answers.pop_front();
    return answer;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    // A null mode asks for the desktop's own mode back. This succeeds whatever displayChange says;
    // the script decides only the switch to a given mode.
    if (mode == nullptr) {
        Note("ChangeDisplaySettingsA(null, " + Hex(flags) + ")");
        return DISP_CHANGE_SUCCESSFUL;
    }
    // Every byte but the ones the shell fills must be zero.
    DEVMODEA expected{};
    // The filled fields are copied over so that they cancel out in the comparison; a difference
    // anywhere else adds NONZERO to the entry.
    expected.dmSize = mode->dmSize;
    expected.dmFields = mode->dmFields;
    expected.dmBitsPerPel = mode->dmBitsPerPel;
    expected.dmPelsWidth = mode->dmPelsWidth;
    expected.dmPelsHeight = mode->dmPelsHeight;
    const bool restZero = std::memcmp(&expected, mode, sizeof expected) == 0;
    std::ostringstream entry;
    entry << "ChangeDisplaySettingsA(size=" << mode->dmSize << " " << mode->dmPelsWidth << "x" << mode->dmPelsHeight
          << "x" << mode->dmBitsPerPel << " fields=" << Hex(mode->dmFields) << (restZero ? "" : " NONZERO") << ", "
          << Hex(flags) << ")";
    Note(entry.str());
    return CurrentScript.displayChange;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    std::ostringstream entry;
    entry << "AdjustWindowRectEx(" << rect->left << "," << rect->top << "," << rect->right << "," << rect->bottom
          << ", " << Hex(style) << ", " << menu << ", " << Hex(exStyle) << ")";
    Note(entry.str());
    // A framed window grows by a frame of 8 and a caption of 23.
    if ((style & WS_POPUP) == 0) {
        // A client area of 0,0,640,480 becomes -8,-31,648,488, which is 656 by 519.
        // CreateWindowExA takes the same 16 and 39 off again, so the two must change together.
        rect->left -= 8;
        rect->top -= 31;
        rect->right += 8;
        rect->bottom += 8;
    }
    return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    std::ostringstream entry;
    entry << "CreateWindowExA(" << Hex(exStyle) << ", " << Text(className) << ", " << Text(windowName) << ", "
          << Hex(style) << ", " << x << ", " << y << ", " << width << ", " << height << ", " << Handle(parent) << ", "
          << Handle(menu) << ", " << Handle(instance) << ", " << Handle(param) << ")";
    Note(entry.str());
    if (CurrentScript.createFails) {
        // Without a scripted text the failure leaves error code 0, for which FormatMessageA has no
        // words.
        LastError = CurrentScript.createError != nullptr ? kScriptedError : 0;
        return nullptr;
    }
    // Set before WM_CREATE goes out, so that the procedure already has a live window while it
    // handles it.
    WindowAlive = true;
    const bool framed = (style & WS_POPUP) == 0;
    // A negative scripted size means none was given: a framed window 656 wide then gets a client
    // area of 640. Zero counts as a size.
    ClientWidth = CurrentScript.clientWidth >= 0 ? CurrentScript.clientWidth : width - (framed ? 16 : 0);
    ClientHeight = CurrentScript.clientHeight >= 0 ? CurrentScript.clientHeight : height - (framed ? 39 : 0);
    CREATESTRUCTA create{};
    Deliver(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    return &TheWindow;
}

BOOL ShowWindow(HWND window, int command)
{
    Note("ShowWindow(" + Handle(window) + ", " + std::to_string(command) + ")");
    // Kept before Shown changes, because the result tells whether the window was visible earlier.
    // Setting Shown before the delivery also keeps a ShowWindow made from within WM_SIZE from
    // sending another.
    const bool first = !Shown;
    Shown = true;
    if (first) {
        Deliver(WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth, ClientHeight));
    }
    return first ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND window)
{
    Note("UpdateWindow(" + Handle(window) + ")");
    // Goes straight to the procedure, ahead of anything waiting in the queue.
    Deliver(WM_PAINT, 0, 0);
    return TRUE;
}

BOOL DestroyWindow(HWND window)
{
    Note("DestroyWindow(" + Handle(window) + ")");
    // Once a destruction has finished, another call is logged but sends no second WM_DESTROY.
    if (!WindowAlive) {
        return FALSE;
    }
    Deliver(WM_DESTROY, 0, 0);
    WindowAlive = false;
    return TRUE;
}

HDC GetDC(HWND window)
{
    Note("GetDC(" + Handle(window) + ")");
    // The window serves as its own device context, so a null window gives a null one.
    return window;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    Note("BeginPaint(" + Handle(window) + ")");
    *paint = PAINTSTRUCT{};
    paint->hdc = window;
    return window;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* /*paint*/)
{
    Note("EndPaint(" + Handle(window) + ")");
    return TRUE;
}

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    if (window != nullptr || filterMin != 0 || filterMax != 0 || remove != PM_NOREMOVE) {
        Note("PeekMessageA with unexpected arguments");
    }
    // Looks without removing: GetMessageA then fetches the same message. WM_QUIT shows only once
    // the queue is empty. Only the message number is filled in.
    if (!Queue.empty()) {
        message->message = Queue.front().message;
        return TRUE;
    }
    if (QuitPosted) {
        message->message = WM_QUIT;
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax)
{
    if (window != nullptr || filterMin != 0 || filterMax != 0) {
        Note("GetMessageA with unexpected arguments");
    }
    *message = MSG{};
    if (Queue.empty()) {
        // Windows would wait here for good. Ending the loop with a noted WM_QUIT turns a hang into
        // a log entry a test can look for.
        if (!QuitPosted) {
            Note("GetMessageA would block");
            message->message = WM_QUIT;
            return FALSE;
        }
        // One PostQuitMessage yields one WM_QUIT; a later call on an empty queue is noted as
        // blocking.
        QuitPosted = false;
        message->message = WM_QUIT;
        message->wParam = QuitCode;
        Note("GetMessageA -> WM_QUIT " + std::to_string(QuitCode));
        return FALSE;
    }
    const fake::Waiting waiting = Queue.front();
    Queue.pop_front();
    message->hwnd = &TheWindow;
    message->message = waiting.message;
    message->wParam = waiting.wParam;
    message->lParam = waiting.lParam;
    // A scripted failure still takes its message off the queue, so the next call moves on. The -1
    // is neither TRUE nor FALSE, and a loop testing only for nonzero would take it for a message.
    return waiting.getFails ? -1 : TRUE;
}

BOOL TranslateMessage(const MSG* message)
{
    Note("TranslateMessage(" + Hex(message->message) + ")");
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* message)
{
    Note("DispatchMessageA(" + Hex(message->message) + ")");
    // Messages still queued when the window is destroyed are logged but reach no procedure.
    if (!WindowAlive || message->hwnd == nullptr) {
        return 0;
    }
    return Deliver(message->message, message->wParam, message->lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    Note("DefWindowProcA(" + Hex(message) + ")");
    // A close left to the default ends the window: DestroyWindow sends WM_DESTROY to the procedure
    // before this returns.
    if (message == WM_CLOSE) {
        DestroyWindow(window);
    }
    return 0;
}

void PostQuitMessage(int exitCode)
{
    Note("PostQuitMessage(" + std::to_string(exitCode) + ")");
    // A flag rather than a queue entry, so messages already waiting are fetched before the quit. A
    // second post replaces the exit code.
    QuitPosted = true;
    QuitCode = static_cast<WPARAM>(exitCode);
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* r)
{
    // Every byte but the ones the shell fills must be zero.
    PIXELFORMATDESCRIPTOR expected{};
    expected.nSize = r->nSize;
    expected.nVersion = r->nVersion;
    expected.dwFlags = r->dwFlags;
    expected.iPixelType = r->iPixelType;
    expected.cColorBits = r->cColorBits;
    expected.cDepthBits = r->cDepthBits;
    const bool restZero = std::memcmp(&expected, r, sizeof expected) == 0;
    std::ostringstream entry;
    // The byte-sized fields are widened to int, or the stream would print them as characters.
    entry << "ChoosePixelFormat(" << Handle(dc) << ", size=" << r->nSize << " version=" << r->nVersion
          << " flags=" << Hex(r->dwFlags) << " type=" << int{r->iPixelType} << " colour=" << int{r->cColorBits}
          << " depth=" << int{r->cDepthBits} << (restZero ? "" : " NONZERO") << ")";
    Note(entry.str());
    // Any number but 0, which means failure; it turns up again in the SetPixelFormat entry if the
    // shell passes it on.
    return 7;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* /*request*/)
{
    Note("SetPixelFormat(" + Handle(dc) + ", " + std::to_string(format) + ")");
    return TRUE;
}

HGLRC wglCreateContext(HDC dc)
{
    Note("wglCreateContext(" + Handle(dc) + ")");
    return &TheContext;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    Note("wglMakeCurrent(" + Handle(dc) + ", " + Handle(context) + ")");
    // A null context releases the current one.
    Current = context != nullptr;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context)
{
    Note("wglDeleteContext(" + Handle(context) + ")");
    ContextDeleted = true;
    return TRUE;
}

BOOL SwapBuffers(HDC dc)
{
    Note("SwapBuffers(" + Handle(dc) + ")");
    // Counted first, because QueueFrameMessages works from the number of the frame just finished.
    ++FramesSwapped;
    QueueFrameMessages();
    return TRUE;
}

DWORD timeGetTime()
{
    const std::vector<DWORD>& times = CurrentScript.times;
    if (times.empty()) {
        return 0;
    }
    // The last reading repeats once the list runs out: 10 and 20 give 10, 20, 20 and so on.
    const DWORD reading = times[TimeIndex < times.size() ? TimeIndex : times.size() - 1];
    ++TimeIndex;
    return reading;
}

DWORD GetLastError()
{
    return LastError;
}

void SetLastError(DWORD code)
{
    LastError = code;
}

DWORD FormatMessageA(DWORD flags, LPCVOID /*source*/, DWORD messageId, DWORD /*languageId*/, LPSTR buffer,
                     DWORD size, va_list* /*arguments*/)
{
    // Worded as Windows words its own texts, with a full stop and a line end.
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || messageId != kScriptedError || CurrentScript.createError == nullptr ||
        buffer == nullptr || size == 0) {
        return 0;
    }
    const int written = std::snprintf(buffer, size, "%s.\r\n", CurrentScript.createError);
    // Measured from the buffer, since snprintf returns the length the whole text would have had.
    // For "no" in a buffer of 4 it returns 5, but only the 3 characters of "no." fit.
    return written > 0 ? static_cast<DWORD>(std::strlen(buffer)) : 0;
}
