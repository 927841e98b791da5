/*
 * Starts, watches and ends child processes by pid through fork, exec, waitpid and signals.
 * StartHelper returns a pid that WaitForHelper polls until the helper is usable and StopHelper
 * later ends. WaitChild is the bounded wait StopHelper relies on for its grace period, while
 * KillAndReap ends a child at once.
 */
#include "tests/support/ChildProcess.h"

#include "tests/support/Clock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

bool WaitChild(pid_t pid, int timeoutMs, int* status)
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        // Polled before the deadline is checked, so a timeout of 0 still notices a child that has
        // already ended.
        const pid_t done = waitpid(pid, status, WNOHANG);
        if (done == pid) {
            return true;
        }
        if (done < 0 && errno != EINTR) {
            return true;  // not our child any more; nothing left to wait for
        }
        if (MonotonicMs() >= deadline) {
            return false;
        }
        SleepMs(5);
    }
}

void KillAndReap(pid_t pid, bool group)
{
    // A failed fork's -1 must not get through: kill(-1, SIGKILL) would hit every process the test
    // may signal.
    if (pid <= 0) {
        return;
    }
    if (group) {
        kill(-pid, SIGKILL);
    }
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

pid_t StartHelper(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::string& logPath)
{
    if (args.empty()) {
        return -1;
    }
    std::vector<std::string> argStrings = args;
    std::vector<char*> argv;
    for (std::string& arg : argStrings) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    // Cuts "DISPLAY=:1" to "DISPLAY=", so whole names are compared.
    const auto named = [](const std::string& assignment) { return assignment.substr(0, assignment.find('=') + 1); };
    std::vector<std::string> envStrings;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string assignment(*entry);
        bool replaced = false;
        for (const std::string& given : env) {
            replaced = replaced || named(given) == named(assignment);
        }
        if (!replaced) {
            envStrings.push_back(assignment);
        }
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& entry : envStrings) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    setpgid(0, 0);  // with whatever it starts in turn: ended together
    // Survives an ordinary exec; the signal comes when the thread that forked the helper ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int devNull = open("/dev/null", O_RDWR);
    const int out = logPath.empty() ? devNull : open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (devNull >= 0) {
        dup2(devNull, 0);
    }
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    // The search for argv[0] uses the test's own PATH, not one given in env.
    execvpe(argv[0], argv.data(), envp.data());
    // Skips the exit handlers and stdio buffers copied from the test; the caller already holds a
    // valid pid and sees this failure only by waiting.
    _exit(127);
}

void StopHelper(pid_t pid, int graceMs)
{
    if (pid <= 0) {
        return;
    }
    kill(-pid, SIGTERM);
    int status = 0;
    if (!WaitChild(pid, graceMs, &status)) {
        kill(-pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    kill(-pid, SIGKILL);  // what it started and left behind
}

bool WaitForHelper(pid_t& pid, std::int64_t deadline, const std::function<bool()>& ready)
{
    while (MonotonicMs() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // The pid is reaped and may be reused, so a later StopHelper must find -1 and do
            // nothing.
            pid = -1;
            return false;
        }
        if (ready()) {
            return true;
        }
        SleepMs(20);
    }
    return false;
}
