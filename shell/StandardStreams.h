// Standard input, output and error open before anything else, on Windows.
// A GUI program started without a console has no standard handles, so the
// C runtime's descriptors 0, 1 and 2 are not open: the first file opened
// could take one of those numbers, and a line meant for stderr would go into
// it. Each one without a handle is opened on NUL, where output is dropped.
// (On Linux the program's entry does the same with /dev/null before any
// library runs.)
#pragma once

#ifdef _WIN32

#include <cstdio>

#include <io.h>

inline void OpenStandardStreams()
{
    std::FILE* const streams[] = {stdin, stdout, stderr};
    for (int fd = 0; fd <= 2; ++fd) {
        const intptr_t handle = _get_osfhandle(fd);
        if (handle == -1 || handle == -2) {
            // The stream takes the lowest free number, its own. Should NUL
            // not open, the stream stays as it was: its writes fail.
            (void)std::freopen("NUL", fd == 0 ? "r" : "w", streams[fd]);
        }
    }
}

#else

inline void OpenStandardStreams() {}

#endif
