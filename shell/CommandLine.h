// What a program makes of its command line before anything of it starts:
// whether to go on to the start-up question and the window, or to print a
// text and end. The answer is the same on every platform; where the text
// goes is the platform's (UserOutput.h).
#pragma once

#include "shell/ProgramInfo.h"

#include <string>

struct CommandLineAnswer {
    bool start = true;  // go on: the question, the window, the frames
    std::string text;   // what to print instead, when not starting, lines ending in '\n'
    int exitCode = 0;   // the exit code then
};

// The answer to the argument text WinMain gets (everything after the
// program's name). Arguments are split at spaces and tabs outside double
// quotes, which are dropped. The first argument that names an option of
// the table in CommandLine.cpp decides; with none, the program starts, and
// any other argument is ignored as it always was.
CommandLineAnswer ReadCommandLine(const ProgramInfo& program, const char* arguments);

// "Brightfold (Velkor) 1.0.0": the program, the project and its version.
std::string VersionLine(const ProgramInfo& program);

// What --help prints: the version line and what the program is, its
// options, and its mouse input and keys from its input table.
std::string HelpText(const ProgramInfo& program);
