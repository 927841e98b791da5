/*
 * Runs one child process at a time, its stdout and stderr going to two files that are read anew
 * whenever output is asked for. Start builds all the child needs before the fork and learns
 * through a pipe whether the exec worked. A pid_ above zero means a child not yet reaped.
 * WaitForExit, Running and WaitForStdoutLine can each be the one to reap it and then hand its
 * status to Ended, while Kill records an end of its own; after that the stored exit code answers.
 */
#include "tests/support/ProgramRun.h"

#include "testkit/Files.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Clock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

extern char** environ;

ProgramRun::~ProgramRun()
{
    Kill();
}

bool ProgramRun::Start(const std::string& executable, const std::string& workingDirectory,
                       const std::string& display, const std::vector<std::string>& extraEnv,
                       const std::vector<std::string>& args)
{
    // An object can be started again: the earlier child must be gone before its pid is
    // overwritten, or nothing could reap it any more.
    Kill();
    exited_ = false;
    exitCode_ = -1;
    struct stat info {};
    if (executable.empty() || stat(executable.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        access(executable.c_str(), X_OK) != 0) {
        return false;
    }
    // A relative path must not be looked up again from the new working directory.
    char* resolved = realpath(executable.c_str(), nullptr);
    if (resolved == nullptr) {
        return false;
    }
    const std::string program(resolved);
    std::free(resolved);
    if (output_.Path().empty()) {
        return false;
    }

    // The environment: the test's own, DISPLAY, then the extra entries, each
    // replacing an entry of the same name. A Wayland compositor of the
    // machine's, or a video driver chosen there, is no part of it: the
    // display is the test's.
    std::vector<std::string> env;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string assignment(*entry);
        if (assignment.rfind("WAYLAND_DISPLAY=", 0) != 0 && assignment.rfind("SDL_VIDEODRIVER=", 0) != 0) {
            env.push_back(assignment);
        }
    }
    auto put = [&env](const std::string& assignment) {
        // The name keeps its "=", so that "DISPLAY=" replaces the entry "DISPLAY=:0" but not one
        // such as "DISPLAY_MODE=1".
        const std::string name = assignment.substr(0, assignment.find('=') + 1);
        for (std::string& existing : env) {
            if (existing.compare(0, name.size(), name) == 0) {
                existing = assignment;
                return;
            }
        }
        env.push_back(assignment);
    };
    put("DISPLAY=" + display);
    for (const std::string& assignment : extraEnv) {
        if (assignment.find('=') != std::string::npos) {
            put(assignment);
        }
    }
    // These pointers lead into the strings of env, so env must not change from here to the exec.
    // The same holds for argv and argStrings below.
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    std::vector<std::string> argStrings;
    argStrings.push_back(program);
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStrings) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    // O_TRUNC drops the output of an earlier run. O_CLOEXEC closes these descriptors at the exec;
    // the copies dup2 makes at 1 and 2 do not carry the flag and stay open for the program.
    const int outFd = open(output_.File("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errFd = open(output_.File("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int execPipe[2] = {-1, -1};
    if (outFd < 0 || errFd < 0 || pipe2(execPipe, O_CLOEXEC) != 0) {
        if (outFd >= 0) close(outFd);
        if (errFd >= 0) close(errFd);
        return false;
    }

    // The strings and arrays are complete by now, so the child makes only system calls, which
    // stays sound even if another thread of the test held the heap's lock at the fork.
    const pid_t pid = fork();
    if (pid < 0) {
        close(outFd);
        close(errFd);
        close(execPipe[0]);
        close(execPipe[1]);
        return false;
    }
    if (pid == 0) {
        // The child leads a process group of its own, so a signal to the negative pid reaches its
        // descendants too, and not the test.
        setpgid(0, 0);
        // If the test dies without running the destructor, the kernel kills the child. The setting
        // outlasts the exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) {
            dup2(devNull, 0);
        }
        dup2(outFd, 1);
        dup2(errFd, 2);
        int failure = 0;
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) {
            failure = errno;
        } else {
            execve(program.c_str(), argv.data(), envp.data());
            failure = errno;
        }
        // The parent learns from this write that the program never started.
        ssize_t ignored = write(execPipe[1], &failure, sizeof failure);
        (void)ignored;
        // _exit skips the exit handlers and the stdio buffers copied from the test, which would
        // otherwise run or be written a second time.
        _exit(127);
    }
    close(outFd);
    close(errFd);
    // While the parent held this end open, the read below would never see the end of the pipe and
    // would hang after a successful exec.
    close(execPipe[1]);

    // The pipe closes on a successful exec without anything written.
    int failure = 0;
    ssize_t got;
    do {
        got = read(execPipe[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(execPipe[0]);
    // Bytes in the pipe are the errno of a failed chdir or exec. That child is about to exit and
    // is reaped here, so no zombie is left and pid_ stays -1.
    if (got > 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return false;
    }
    pid_ = pid;
    return true;
}

bool ProgramRun::WaitForExit(int timeoutMs, int* exitCode)
{
    // False at once when nothing was ever started. A run that has already ended gives its stored
    // code, however often it is asked.
    if (pid_ <= 0 && !exited_) {
        return false;
    }
    if (!exited_) {
        int status = 0;
        if (!WaitChild(pid_, timeoutMs, &status)) {
            // Kill stores 137 as the exit code, so a second call after a timeout returns true with
            // that value.
            Kill();
            return false;
        }
        Ended(status);
    }
    if (exitCode != nullptr) {
        *exitCode = exitCode_;
    }
    return true;
}

bool ProgramRun::Running()
{
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        Ended(status);
        return false;
    }
    return true;
}

void ProgramRun::Ended(int status)
{
    exited_ = true;
    // A program that returns 3 gives 3; one ended by SIGSEGV (11) gives 139, as a shell would
    // report it.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1);
    // This must come before pid_ is reset, as the group is addressed by the old pid.
    kill(-pid_, SIGKILL);  // anything the program left behind in its group
    pid_ = -1;
}

void ProgramRun::Kill()
{
    if (pid_ > 0) {
        KillAndReap(pid_, true);
        pid_ = -1;
        exited_ = true;
        exitCode_ = 128 + SIGKILL;
    }
}

std::string ProgramRun::Stdout() const
{
    return output_.Path().empty() ? std::string() : ReadText(output_.File("stdout"));
}

std::string ProgramRun::Stderr() const
{
    return output_.Path().empty() ? std::string() : ReadText(output_.File("stderr"));
}

// Each round reads the whole file again, about every 10 ms. The output is looked at before the
// deadline is, so even a timeout of 0 gets one look.
bool ProgramRun::WaitForStdoutLine(const std::string& text, int timeoutMs, bool prefix)
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        // Read before checking for the end, so the last lines of a program
        // that just ended still count.
        const bool ended = pid_ <= 0 || exited_;
        for (const std::string& line : SplitLines(Stdout())) {
            if (prefix ? line.compare(0, text.size(), text) == 0 : line == text) {
                return true;
            }
        }
        if (ended || MonotonicMs() >= deadline) {
            return false;
        }
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            Ended(status);
            // Ended has set pid_ to -1, so the next round reads once more and then returns
            // whatever the deadline says.
            continue;  // one last look at the output
        }
        SleepMs(10);
    }
}

// A final line end adds no empty line, but empty lines between others are kept: "a\r\n\nb" gives
// "a", "" and "b". A last line without its line end counts as well.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
