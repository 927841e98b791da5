// What the SDL2 implementation of the Win32-shaped layer shares between its
// files. Nothing outside platform/ includes this.
#pragma once

#include "platform/common/LastError.h"
#include "platform/common/MessageQueue.h"
#include "platform/Win32.h"
#include "platform/common/WindowRecords.h"

#include <SDL.h>

#include <string>

// A window as the layer keeps it. The SDL window behind it is made when its
// pixel format is set (SDL picks a GL visual at window creation), or right
// after WM_CREATE for a window that never asks for one.
struct PlatformWindow : WindowState {
    DWORD exStyle = 0;
    int clientX = 0;            // where the client area goes on the screen
    int clientY = 0;
    int clientWidth = 0;        // the client size asked for
    int clientHeight = 0;
    bool fullscreen = false;    // a popup created after a successful mode change
    SDL_Window* sdl = nullptr;
    bool minimised = false;
    int maxClientWidth = 0;     // the largest client size the GL can render; 0 until a context is current
    int maxClientHeight = 0;
    bool oversized = false;     // resized from outside past that size; to be put back within it
    // On X11 the GL draws into a child window only the layer sizes
    // (x11/GlxDrawable.cpp); elsewhere on the SDL window itself.
    void* x11Display = nullptr;
    unsigned long x11Window = 0;     // the SDL window's own X window
    unsigned long glxDrawable = 0;
    unsigned long glxVisual = 0;
};

struct PlatformContext {
    void* handle = nullptr;     // a GLXContext on the child drawable, or an SDL_GLContext
    PlatformWindow* window = nullptr;
};

namespace sdlplatform {

// What both implementations share (WindowRecords.h, MessageQueue.h, LastError.h).
using layer::DiscardMessages;
using layer::ErrorWindowNotCreated;
using layer::Fail;
using layer::Post;
using layer::Send;

// The error code of "no display could be reached": application-defined
// (bit 29), since no system code means that.
constexpr DWORD ErrorNoDisplay = 0x20000001;
constexpr DWORD ErrorNoOpenGl = 0x20000003;

// Starts SDL's video subsystem once, with the hints the layer relies on.
// False when no display can be reached.
bool EnsureVideo();

// Ends what EnsureVideo started: every window's SDL window and GL drawable,
// the current context, SDL and its display connection (whose closing frees
// the GL driver's screen). Nothing once it has run.
void EndVideo();

// The fullscreen mode set by ChangeDisplaySettingsA, if one is pending.
bool PendingFullscreenMode(SDL_DisplayMode* mode);

// Makes the SDL window for a layer window; opengl selects a GL-capable one
// with the GL attributes currently set.
bool CreateSdlWindow(PlatformWindow* window, bool opengl);

// Frees the SDL window of a destroyed window once no context needs it.
void ReleaseSdlWindowIfUnused(PlatformWindow* window);

// Frees the window's SDL window, and its GL drawable, now.
void DestroySdlWindow(PlatformWindow* window);

// The X display and window of an SDL window; false when it is not on X11.
bool X11WindowOf(SDL_Window* sdl, void** display, unsigned long* window);

// The depth of the X display's default screen, asked on a connection of
// its own; 0 when it cannot be opened.
int X11ScreenDepth();

// The GL drawable of a window on X11: a child window of its SDL window.
// MakeGlxDrawable leaves glxDrawable 0 (and succeeds) on other systems.
bool MakeGlxDrawable(PlatformWindow* window, int width, int height);
void SizeGlxDrawable(PlatformWindow* window, int width, int height);
void DestroyGlxDrawable(PlatformWindow* window);
void* CreateGlxContext(PlatformWindow* window);
bool MakeGlxCurrent(PlatformWindow* window, void* context);
void ReleaseGlxCurrent(PlatformWindow* window);
void DeleteGlxContext(PlatformWindow* window, void* context);
void SwapGlxBuffers(PlatformWindow* window);

// Stderr back where it was, when the GL's set-up has taken it aside (for a
// line printed on the way out).
void GiveStderrBack();

// Makes no GL context current (a failed start exits with its context still
// current; the GL lets go of a drawable only when no context holds it).
void ReleaseCurrentContext();

// Fits the window's GL drawable to a new client size, within what its GL
// can render; the size the drawable then has.
void FitGlDrawable(PlatformWindow* window, int* width, int* height);

// Takes every fullscreen window out of fullscreen, which puts the display
// mode back.
void LeaveFullscreen();

// The one live window on the screen, or null when there are none or several.
PlatformWindow* OnlyShownWindow();

// Posts WM_CLOSE to every live window; the number of windows it went to.
int PostCloseToEveryWindow();

// Puts every window resized from outside past what its GL can render back
// within that size.
void BringOversizedWindowsBack();

// From now on SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM
// ask the program to close instead of killing it (a second one of the same
// signal still kills), and a crash signal gives a switched display mode back
// before the crash goes on as it would have (posix/Signals.cpp).
void InstallSignalHandlers();

// True once for each close request a signal made.
bool TakeSignalledClose();

// ---- The X display failing under the run (x11/DisplayFaults.cpp) ----

// Takes over Xlib's handlers for refused requests and a lost connection.
void WatchXDisplay();

// The X windows this process made, until it destroys them: errors about
// them are the run's, errors about any other window are a race with its owner.
void OwnXWindow(unsigned long window);
void DisownXWindow(unsigned long window);

// Looks at the X errors noted since the last call. One that concerns the run
// is reported in one line and every window is asked to close; true then.
bool TakeXErrors();

// True once an X error ended the run: it then ends with exit code 1.
bool RunEndedByAnError();

// For a display name whose server answers but has no screen of the number
// it names (":4.5" with :4 up), the words saying so; empty otherwise.
std::string X11MissingScreen(const char* name);

// Ends the program with its one line if the X connection has been lost
// (a message box failed because the server went away, for example).
void NoticeLostDisplay();

// ---- The desktop mode, agreed between runs (x11/DesktopMode.cpp) ----

// Before a switch to a mode of this size: joins the runs' agreement on the
// desktop's mode (the first run to switch records the screen's setting),
// on a second connection, and prepares the requests that give back what
// this run would give back.
void RememberDesktopMode(void* x11Display, int switchedWidth, int switchedHeight);
// Between frames: follows changes of the agreement (another run joined or
// ended, or its connection went) so that the prepared requests stay right.
void WatchDesktopMode();
// The run's fullscreen is over (SDL has put back the mode it found): sets
// the screen as the agreement says (the latest run still switched, or the
// desktop's mode for the last one) and leaves it.
void ForgetDesktopMode();
// Sends the prepared requests and waits briefly for the server to carry
// them out; nothing when no mode is switched. Safe in a signal handler.
void GiveDesktopModeBack();
// True for the second connection: its refused requests are no run's error.
bool IsDesktopModeConnection(void* x11Display);

}  // namespace sdlplatform
