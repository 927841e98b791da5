// Where a program's printed answer (its --version line) reaches the user
// who asked for it.
#pragma once

#include <string>

// Prints text, lines ending in '\n', for the user. On Linux and in a browser
// that is standard output. On Windows, a GUI program: the standard output it
// was given (a file, a pipe, a console), else the console of the program
// that started it (cmd.exe, PowerShell), else a message box captioned with
// the title, as for a program started from a shortcut. False when it could
// not be written.
bool PrintForUser(const char* title, const std::string& text);
