// One program started on an X server and its start-up question answered,
// as every end-to-end test, the soak driver and the probe tests start
// theirs. Each step reports failure as false and notes which step failed,
// for the failure message.
#pragma once

#include "demos/Programs.h"
#include "tests/support/XSession.h"

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

// gtest names a program parameter with this.
inline void PrintTo(const ProgramInfo& program, std::ostream* out)
{
    *out << program.name;
}

// Generous: llvmpipe start-up on a loaded machine, or under the sanitizers.
constexpr int kWaitMs = 20000;

// What a session's X server offers beyond a screen of its size.
struct ServerOptions {
    std::vector<std::string> args;  // extra Xvfb arguments, such as {"-fp", "built-ins"}
    int modeWidth = 0;              // a second display mode, added once the server runs
    int modeHeight = 0;
};

// "SIGINT", "SIGTERM", "SIGQUIT" and the like: for test names.
std::string SignalName(int signal);

// The signals the programs take as a request to close, and those of a crash.
inline constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
inline constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// For runs that are to crash: the environment entry that keeps the
// sanitizers' own crash handlers out of the program (in the sanitizer build
// they would report and exit with 1; elsewhere it changes nothing), so the
// crash shows its own status. And no core files from them, in any folder.
std::string WithoutSanitizerCrashHandlers();
void NoCoreFiles();

// For runs on SDL's Wayland driver: the environment entry that turns the
// sanitizer build's leak check off for the program (SDL 2.26's Wayland driver
// over libdecor without a decoration plugin leaves its window's frame and
// arrays at exit, in libraries without frame pointers to tell them by), its
// other checks on; elsewhere it changes nothing.
std::string WithoutLeakCheck();

// "PATH=..." with every folder of the test's PATH that holds the executable
// left out: for runs that must not find it (SDL shows its message boxes
// through zenity when it finds one).
std::string PathWithout(const std::string& executable);

class ProgramSession {
public:
    // A private server of this screen size, and a client connected to it.
    bool StartServer(int screenWidth = 1280, int screenHeight = 1024, const ServerOptions& options = {});
    // A server started elsewhere (shared by several runs), and a client of its own.
    bool UseDisplay(const std::string& display);

    // Starts the executable in workingDir on the session's display, with
    // "NAME=value" entries added to its environment and the arguments given.
    bool Launch(const std::string& executable, const std::string& workingDir,
                const std::vector<std::string>& env = {}, const std::vector<std::string>& args = {});
    // Waits for the start-up question with this caption and answers it:
    // XK_Escape is No, XK_Return is Yes.
    bool Answer(const std::string& caption, XKeySym key);
    // Waits for the window with this title at width x height.
    bool WaitForWindow(const std::string& title, int width, int height);
    // Waits until the window shows anything but black: every program draws
    // something else in its first frame.
    bool WaitForFirstFrame();

    // The whole start of one of the programs: a private 1280 x 1024 server,
    // the program from workingDir, the question answered No, its window at
    // its client size showing its first frame.
    bool StartAnsweredNo(const ProgramInfo& program, const std::string& workingDir,
                         const std::vector<std::string>& env = {});

    // Gives the window the keyboard focus, with the pointer over it, and taps the key.
    bool TapKeyInWindow(XKeySym key);
    // Waits for the program to end: its exit code, or -1 when it had to be killed.
    int ExitCode(int timeoutMs = kWaitMs);

    // The step that failed, and everything the program printed so far.
    std::string Report() const;

    XServer server;  // not started when the session uses another's display
    XClient client;
    ProgramRun run;
    XWindow window = 0;

protected:
    bool Failed(const std::string& step);

private:
    std::string display_;
    std::string failure_;
};

// One of the programs on a server of its own, started from the program
// folder (where Brightfold finds its data; the others read nothing).
class ProgramOnServer : public ProgramSession {
public:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    // A 1280 x 1024 server with what the options add, and the program on it.
    bool Start(const ProgramInfo& program, const std::vector<std::string>& env = {},
               const ServerOptions& options = {});
    // The same, on a server whose screen offers the program's size as a
    // second mode, so that Yes switches the display.
    bool StartWithItsMode(const ProgramInfo& program, const std::vector<std::string>& env = {});

    bool AnswerQuestion(XKeySym key);
    // The window at the program's size, showing its first frame.
    bool WaitForRunning();
    // Whether the screen has the size it had when the server started.
    bool ScreenHasItsOwnMode();

    const ProgramInfo* program = nullptr;
};
