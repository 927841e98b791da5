// The C runtime start-up of a Win32 program: WinMain with this module, no
// previous instance, the command line after the program name and the show
// command; its result is the exit code.
#include "platform/Win32.h"
#include "platform/sdl/Backend.h"

#include <fcntl.h>
#include <unistd.h>

// Any of the C library's headers names glibc when it is glibc; mallopt and
// its mmap threshold are glibc's alone (macOS has neither).
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <csignal>

#include <string>

namespace {

// Descriptors 0, 1 and 2 are open before anything else runs. One the
// program was started without (`2>&-`) would otherwise go to the first file
// or connection opened, the X display's for example, and every line meant
// for stderr would then be written into the X protocol. Each closed one is
// opened on /dev/null, in order, so that each open takes the number it fills.
void OpenStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        const int opened = open("/dev/null", (fd == 0 ? O_RDONLY : O_WRONLY) | O_NOCTTY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

#ifdef __ELF__
// From .preinit_array, which the dynamic loader runs before the constructors
// of any shared library (SDL, Xlib, Mesa, the C++ runtime's streams) and
// before main: nothing can have taken one of the numbers yet.
extern "C" void VelkorOpenStandardDescriptors(int, char**, char**)
{
    OpenStandardDescriptors();
}
__attribute__((section(".preinit_array"), used)) void (*const OpenStandardDescriptorsFirst)(int, char**, char**) =
    VelkorOpenStandardDescriptors;
constexpr bool kOpenedBeforeMain = true;
#else
// Without ELF's pre-initialisation, as early as main.
constexpr bool kOpenedBeforeMain = false;
#endif

}  // namespace

int main(int argc, char** argv)
{
    if (!kOpenedBeforeMain) {
        OpenStandardDescriptors();
    }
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
