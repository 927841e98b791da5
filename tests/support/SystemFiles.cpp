/*
 * Makes things that sit at a path without being regular files, and pairs each with the refusal
 * text expected for it. MakeNotAFiles drives the helpers: on Windows it adds a named pipe to the
 * folder and NUL, elsewhere it creates a FIFO, a link and a socket inside the caller's folder. One
 * failure empties the whole list, so an empty result means the setup failed. The last two
 * functions give the platform's expectation for a missing file and for a text-mode read.
 */
#include "tests/support/SystemFiles.h"

#include <cstring>

#ifdef _WIN32
#include "platform/Win32.h"
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// A named pipe whose server ends stay open, and silent, until the test
// program ends: a client reading it would wait for ever. Each client takes
// one instance waiting for it; there are four.
std::string MakePipe()
{
    // The process id keeps programs running side by side apart, the counter repeated calls in one
    // program: the first call in process 42 gives a name ending in "42-1".
    static int made = 0;
    const std::string name = "\\\\.\\pipe\\velkor-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++made);
    for (int instance = 0; instance < 4; ++instance) {
        const HANDLE server = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                               PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0,
                                               nullptr);
        if (server == INVALID_HANDLE_VALUE) {
            return std::string();
        }
        // Waiting for a client without blocking: the instance takes the next one.
        OVERLAPPED* waiting = new OVERLAPPED{};
        // The system goes on using this structure and its event until a client connects, which may
        // be long after this function has returned, so both must outlive it.
        waiting->hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (ConnectNamedPipe(server, waiting) || GetLastError() != ERROR_IO_PENDING) {
            return std::string();
        }
    }
    return name;
}

#endif

}  // namespace

#ifndef _WIN32

bool MakeFifo(const std::string& path)
{
    return mkfifo(path.c_str(), 0600) == 0;
}

bool MakeSocket(const std::string& path)
{
    sockaddr_un address{};
    // The terminating NUL has to fit as well, so a path exactly as long as the array is refused
    // already.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Binding alone creates the socket file; nothing listens on it.
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);  // the socket file stays
    return bound;
}

bool LinkToDevZero(const std::string& path)
{
    return symlink("/dev/zero", path.c_str()) == 0;
}

#endif

std::vector<NotAFile> MakeNotAFiles(const TempFolder& folder)
{
    if (folder.Path().empty()) {
        return {};
    }
#ifdef _WIN32
    const std::string pipe = MakePipe();
    if (pipe.empty()) {
        return {};
    }
    return {
        {"Directory", folder.Path(), "is a directory, not a regular file"},
        {"Device", "NUL", "is a device, not a regular file"},
        {"Pipe", pipe, "is a pipe, not a regular file"},
    };
#else
    const std::string fifo = folder.File("fifo");
    const std::string device = folder.File("device");
    const std::string socketFile = folder.File("socket");
    // The first failure stops the chain; what was made before it stays in the folder and goes when
    // the folder does.
    if (!MakeFifo(fifo) || !LinkToDevZero(device) || !MakeSocket(socketFile)) {
        return {};
    }
    return {
        {"Fifo", fifo, "is a FIFO, not a regular file"},
        {"Directory", folder.Path(), "is a directory, not a regular file"},
        {"Device", device, "is a device, not a regular file"},
        {"Socket", socketFile, "is a socket, not a regular file"},
    };
#endif
}

bool IsMissingFileReason(const char* reason)
{
    if (reason == nullptr) {
        return false;
    }
    const std::string text = reason;
#ifdef _WIN32
    // The system's message, whatever its language, without its line end.
    const std::string lead = "cannot be opened: ";
    return text.size() > lead.size() && text.compare(0, lead.size(), lead) == 0 &&
           text.find_first_of("\r\n") == std::string::npos && text.back() != '.';
#else
    return text == "cannot be opened: No such file or directory";
#endif
}

std::string TextModeRead(const std::string& bytes)
{
#ifdef _WIN32
    std::string read;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\r\nb" becomes "a\r\nb", and a lone or
        // final CR stays.
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
            read += bytes[i];
        }
    }
    return read;
#else
    return bytes;
#endif
}
