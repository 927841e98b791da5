// A scripted stand-in for the platform layer, for the shell's own unit tests.
// It implements every operation of platform/Win32.h, records each call with
// its arguments in one log, and plays back a script: the question's answer,
// the display-mode result, failures of registration or window creation, the
// clock readings, and the messages waiting after each frame.
#pragma once

#include "platform/Win32.h"

#include <deque>
#include <string>
#include <vector>

namespace fake {

// One waiting message, or a GetMessageA failure (-1) carrying a message.
struct Waiting {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool getFails = false;
};

struct Script {
    std::deque<int> answers;                     // MessageBoxA results in order; IDNO once used up
    LONG displayChange = DISP_CHANGE_SUCCESSFUL;  // result of a mode change with a mode
    bool registerFails = false;
    bool createFails = false;
    const char* createError = nullptr;           // the platform's text for a failed creation, or none
    int clientWidth = -1;                        // size of the first WM_SIZE; -1: from CreateWindowExA
    int clientHeight = -1;
    std::vector<DWORD> times;                    // timeGetTime readings; the last repeats
    std::vector<std::vector<Waiting>> frames;    // messages waiting after frame 1, 2, ...
    int frameLimit = 1000;                       // past this many frames Escape is sent, and logged
};

// The script for the next run; Reset() clears it and the log.
Script& TheScript();
void Reset();

// Everything that happened, platform calls and scene calls alike, in order.
std::vector<std::string>& Log();
void Note(const std::string& entry);

// Whether a context has been made current and not released or deleted since.
bool ContextCurrent();

// The window procedure the shell registered.
WNDPROC RegisteredProcedure();

// Entries of the log that start with the given prefix.
std::vector<std::string> Entries(const std::string& prefix);

// Position of the first entry that starts with prefix, or -1.
int IndexOf(const std::string& prefix);

}  // namespace fake
