// One run of a program under test, with its output captured.
#pragma once

#include "testkit/TempFolder.h"

#include <sys/types.h>

#include <string>
#include <vector>

// One run of a program: its own working directory, DISPLAY set, stdout and
// stderr captured to files of its own. The destructor kills a run still going.
class ProgramRun {
public:
    ProgramRun() = default;
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Starts the executable. extraEnv holds "NAME=value" entries added to
    // (or replacing in) the test's environment, which goes to the program
    // without WAYLAND_DISPLAY and SDL_VIDEODRIVER unless extraEnv sets them. False, with nothing left
    // running, when the executable does not exist or cannot be started.
    bool Start(const std::string& executable, const std::string& workingDirectory, const std::string& display,
               const std::vector<std::string>& extraEnv = {}, const std::vector<std::string>& args = {});

    // Waits for the program to end and gives its exit code (128 + signal
    // number when a signal ended it). On timeout it kills the program, reaps
    // it and returns false, so a hung program never hangs the test.
    bool WaitForExit(int timeoutMs, int* exitCode);

    // True while the program has not ended (reaps it when it has).
    bool Running();

    // Kills the program (SIGKILL) and reaps it.
    void Kill();

    // Everything the program wrote so far.
    std::string Stdout() const;
    std::string Stderr() const;

    // Waits until stdout holds a line equal to text (or, with prefix, a line
    // starting with it). False on timeout or when the program ended first.
    bool WaitForStdoutLine(const std::string& text, int timeoutMs, bool prefix = false);

    pid_t Pid() const { return pid_; }

private:
    void Ended(int status);  // records how the reaped program ended

    pid_t pid_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
    TempFolder output_{"velkor-run"};  // the captured stdout and stderr
};

// Stdout split into lines, without the line ends.
std::vector<std::string> SplitLines(const std::string& text);
