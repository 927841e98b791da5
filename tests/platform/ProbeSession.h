// One probe program on its own Xvfb, with the X client that drives it: the
// fixture every shell end-to-end test starts from. The probe reports each
// call the shell makes on its scene as a line on stdout.
#pragma once

#include "testkit/TempFolder.h"
#include "tests/support/ProgramSession.h"

#include <functional>
#include <string>
#include <vector>

struct ProbeKind {
    const char* path;   // the executable
    const char* name;   // the program name in its failure lines
    const char* title;  // window title and caption of the start-up question
    int width;          // client size and fullscreen mode
    int height;
};

extern const ProbeKind kDeltaProbe;
extern const ProbeKind kAbsoluteProbe;

class ProbeSession : public ProgramSession {
public:
    // Starts the X server of this screen size (with what the options add),
    // connects to it and starts the probe with the extra environment
    // entries, in a folder of its own.
    bool Start(const ProbeKind& kind, int screenWidth, int screenHeight, const std::vector<std::string>& env = {},
               const ServerOptions& options = {});
    // Waits for the start-up question and answers it (XK_Return: Yes, XK_Escape: No).
    bool AnswerQuestion(XKeySym key);
    // Waits for the program's window at its size and its first presented frames.
    bool WaitForRunning();

    std::vector<std::string> Lines() const;
    // Lines starting with the prefix, in order.
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;
    // Polls stdout until the predicate holds for its lines.
    bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& holds, int timeoutMs = kWaitMs) const;
    bool WaitForLine(const std::string& line, int timeoutMs = kWaitMs);
    // Waits until stdout has not changed for quietMs while the program still
    // runs: the input sent so far has reached the scene.
    bool WaitForQuiet(int quietMs = 300);

    const ProbeKind* kind = nullptr;

private:
    TempFolder folder_{"velkor-probe"};
};

// The sum of the two numbers on lines "<prefix> a b".
struct Sum {
    int a = 0;
    int b = 0;
    int count = 0;
};
Sum SumOf(const std::vector<std::string>& lines, const std::string& prefix);

// Index of the first line equal to text, or of the first line starting with
// prefix at or after from; -1 when there is none.
int IndexOf(const std::vector<std::string>& lines, const std::string& text);
int IndexOfPrefix(const std::vector<std::string>& lines, const std::string& prefix, int from = 0);

// The shell's own sequence of calls, whatever the way the run ended: first
// Resize with the client size before Init, all with the context current,
// frames only after Init, Shutdown then the destructor last.
void ExpectOrderlyRun(const std::vector<std::string>& lines, const ProbeKind& kind);
