/*
 * Runs a probe program on its own X server and treats its stdout as the record of what the shell
 * did. Start comes first, because AnswerQuestion and WaitForRunning read the title and size
 * through the pointer it sets. The waits poll the growing output up to a deadline, while the free
 * functions search, sum or check a list of lines already taken from it.
 */
#include "tests/platform/ProbeSession.h"

#include "tests/platform/Probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

const ProbeKind kDeltaProbe{PROBE_DELTA, kDeltaProbeLine.name, kDeltaProbeLine.title, kDeltaProbeLine.width,
                            kDeltaProbeLine.height};
const ProbeKind kAbsoluteProbe{PROBE_ABSOLUTE, kAbsoluteProbeLine.name, kAbsoluteProbeLine.title,
                               kAbsoluteProbeLine.width, kAbsoluteProbeLine.height};

bool ProbeSession::Start(const ProbeKind& probe, int screenWidth, int screenHeight,
                         const std::vector<std::string>& env, const ServerOptions& options)
{
    // Only the address is kept, so the ProbeKind must outlive the session; the two constants above
    // do.
    kind = &probe;
    return StartServer(screenWidth, screenHeight, options) && Launch(probe.path, folder_.Path(), env);
}

bool ProbeSession::AnswerQuestion(XKeySym key)
{
    return Answer(kind->title, key);
}

bool ProbeSession::WaitForRunning()
{
    // The scene reports its first three frames unprompted and later ones only after a resize or an
    // input hook, so waiting here for a higher number could time out on a healthy probe.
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
        // The predicate is tried before the clock is read, so a timeout of 0 still checks the
        // lines once.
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
            // Each change restarts the quiet period but not the overall deadline, so output that
            // keeps changing ends in false after kWaitMs.
            since = MonotonicMs();
        } else if (MonotonicMs() - since >= quietMs) {
            // A program that has exited is quiet too, so silence counts only while it still runs.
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
        // Lines without two numbers are skipped. With prefix "left", two lines "left 10 -4" give a
        // = 20, b = -8 and count = 2.
        if (line.compare(0, lead.size(), lead) == 0 && std::sscanf(line.c_str() + lead.size(), "%d %d", &a, &b) == 2) {
            sum.a += a;
            sum.b += b;
            ++sum.count;
        }
    }
    return sum;
}

int IndexOf(const std::vector<std::string>& lines, const std::string& text)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int IndexOfPrefix(const std::vector<std::string>& lines, const std::string& prefix, int from)
{
    // A negative start is raised to 0 before the cast, which would otherwise turn -1 into a huge
    // index and skip every line.
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < lines.size(); ++i) {
        if (lines[i].compare(0, prefix.size(), prefix) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ExpectOrderlyRun(const std::vector<std::string>& lines, const ProbeKind& kind)
{
    const std::string size = std::to_string(kind.width) + " " + std::to_string(kind.height);
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "construct current=0");
    const int resize = IndexOf(lines, "resize " + size + " current=1");
    const int init = IndexOf(lines, "init current=1 width=" + std::to_string(kind.width) +
                                        " height=" + std::to_string(kind.height));
    const int frame = IndexOf(lines, "frame 1");
    ASSERT_GE(resize, 0);
    ASSERT_GE(init, 0);
    ASSERT_GE(frame, 0);
    EXPECT_LT(resize, init);
    EXPECT_LT(init, frame);
    EXPECT_EQ(IndexOf(lines, "render before init"), -1);
    EXPECT_EQ(IndexOfPrefix(lines, "resize"), resize) << "the first Resize has the client size";
    // Keeps size() - 2 below from wrapping around.
    ASSERT_GE(lines.size(), 2u);
    // 25 is the length of the literal; the frame count after it differs from run to run and is not
    // compared.
    EXPECT_EQ(lines[lines.size() - 2].compare(0, 25, "shutdown current=1 frames"), 0) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "destroy current=1");
    // Only the constructor runs before the context exists.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find("current=0"), std::string::npos) << "a call without a current context: " << lines[i];
    }
}
