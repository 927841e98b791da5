// The C runtime start-up of a Win32 program: WinMain with this module, no
// previous instance, the command line after the program name and the show
// command; its result is the exit code.
#include "platform/Win32.h"
#include "platform/sdl/Backend.h"

#include <csignal>

#include <string>

// Any of the C library's headers names glibc when it is glibc; mallopt and
// its mmap threshold are glibc's alone (macOS has neither).
#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
    // Framebuffers are reallocated at every window size. glibc would raise
    // its mmap threshold after the first large free and keep later ones in
    // the heap for good; a fixed threshold hands them back to the system.
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif

    // A write to a closed pipe or a lost display connection fails with EPIPE
    // like any other failed write, rather than ending the program: a failure
    // line on a closed stderr still ends with 1, and a lost X server is
    // reported as such.
    std::signal(SIGPIPE, SIG_IGN);

    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    const int code = WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
    // The video ends here, before the C library's exit handlers run: Mesa
    // registers one as the first GL context is made, which stops its worker
    // threads, and a screen freed after it (as the display closes) can no
    // longer write the shader-cache entries still queued; it drops them
    // unwritten (and LeakSanitizer reports them).
    sdlplatform::EndVideo();
    return code;
}
