// SIGINT, SIGTERM and SIGHUP as close requests: the run then ends the way
// closing the window ends it, so the scene is shut down, the context released
// and a switched display mode restored. The handler only sets a flag; the
// message queue turns it into WM_CLOSE when it next looks for messages.
#include "platform/SdlPlatform.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t CloseSignalled = 0;

extern "C" void OnCloseSignal(int /*signal*/)
{
    CloseSignalled = 1;
}

}  // namespace

namespace sdlplatform {

void TurnSignalsIntoCloseRequests()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
            continue;  // ignored from the start (nohup): it stays ignored
        }
        struct sigaction action {};
        action.sa_handler = OnCloseSignal;
        sigemptyset(&action.sa_mask);
        // Once handled, the same signal again has its default effect: a run
        // that cannot get to its end sequence can still be stopped.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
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
