#include "shell/CommandLine.h"

#include <vector>

// The project's name and version come from the build (its CMake project).
#ifndef VELKOR_PROJECT_NAME
#error "VELKOR_PROJECT_NAME must come from the build"
#endif
#ifndef VELKOR_VERSION
#error "VELKOR_VERSION must come from the build"
#endif

namespace {

std::vector<std::string> SplitArguments(const char* text)
{
    std::vector<std::string> arguments;
    if (text == nullptr) {
        return arguments;
    }
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (*c == ' ' || *c == '\t')) {
            if (inArgument) {
                arguments.push_back(current);
                current.clear();
                inArgument = false;
            }
        } else {
            current += *c;
            inArgument = true;
        }
    }
    if (inArgument) {
        arguments.push_back(current);
    }
    return arguments;
}

CommandLineAnswer PrintVersion(const ProgramInfo& program)
{
    CommandLineAnswer answer;
    answer.start = false;
    answer.text = VersionLine(program) + "\n";
    return answer;
}

// The options a program takes; each answers without starting anything.
struct Option {
    const char* name;
    CommandLineAnswer (*answer)(const ProgramInfo& program);
};

constexpr Option kOptions[] = {
    {"--version", PrintVersion},
};

}  // namespace

std::string VersionLine(const ProgramInfo& program)
{
    return std::string(program.name) + " (" VELKOR_PROJECT_NAME ") " VELKOR_VERSION;
}

CommandLineAnswer ReadCommandLine(const ProgramInfo& program, const char* arguments)
{
    for (const std::string& argument : SplitArguments(arguments)) {
        for (const Option& option : kOptions) {
            if (argument == option.name) {
                return option.answer(program);
            }
        }
    }
    return CommandLineAnswer();
}
