// The C runtime start-up of a Win32 program, in a page: WinMain with this
// module, no previous instance, no command line (the page's address and its
// query string are no part of it) and the show command. Its result ends the
// run, and the page shows it.
#include "platform/web/Backend.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace {

// The run is over: the window goes with it, as it would when a desktop
// program's process ends.
EM_JS(void, CloseFrame, (), {
    var frame = document.getElementById("window");
    if (frame) frame.hidden = true;
});

}  // namespace

int main(int argc, char** argv)
{
    webplatform::SetProgramName(argc > 0 ? argv[0] : nullptr);
    char commandLine[] = "";
    const int code = WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    CloseFrame();
    // exit() rather than a return: once the program has waited on the
    // browser, main's return reaches no one, and exit also ends the runtime
    // (buffered output, the page's notice of the exit code).
    std::exit(code);
}
