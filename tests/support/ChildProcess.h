// The child processes of a test: waiting for one to end, killing one, and
// the helper programs a test starts beside the program under test.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Waits for the child to end, up to timeoutMs; true when it did (status set).
bool WaitChild(pid_t pid, int timeoutMs, int* status);
// Kills the child (with `group`, its whole process group too) and reaps it.
void KillAndReap(pid_t pid, bool group);

// A helper program of a test's (a compositor, a window manager), in a
// process group of its own that dies with the test: the test's environment
// with `env`'s "NAME=value" entries in place of the variables of those names,
// standard input from /dev/null, its output to logPath (/dev/null when
// empty). Its pid, or -1.
pid_t StartHelper(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::string& logPath = std::string());
// Ends the helper's whole group (TERM, then KILL after graceMs) and reaps it.
void StopHelper(pid_t pid, int graceMs);
// Polls `ready` every 20 ms until it holds (true), the helper ends (false,
// with `pid` set to -1, the helper reaped) or the MonotonicMs() `deadline`
// passes (false).
bool WaitForHelper(pid_t& pid, std::int64_t deadline, const std::function<bool()>& ready);
