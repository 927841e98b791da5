// Programs started with some of descriptors 0, 1 and 2 closed, as a shell
// starts them after `2>&-`: through /bin/sh, which closes them and then
// execs the program in its own place (the run's pid stays the program's).
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct ClosedDescriptors {
    const char* name;         // for test names: "Stderr", "All"
    const char* redirection;  // as a shell writes it: "2>&-"
};

inline void PrintTo(const ClosedDescriptors& closed, std::ostream* out)
{
    *out << closed.redirection;
}

// Standard input, output and error closed one at a time, and all three.
const std::vector<ClosedDescriptors>& EveryClosing();

// The shell that runs the command with those descriptors closed, and its
// arguments: for ProgramSession::Launch(kShell, folder, env, args).
inline constexpr const char* kShell = "/bin/sh";
std::vector<std::string> WithDescriptorsClosed(const ClosedDescriptors& closed, const std::vector<std::string>& command);
