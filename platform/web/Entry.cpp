// The C runtime start-up of a Win32 program, in a page: WinMain with this
// module, no previous instance, no command line (the page's address and its
// query string are no part of it) and the show command. Its result ends the
// run, and the page shows it.
#include "platform/web/Backend.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>

namespace {

// The run is over: the window goes with it, as it would when a desktop
// program's process ends.
EM_JS(void, CloseFrame, (), {
    var frame = document.getElementById("window");
    if (frame) frame.hidden = true;
});

// The end of the run: exit() ends the runtime (buffered output, the page's
// notice of the exit code) by throwing emscripten's ExitStatus through the
// JavaScript that called in. Called from a timer of emscripten's, which
// takes that for the end it is; thrown through the browser's own promise
// of a frame, it would reach the console as an error nothing caught.
void EndRun(void* code)
{
    std::exit(static_cast<int>(reinterpret_cast<std::intptr_t>(code)));
}

}  // namespace

int main(int argc, char** argv)
{
    webplatform::SetProgramName(argc > 0 ? argv[0] : nullptr);
    char commandLine[] = "";
    const int code = WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    CloseFrame();
    // Once the program has waited on the browser, main's return reaches no
    // one: the exit comes next, from a timer.
    emscripten_async_call(EndRun, reinterpret_cast<void*>(static_cast<std::intptr_t>(code)), 0);
    return code;
}
