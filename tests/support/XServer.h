// A private X server for a test, and the bare socket connections that tell
// when a server has gone.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A display name with no server behind it, for runs that must find no
// display. Its number is far above those servers pick for themselves: a
// number just freed by a stopped server is soon taken by the next test's.
std::string UnusedDisplay();

// The authority file every server of this process takes its clients' cookie
// from; the first call writes it and sets XAUTHORITY to it, so the test's own
// clients and the programs it starts connect. Empty when it cannot be made.
// Display numbers are shared by every test on the machine and taken again
// the moment a server ends: without the cookie, a client still starting for
// an ended server (another test's program, its message box or its zenity)
// would connect to the next server given that number and put its windows,
// titled as ours, beside those of the test.
const std::string& XAuthorityFile();

// A private X server (Xvfb) of one screen, WxHx24, with GLX and RANDR, that
// accepts only clients with this process's cookie (XAuthorityFile). It
// picks a free display number itself (-displayfd). Stopped by Stop() or the
// destructor; it also dies with the test process.
class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // extraArgs go on the server's command line after the usual ones, for
    // example {"-fp", "built-ins"} for a server with only its built-in fonts.
    bool Start(int width, int height, const std::vector<std::string>& extraArgs = {});
    // Ends the server and waits until it is gone.
    void Stop();
    // Ends it at once with SIGKILL, as a crash or a logout would, and waits.
    void Kill();
    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    const std::string& Display() const { return display_; }  // ":N"
    const std::string& Log() const { return log_; }           // Xvfb's stderr when Start failed

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string log_;
};

// A bare connection to the local socket of the server at ":N" (its
// abstract socket, else its socket file), with no X protocol spoken: it
// stays open exactly as long as the server that accepted it, whatever
// server later takes the same display number. The descriptor, or -1.
int ConnectToDisplaySocket(const std::string& display);
// True once the server has closed that connection; waits up to timeoutMs,
// then closes the descriptor either way.
bool WaitForSocketClose(int fd, int timeoutMs);
