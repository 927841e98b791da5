#include "tests/platform/ProbeSession.h"

#include "tests/platform/Probes.h"

#include <cstdio>

const ProbeKind kDeltaProbe{PROBE_DELTA, kDeltaProbeLine.name, kDeltaProbeLine.title, kDeltaProbeLine.width,
                            kDeltaProbeLine.height};
const ProbeKind kAbsoluteProbe{PROBE_ABSOLUTE, kAbsoluteProbeLine.name, kAbsoluteProbeLine.title,
                               kAbsoluteProbeLine.width, kAbsoluteProbeLine.height};

bool ProbeSession::Start(const ProbeKind& probe, int screenWidth, int screenHeight,
                         const std::vector<std::string>& env)
{
    kind = &probe;
    return StartServer(screenWidth, screenHeight) && Launch(probe.path, folder_.Path(), env);
}

bool ProbeSession::AnswerQuestion(XKeySym key)
{
    return Answer(kind->title, key);
}

bool ProbeSession::WaitForRunning()
{
    return WaitForWindow(kind->title, kind->width, kind->height) &&
           (run.WaitForStdoutLine("frame 3", kWaitMs) || Failed("the probe reported no third frame"));
}

std::vector<std::string> ProbeSession::Lines() const
{
    return SplitLines(run.Stdout());
}

std::vector<std::string> ProbeSession::LinesStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : Lines()) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

bool ProbeSession::WaitFor(const std::function<bool(const std::vector<std::string>&)>& holds, int timeoutMs) const
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        if (holds(Lines())) {
            return true;
        }
        if (MonotonicMs() >= deadline) {
            return false;
        }
        SleepMs(20);
    }
}

bool ProbeSession::WaitForLine(const std::string& line, int timeoutMs)
{
    return run.WaitForStdoutLine(line, timeoutMs);
}

bool ProbeSession::WaitForQuiet(int quietMs)
{
    // Output that has not changed for quietMs while frames go on means the
    // queue holds nothing more for the scene.
    std::string last = run.Stdout();
    std::int64_t since = MonotonicMs();
    const std::int64_t deadline = since + kWaitMs;
    while (MonotonicMs() < deadline) {
        SleepMs(20);
        const std::string now = run.Stdout();
        if (now != last) {
            last = now;
            since = MonotonicMs();
        } else if (MonotonicMs() - since >= quietMs) {
            return run.Running();
        }
    }
    return false;
}

Sum SumOf(const std::vector<std::string>& lines, const std::string& prefix)
{
    Sum sum;
    const std::string lead = prefix + " ";
    for (const std::string& line : lines) {
        int a = 0;
        int b = 0;
        if (line.compare(0, lead.size(), lead) == 0 && std::sscanf(line.c_str() + lead.size(), "%d %d", &a, &b) == 2) {
            sum.a += a;
            sum.b += b;
            ++sum.count;
        }
    }
    return sum;
}
