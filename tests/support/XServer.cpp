/*
 * Starts an Xvfb child for a test, learns its display number through a pipe, and ends it again.
 * Start first makes sure of the process-wide authority file, so the server is given its cookie
 * file and XAUTHORITY is already set for programs run later. A server object holds a pid and a
 * display name only between a successful Start and the next Stop or Kill. The socket functions at
 * the end are separate: a descriptor from ConnectToDisplaySocket goes to WaitForSocketClose, which
 * uses it up.
 */
#include "tests/support/XServer.h"

#include "testkit/Files.h"
#include "testkit/TempFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Clock.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The folder of the authority file, removed as the process that made it
// ends (not as a forked child of it ends).
TempFolder* AuthorityFolder = nullptr;
pid_t AuthorityOwner = -1;

void RemoveAuthorityFolder()
{
    // A forked child that calls exit() runs the inherited atexit handlers too; the pid check keeps
    // it from deleting the folder its parent still uses.
    if (getpid() == AuthorityOwner) {
        delete AuthorityFolder;
        AuthorityFolder = nullptr;
    }
}

// One Xauthority entry for any host and display number: the
// MIT-MAGIC-COOKIE-1 scheme with a random cookie.
std::vector<std::uint8_t> CookieEntry()
{
    std::uint8_t cookie[16];
    std::size_t got = 0;
    // getrandom may be interrupted or return fewer bytes than asked, so the loop goes on until all
    // 16 are filled. Any other error gives an empty entry, which XAuthorityFile reports as
    // failure.
    while (got < sizeof cookie) {
        const ssize_t n = getrandom(cookie + got, sizeof cookie - got, 0);
        if (n < 0 && errno != EINTR) {
            return {};
        }
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    std::vector<std::uint8_t> entry = {0xFF, 0xFF};  // FamilyWild
    // Each field is a 16-bit length, high byte first, then its bytes: the 18-character scheme name
    // starts with 00 12. The whole entry comes to 44 bytes.
    auto counted = [&entry](const std::uint8_t* bytes, std::size_t length) {
        entry.push_back(static_cast<std::uint8_t>(length >> 8));
        entry.push_back(static_cast<std::uint8_t>(length & 0xFF));
        entry.insert(entry.end(), bytes, bytes + length);
    };
    counted(nullptr, 0);  // any address
    counted(nullptr, 0);  // any display number
    const std::string scheme = "MIT-MAGIC-COOKIE-1";
    counted(reinterpret_cast<const std::uint8_t*>(scheme.data()), scheme.size());
    counted(cookie, sizeof cookie);
    return entry;
}

}  // namespace

const std::string& XAuthorityFile()
{
    // Made once per process by the static's initialiser; a failure is kept as well, so later calls
    // return the same empty string without another try.
    static const std::string file = [] {
        const std::vector<std::uint8_t> entry = CookieEntry();
        AuthorityFolder = new TempFolder("velkor-xauth");
        AuthorityOwner = getpid();
        std::atexit(RemoveAuthorityFolder);
        if (entry.empty() || AuthorityFolder->Path().empty() || !AuthorityFolder->Write("Xauthority", entry)) {
            return std::string();
        }
        const std::string path = AuthorityFolder->File("Xauthority");
        setenv("XAUTHORITY", path.c_str(), 1);
        return path;
    }();
    return file;
}

std::string UnusedDisplay()
{
    // Takes the first number with neither a socket file nor a lock file, for example ":4000".
    // Nothing is reserved, so a second call can return the same name.
    for (int number = 4000; number < 5000; ++number) {
        const std::string n = std::to_string(number);
        if (access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) != 0 && access(("/tmp/.X" + n + "-lock").c_str(), F_OK) != 0) {
            return ":" + n;
        }
    }
    return std::string();
}

XServer::~XServer()
{
    Stop();
}

bool XServer::Start(int width, int height, const std::vector<std::string>& extraArgs)
{
    Stop();
    log_.clear();
    if (width <= 0 || height <= 0) {
        return false;
    }
    const std::string& authority = XAuthorityFile();
    if (authority.empty()) {
        log_ = "no authority file for the server";
        return false;
    }
    int numberPipe[2];
    // The read end must not reach the server, nor either end other programs started meanwhile: a
    // stray copy of the write end would hold back the end-of-file that tells of a dead server.
    if (pipe2(numberPipe, O_CLOEXEC) != 0) {
        return false;
    }
    // The folder lasts only as long as this call, so a failed start has to copy the log into log_
    // before returning.
    const TempFolder logFolder("velkor-xvfb");
    const std::string logPath = logFolder.File("xvfb.log");
    const int logFd = logFolder.Path().empty() ? -1 : open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (logFd < 0) {
        close(numberPipe[0]);
        close(numberPipe[1]);
        return false;
    }

    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The number is written to fd 3 in the server, set up below.
    std::vector<std::string> args = {"Xvfb",       "-displayfd", "3",         "-screen", "0",       screen,
                                     "-nolisten",  "tcp",        "-noreset",  "+extension", "GLX", "+extension",
                                     "RANDR",      "-auth",      authority};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // These pointers lead into the strings of args, which must not change from here until the
    // exec.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        close(numberPipe[0]);
        close(numberPipe[1]);
        close(logFd);
        return false;
    }
    if (pid == 0) {
        // The setting survives the exec. On Linux it fires when the thread that forked ends, so
        // Start belongs on a thread that outlives the server.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(numberPipe[1], 3);  // dup2 clears close-on-exec on the copy
        dup2(logFd, 2);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, 0);
            dup2(devNull, 1);
        }
        execvp("Xvfb", argv.data());
        // _exit skips the atexit handlers and stdio buffers copied from the test. The parent
        // notices the failed exec as end-of-file on the pipe.
        _exit(127);
    }
    close(numberPipe[1]);
    close(logFd);

    // The server writes its display number and a newline once it listens.
    std::string number;
    const std::int64_t deadline = MonotonicMs() + 30000;
    bool complete = false;
    // The number may come in pieces: "1" and then "2\n" give "12". The time left is worked out
    // anew each round, so interruptions don't stretch the 30 seconds.
    while (!complete) {
        const std::int64_t left = deadline - MonotonicMs();
        if (left <= 0) {
            break;
        }
        pollfd wait{numberPipe[0], POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        char chunk[32];
        const ssize_t got = read(numberPipe[0], chunk, sizeof chunk);
        if (got <= 0) {
            break;  // the server ended before it listened
        }
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') {
                complete = true;
                break;
            }
            number += chunk[i];
        }
    }
    close(numberPipe[0]);

    if (!complete || number.empty()) {
        KillAndReap(pid, false);
        log_ = ReadText(logPath);
        return false;
    }
    pid_ = pid;
    display_ = ":" + number;
    return true;
}

void XServer::Stop()
{
    // The guard matters: kill with pid -1 would signal every process the user may signal. SIGTERM
    // lets the server clean up after itself; after 3 seconds it is killed instead.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        if (!WaitChild(pid_, 3000, &status)) {
            KillAndReap(pid_, false);
        }
    }
    pid_ = -1;
    display_.clear();
}

void XServer::Kill()
{
    if (pid_ > 0) {
        KillAndReap(pid_, false);
    }
    pid_ = -1;
    display_.clear();
}

// --------------------------------------------------------- display socket

int ConnectToDisplaySocket(const std::string& display)
{
    if (display.size() < 2 || display[0] != ':') {
        return -1;
    }
    const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
    // The abstract name (a leading NUL) first, as Xlib tries it, then the file.
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        if (path.size() + offset >= sizeof address.sun_path) {
            return -1;
        }
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        // An abstract name is exactly as long as this length says, so trailing zero bytes would
        // make it another name. For ":7" the path has 17 characters, and the abstract length is
        // the offset of sun_path plus 18.
        const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            return fd;
        }
        if (fd >= 0) {
            close(fd);
        }
    }
    return -1;
}

bool WaitForSocketClose(int fd, int timeoutMs)
{
    if (fd < 0) {
        return false;
    }
    bool closed = false;
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    while (!closed) {
        const std::int64_t left = deadline - MonotonicMs();
        pollfd wait{fd, POLLIN, 0};
        // Once the time is up the wait is 0, so even a timeout of 0 looks at the socket once.
        const int ready = poll(&wait, 1, static_cast<int>(left > 0 ? left : 0));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        char scratch[256];
        const ssize_t got = recv(fd, scratch, sizeof scratch, MSG_DONTWAIT);
        // Bytes that arrive are thrown away and the wait goes on. End-of-file, or an error such as
        // a connection reset, counts as closed.
        closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR);
    }
    close(fd);
    return closed;
}
