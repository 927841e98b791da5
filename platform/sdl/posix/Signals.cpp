// Signals. Those that ask a program to stop (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGUSR1, SIGUSR2, SIGALRM) are close requests: the run then ends the way
// closing the window ends it, so the scene is shut down, the context released
// and a switched display mode restored. Their handler only sets a flag; the
// message queue turns it into WM_CLOSE when it next looks for messages.
//
// Those of a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) cannot wait for
// the end sequence: the process may be in any state, in any thread, even
// inside malloc or Xlib holding their locks. Their handler's only act is to
// give a switched display mode back, which it does with requests prepared
// before the switch and written with write(2) to a connection nothing else
// uses (x11/DesktopMode.cpp): no allocation, no lock, no Xlib, only
// async-signal-safe calls. Then the signal is raised again under the handler
// that was there before (the default, or a sanitizer's), so the crash ends
// the process with its usual status and core dump.
#include "platform/sdl/Backend.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t CloseSignalled = 0;

constexpr int CloseSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct sigaction PreviousCrashAction[NSIG];

// A stack of the handler's own, so that a crash from a stack overflow still
// gets the mode back.
alignas(16) char CrashStack[64 * 1024];

extern "C" void OnCloseSignal(int /*signal*/)
{
    CloseSignalled = 1;
}

extern "C" void OnCrashSignal(int signal)
{
    sdlplatform::GiveDesktopModeBack();
    // Blocked while this handler runs, the signal raised again is taken as
    // soon as it returns, by the previous disposition.
    sigaction(signal, &PreviousCrashAction[signal], nullptr);
    raise(signal);
}

// False for a signal ignored from the start (nohup): it stays ignored.
bool Catchable(int signal, struct sigaction* previous)
{
    return sigaction(signal, nullptr, previous) == 0 && previous->sa_handler != SIG_IGN;
}

}  // namespace

namespace sdlplatform {

void InstallSignalHandlers()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    for (const int signal : CloseSignals) {
        struct sigaction previous {};
        if (!Catchable(signal, &previous)) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = OnCloseSignal;
        sigemptyset(&action.sa_mask);
        // Once handled, the same signal again has its default effect: a run
        // that cannot get to its end sequence can still be stopped.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }

    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t stack{};
        stack.ss_sp = CrashStack;
        stack.ss_size = sizeof CrashStack;
        sigaltstack(&stack, nullptr);
    }
    for (const int signal : CrashSignals) {
        if (!Catchable(signal, &PreviousCrashAction[signal])) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = OnCrashSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_ONSTACK;
        sigaction(signal, &action, nullptr);
    }
}

bool TakeSignalledClose()
{
    if (CloseSignalled == 0) {
        return false;
    }
    CloseSignalled = 0;
    return true;
}

}  // namespace sdlplatform
