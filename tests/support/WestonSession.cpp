/*
 * Runs a compositor as a child process in a runtime folder of its own, and polls for the signs
 * that it is up. Start ends an earlier run, picks a new socket name, launches the process and
 * waits; if the wait fails it stops the process again. ClientEnvironment passes on the same folder
 * and socket name, so it is meant for use after Start has succeeded.
 */
#include "tests/support/WestonSession.h"

#include "testkit/Files.h"

#include <sys/stat.h>
#include <unistd.h>



namespace {

bool Exists(const std::string& path)
{
    struct stat about {};
    return stat(path.c_str(), &about) == 0;
}

// The X display XWayland listens on, from Weston's log line
// "xserver listening on display :N"; empty until it is there.
std::string XwaylandFromLog(const std::string& log)
{
    const std::string marker = "xserver listening on display ";
    const std::size_t at = log.find(marker);
    if (at == std::string::npos) {
        return std::string();
    }
    const std::size_t start = at + marker.size();
    // The name counts only once a space or line end follows it: a log caught half written could
    // show ":1" where ":12" is on its way.
    const std::size_t end = log.find_first_of(" \r\n", start);
    return end == std::string::npos ? std::string() : log.substr(start, end - start);
}

}  // namespace

Weston::~Weston()
{
    Stop();
}

bool Weston::Start(Backend backend, int width, int height, bool xwayland, const std::string& xDisplay)
{
    Stop();
    if (runtime_.Path().empty() || (backend == Backend::NestedInX && xDisplay.empty())) {
        return false;
    }
    // Shared by all objects in the process: with process id 4021 the second start gets
    // "velkor-4021-2", so a socket file left by an earlier start is not taken for the new one.
    static int started = 0;
    socket_ = "velkor-" + std::to_string(getpid()) + "-" + std::to_string(++started);
    const std::string log = runtime_.File("weston.log");

    std::vector<std::string> args = {"weston",
                                     "--no-config",
                                     backend == Backend::Headless ? "--backend=headless-backend.so"
                                                                  : "--backend=x11-backend.so",
                                     "--use-pixman",
                                     "--socket=" + socket_,
                                     "--width=" + std::to_string(width),
                                     "--height=" + std::to_string(height),
                                     "--idle-time=0",
                                     "--log=" + log};
    if (xwayland) {
        args.push_back("--xwayland");
    }
    // The test's environment, with the compositor's runtime folder and,
    // for the nested backend, the X display it runs on.
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime_.Path(), "WAYLAND_DISPLAY="};
    if (backend == Backend::NestedInX) {
        env.push_back("DISPLAY=" + xDisplay);
    }
    pid_ = StartHelper(args, env);
    if (pid_ < 0) {
        return false;
    }

    // Ready once its socket is there and, with XWayland, the X display named.
    const bool ready = WaitForHelper(pid_, MonotonicMs() + 20000, [&] {
        if (!Exists(runtime_.File(socket_))) {
            return false;
        }
        // The log is read afresh at each poll once the socket exists; while the line is missing
        // the name stays empty, which keeps the wait going.
        if (xwayland) {
            xwayland_ = XwaylandFromLog(ReadText(log));
        }
        return !xwayland || !xwayland_.empty();
    });
    // A compositor that came up only in part is not left running after a false return.
    if (!ready) {
        Stop();
    }
    return ready;
}

void Weston::Stop()
{
    StopHelper(pid_, 5000);
    pid_ = -1;
    // The display name goes with the process, while socket_ keeps its last value until the next
    // Start.
    xwayland_.clear();
}

std::vector<std::string> Weston::ClientEnvironment() const
{
    return {"XDG_RUNTIME_DIR=" + runtime_.Path(), "WAYLAND_DISPLAY=" + socket_};
}

std::string Weston::Log() const
{
    return runtime_.Path().empty() ? std::string() : ReadText(runtime_.File("weston.log"));
}

XWindow FindWestonWindow(const XClient& x)
{
    for (const XWindow window : x.TopLevelWindows()) {
        // Matched at the start only, since the title goes on after these words; windows not yet
        // viewable are passed over, and 0 means none was found.
        if (x.Viewable(window) && x.Title(window).rfind("Weston Compositor", 0) == 0) {
            return window;
        }
    }
    return 0;
}
