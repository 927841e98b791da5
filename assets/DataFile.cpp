#include "assets/DataFile.h"

#include <cstdarg>

namespace {

char Reason[256];
bool HasReason = false;

}  // namespace

const char* LastLoadFailure()
{
    return HasReason ? Reason : nullptr;
}

void SetLoadFailure(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(Reason, sizeof Reason, format, arguments);
    va_end(arguments);
    HasReason = true;
}

void ClearLoadFailure()
{
    HasReason = false;
    Reason[0] = '\0';
}

// ---- Opening: the one operation that depends on the system. A Windows
// build brings its own OpenDataFile, with the same refusals.
#if !defined(_WIN32)

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a plain file";
}

}  // namespace

std::FILE* OpenDataFile(const char* path, bool text)
{
    if (path == nullptr) {
        SetLoadFailure("has no name");
        return nullptr;
    }
    // Non-blocking, so a FIFO with no writer opens at once and can be looked
    // at; no controlling terminal is taken from a terminal device.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat about {};
        if (error == ENXIO && stat(path, &about) == 0) {
            SetLoadFailure("is %s, not a regular file", KindOf(about.st_mode));  // a socket cannot be opened
        } else {
            SetLoadFailure("cannot be opened: %s", std::strerror(error));
        }
        return nullptr;
    }
    struct stat about {};
    if (fstat(fd, &about) != 0) {
        SetLoadFailure("cannot be examined: %s", std::strerror(errno));
        close(fd);
        return nullptr;
    }
    if (!S_ISREG(about.st_mode)) {
        SetLoadFailure("is %s, not a regular file", KindOf(about.st_mode));
        close(fd);
        return nullptr;
    }
    // A regular file never blocks, but reads go back to the ordinary mode.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        SetLoadFailure("cannot be read: %s", std::strerror(errno));
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, text ? "r" : "rb");
    if (file == nullptr) {
        SetLoadFailure("cannot be read: %s", std::strerror(errno));
        close(fd);
        return nullptr;
    }
    return file;
}

#endif  // !_WIN32
