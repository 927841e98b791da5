/*
 * Brings a program up on an X server in steps: server, client connection, program, start-up
 * question, window, first frame. Each of these steps returns false on failure after noting the
 * reason, so a chain joined with && stops at the first one that fails and Report can name it.
 * WaitForWindow stores the window that the later steps capture and send keys to. ProgramOnServer
 * remembers which program it started and takes titles and sizes from it. The functions at the end
 * prepare the environment and limits for such runs.
 */
#include "tests/support/ProgramSession.h"

#include "testkit/Files.h"

#include <csignal>
#include <cstdlib>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>

// The first failure is kept, since later ones are often only its results. The constant false lets
// a step end in "|| Failed(...)".
bool ProgramSession::Failed(const std::string& step)
{
    if (failure_.empty()) {
        failure_ = step;
    }
    return false;
}

bool ProgramSession::StartServer(int screenWidth, int screenHeight, const ServerOptions& options)
{
    if (!server.Start(screenWidth, screenHeight, options.args)) {
        return Failed("Xvfb did not start: " + server.Log());
    }
    // UseDisplay has noted its own failure already. The client must be connected before a mode can
    // be added through it.
    if (!UseDisplay(server.Display())) {
        return false;
    }
    // A width of 0, the default, means no second mode and counts as success.
    return options.modeWidth <= 0 || client.AddScreenMode(options.modeWidth, options.modeHeight) ||
           Failed("the server took no " + std::to_string(options.modeWidth) + " x " +
                  std::to_string(options.modeHeight) + " mode");
}

bool ProgramSession::UseDisplay(const std::string& display)
{
    display_ = display;
    return client.Open(display) || Failed("cannot connect to the X server at " + display);
}

bool ProgramSession::Launch(const std::string& executable, const std::string& workingDir,
                            const std::vector<std::string>& env, const std::vector<std::string>& args)
{
    if (display_.empty()) {
        return Failed("no X server to start " + executable + " on");
    }
    return run.Start(executable, workingDir, display_, env, args) ||
           Failed("cannot start " + executable + " in " + workingDir);
}

bool ProgramSession::Answer(const std::string& caption, XKeySym key)
{
    const XWindow box = client.WaitForMessageBox(caption, kWaitMs);
    if (box == 0) {
        return Failed("the start-up question \"" + caption + "\" did not appear");
    }
    return client.AnswerMessageBox(box, key) || Failed("the start-up question could not be answered");
}

bool ProgramSession::WaitForWindow(const std::string& title, int width, int height)
{
    window = client.WaitForWindow(title, kWaitMs);
    if (window == 0) {
        return Failed("no window \"" + title + "\" appeared");
    }
    return client.WaitForSize(window, width, height, kWaitMs) ||
           Failed("the window did not take its size " + std::to_string(width) + " x " + std::to_string(height));
}

bool ProgramSession::WaitForFirstFrame()
{
    const std::int64_t deadline = MonotonicMs() + kWaitMs;
    // A capture that fails is tried again like a black one, until the deadline. A single pixel
    // that is not black is enough.
    while (MonotonicMs() < deadline) {
        RgbImage image;
        if (client.CaptureWindow(window, &image) &&
            image.Count([](const Rgb& c) { return c.r != 0 || c.g != 0 || c.b != 0; }) > 0) {
            return true;
        }
        SleepMs(50);
    }
    return Failed("the window showed no frame");
}

bool ProgramSession::StartAnsweredNo(const ProgramInfo& program, const std::string& workingDir,
                                     const std::vector<std::string>& env)
{
    // The order matters: the question is answered before the window is waited for, and both are
    // found by the same title.
    return StartServer() && Launch(ProgramPath(program.name), workingDir, env) && Answer(program.title, XK_Escape) &&
           WaitForWindow(program.title, program.width, program.height) && WaitForFirstFrame();
}

bool ProgramSession::TapKeyInWindow(XKeySym key)
{
    return client.MovePointerTo(window, 5, 5) && client.Focus(window) && client.TapKey(key);
}

// Also -1 when no program was started, as WaitForExit then returns false and leaves code alone.
int ProgramSession::ExitCode(int timeoutMs)
{
    int code = -1;
    return run.WaitForExit(timeoutMs, &code) ? code : -1;
}

std::string ProgramSession::Report() const
{
    return (failure_.empty() ? std::string() : failure_ + "\n") + "--- stdout\n" + run.Stdout() + "--- stderr\n" +
           run.Stderr();
}

std::string SignalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    case SIGUSR1: return "SIGUSR1";
    case SIGUSR2: return "SIGUSR2";
    case SIGALRM: return "SIGALRM";
    case SIGPIPE: return "SIGPIPE";
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    // The result has no space or sign in it, so it fits in a test name: SIGKILL gives "signal9".
    default: return "signal" + std::to_string(signal);
    }
}

bool ProgramOnServer::Start(const ProgramInfo& started, const std::vector<std::string>& env,
                            const ServerOptions& options)
{
    // Only the address is kept, so the ProgramInfo must outlive this object. AnswerQuestion and
    // WaitForRunning read through it and need Start to have been called first.
    program = &started;
    return StartServer(kScreenWidth, kScreenHeight, options) && Launch(ProgramPath(started.name), ProgramDir(), env);
}

bool ProgramOnServer::StartWithItsMode(const ProgramInfo& started, const std::vector<std::string>& env)
{
    ServerOptions options;
    options.modeWidth = started.width;
    options.modeHeight = started.height;
    return Start(started, env, options);
}

bool ProgramOnServer::AnswerQuestion(XKeySym key)
{
    return Answer(program->title, key);
}

bool ProgramOnServer::WaitForRunning()
{
    return WaitForWindow(program->title, program->width, program->height) && WaitForFirstFrame();
}

bool ProgramOnServer::ScreenHasItsOwnMode()
{
    int width = 0;
    int height = 0;
    return client.ScreenSize(&width, &height) && width == kScreenWidth && height == kScreenHeight;
}

namespace {

// ASAN_OPTIONS as the test has it, with more options after.
std::string AsanOptionsWith(const std::string& more)
{
    // The entry replaces the inherited one in Launch, so the test's own options have to be carried
    // over: "halt_on_error=1" becomes "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0". Of two such
    // entries passed to one Launch only the later stays, as they share a name.
    const char* options = std::getenv("ASAN_OPTIONS");
    std::string value = options != nullptr && options[0] != '\0' ? std::string(options) + ":" : std::string();
    return "ASAN_OPTIONS=" + value + more;
}

}  // namespace

std::string WithoutSanitizerCrashHandlers()
{
    return AsanOptionsWith("handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0");
}

std::string WithoutLeakCheck()
{
    return AsanOptionsWith("detect_leaks=0");
}

void NoCoreFiles()
{
    // The limit is set on the test process itself and inherited by programs started afterwards, so
    // the call must come before the start. It lowers the hard limit too, which an unprivileged
    // process cannot raise again.
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

std::string PathWithout(const std::string& executable)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string kept;
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry in PATH stands for the current folder and is dropped as well. With the
        // executable in /b, "/a:/b::/c" becomes "PATH=/a:/c".
        if (folder.empty() || access((folder + "/" + executable).c_str(), X_OK) == 0) {
            continue;
        }
        kept += (kept.empty() ? "" : ":") + folder;
    }
    return "PATH=" + kept;
}
