// The soak run behind tools/soak: starts one program on a private Xvfb,
// answers the start-up question No, and drives it with scripted real input
// for a given time: drags with either or both buttons, clicks, presses
// released outside the window, and resizes of the window down to 1 x 1 and
// back. Then it presses Escape. It passes when the program ends with code 0
// and its resident memory at the end exceeds what it held after its first
// second by at most 1 MiB.
//   soak_driver PROGRAM_DIR PROGRAM SECONDS [SEED [ACTIONS [PICTURE.ppm]]]
// ACTIONS narrows the script for finding what memory growth comes from:
// "all" (the default), "input" (no resizes) or "resize" (resizes only).
// PICTURE.ppm receives what the window shows at the end, before Escape.
#include "demos/Programs.h"
#include "tests/support/ProgramSession.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr long kAllowedGrowthKiB = 1024;

// VmRSS of the process in KiB, or -1.
long ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// The resident set split as the kernel reports it: anonymous memory (the
// heap), mapped files and shared memory (X shared-memory images).
std::string ResidentParts(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    std::string parts;
    while (std::getline(status, line)) {
        for (const char* key : {"RssAnon:", "RssFile:", "RssShmem:"}) {
            if (line.rfind(key, 0) == 0) {
                parts += std::string(parts.empty() ? "" : ", ") + key + " " +
                         std::to_string(std::strtol(line.c_str() + std::strlen(key), nullptr, 10)) + " KiB";
            }
        }
    }
    return parts;
}

// A small deterministic generator, so a failing run can be repeated.
class Script {
public:
    explicit Script(std::uint32_t seed) : state_(seed != 0 ? seed : 1) {}
    std::uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state_;
};

struct Counts {
    int drags = 0;
    int bothButtonDrags = 0;
    int clicks = 0;
    int releasesOutside = 0;
    int resizes = 0;
};

class Soak {
public:
    Soak(XClient& x, XWindow window, const WindowGeometry& full, std::uint32_t seed, bool paintsPanel,
         const std::string& actions)
        : x_(x), window_(window), full_(full), script_(seed), paintsPanel_(paintsPanel), actions_(actions)
    {
    }

    void OneAction(Counts& counts)
    {
        int action = script_.Pick(7);
        if (actions_ == "input" && action == 5) {
            action = 6;
        } else if (actions_ == "resize") {
            action = 5;
        }
        switch (action) {
        case 0:
        case 1: {
            const MouseButton button = script_.Pick(2) == 0 ? MouseButton::Left : MouseButton::Right;
            int x1, y1, x2, y2;
            Point(&x1, &y1);
            Point(&x2, &y2);
            x_.Drag(window_, button, x1, y1, x2, y2, 4 + script_.Pick(8));
            ++counts.drags;
            break;
        }
        case 2: {
            int x1, y1, x2, y2;
            Point(&x1, &y1);
            Point(&x2, &y2);
            x_.MovePointerTo(window_, x1, y1);
            x_.ButtonDown(MouseButton::Left);
            x_.ButtonDown(MouseButton::Right);
            x_.MoveInSteps(window_, x1, y1, x2, y2, 6);
            x_.ButtonUp(MouseButton::Right);
            x_.ButtonUp(MouseButton::Left);
            ++counts.bothButtonDrags;
            break;
        }
        case 3: {
            int px, py;
            Point(&px, &py);
            const MouseButton button = script_.Pick(2) == 0 ? MouseButton::Left : MouseButton::Right;
            x_.MovePointerTo(window_, px, py);
            x_.ButtonDown(button);
            x_.ButtonUp(button);
            ++counts.clicks;
            break;
        }
        case 4: {
            // Press inside, leave the window, release outside, come back:
            // the drag goes on until a release inside the client area.
            int px, py;
            Point(&px, &py);
            const MouseButton button = script_.Pick(2) == 0 ? MouseButton::Left : MouseButton::Right;
            x_.MovePointerTo(window_, px, py);
            x_.ButtonDown(button);
            const int outsideX = full_.x + full_.width + 40 < kScreenWidth ? full_.width + 40 : px;
            const int outsideY = full_.x + full_.width + 40 < kScreenWidth ? py : full_.height + 40;
            x_.MoveInSteps(window_, px, py, outsideX, outsideY, 5);
            x_.ButtonUp(button);
            x_.MoveInSteps(window_, outsideX, outsideY, px, py, 5);
            x_.ButtonDown(button);
            x_.ButtonUp(button);
            ++counts.releasesOutside;
            break;
        }
        case 5: {
            const int width = script_.Pick(2) == 0 ? 1 : 1 + script_.Pick(300);
            const int height = script_.Pick(2) == 0 ? 1 : 1 + script_.Pick(300);
            Resize(width, height);
            SleepMs(150 + script_.Pick(200));
            if (script_.Pick(2) == 0) {
                Resize(1, 1);
                SleepMs(100);
            }
            Resize(full_.width, full_.height);
            SleepMs(150);
            ++counts.resizes;
            break;
        }
        default:
            SleepMs(50 + script_.Pick(100));
            break;
        }
    }

    void Resize(int width, int height)
    {
        x_.ResizeWindow(window_, width, height);
    }

private:
    // A point in the client area; for Stampfield most land on its panel.
    void Point(int* px, int* py)
    {
        if (paintsPanel_ && script_.Pick(4) != 0) {
            *px = script_.Pick(160);
            *py = full_.height - 1 - script_.Pick(160);
            return;
        }
        *px = script_.Pick(full_.width);
        *py = script_.Pick(full_.height);
    }

    XClient& x_;
    XWindow window_;
    WindowGeometry full_;
    Script script_;
    bool paintsPanel_;
    std::string actions_;
};

int Fail(ProgramRun& run, const char* what)
{
    std::fprintf(stderr, "soak: %s\n", what);
    const std::string err = run.Stderr();
    if (!err.empty()) {
        std::fprintf(stderr, "soak: the program's stderr:\n%s", err.c_str());
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: soak_driver PROGRAM_DIR PROGRAM SECONDS [SEED]\n");
        return 2;
    }
    char resolved[4096];
    if (realpath(argv[1], resolved) == nullptr) {
        std::fprintf(stderr, "soak: no folder %s\n", argv[1]);
        return 2;
    }
    const std::string programDir = resolved;
    const ProgramInfo* program = FindProgram(argv[2]);
    if (program == nullptr) {
        std::fprintf(stderr, "soak: no program named %s\n", argv[2]);
        return 2;
    }
    const int seconds = std::atoi(argv[3]);
    const std::uint32_t seed = argc > 4 ? static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10)) : 20261220u;
    const std::string actions = argc > 5 ? argv[5] : "all";
    if (actions != "all" && actions != "input" && actions != "resize") {
        std::fprintf(stderr, "soak: ACTIONS is all, input or resize\n");
        return 2;
    }

    ProgramSession session;
    if (!session.StartServer(kScreenWidth, kScreenHeight) ||
        !session.Launch(programDir + "/" + program->name, programDir) || !session.Answer(program->title, XK_Escape) ||
        !session.WaitForWindow(program->title, program->width, program->height)) {
        std::fprintf(stderr, "soak: %s\n", session.Report().c_str());
        return 1;
    }
    ProgramRun& run = session.run;
    XClient& x = session.client;
    const XWindow window = session.window;
    WindowGeometry full;
    if (!x.Geometry(window, &full)) {
        return Fail(run, "the program's window vanished");
    }

    SleepMs(1000);
    const long firstSecond = ResidentKiB(run.Pid());
    const std::string firstParts = ResidentParts(run.Pid());
    long peak = firstSecond;
    Counts counts;
    Soak soak(x, window, full, seed, std::strcmp(program->name, "Stampfield") == 0, actions);
    const std::int64_t deadline = MonotonicMs() + static_cast<std::int64_t>(seconds) * 1000;
    const std::int64_t started = MonotonicMs();
    std::int64_t nextSample = started + 10000;
    std::string series;
    int actionCount = 0;
    while (MonotonicMs() < deadline) {
        soak.OneAction(counts);
        ++actionCount;
        if (MonotonicMs() >= nextSample) {
            series += " " + std::to_string(ResidentKiB(run.Pid()));
            nextSample += 10000;
        }
        if (!run.Running()) {
            return Fail(run, "the program ended during the soak");
        }
        const long now = ResidentKiB(run.Pid());
        if (now > peak) {
            peak = now;
        }
    }

    // Full size again, every button up, a moment to settle, then the reading.
    soak.Resize(full.width, full.height);
    x.ButtonUp(MouseButton::Left);
    x.ButtonUp(MouseButton::Right);
    SleepMs(1000);
    const long atEnd = ResidentKiB(run.Pid());
    const std::string endParts = ResidentParts(run.Pid());

    if (argc > 6) {
        RgbImage picture;
        if (!x.CaptureWindow(window, &picture) || !picture.SavePpm(argv[6])) {
            std::fprintf(stderr, "soak: cannot save the picture %s\n", argv[6]);
        }
    }

    x.Focus(window);
    x.TapKey(XK_Escape);
    int code = -1;
    if (!run.WaitForExit(20000, &code)) {
        return Fail(run, "the program did not end after Escape");
    }

    const long growth = atEnd - firstSecond;
    std::printf("soak: %s ran %d s with %d actions (%d drags, %d two-button drags, %d clicks, "
                "%d releases outside, %d resizes); seed %u, actions %s\n",
                program->name, seconds, actionCount, counts.drags, counts.bothButtonDrags, counts.clicks,
                counts.releasesOutside, counts.resizes, seed, actions.c_str());
    std::printf("soak: %s resident memory: %ld KiB after 1 s, %ld KiB at the end (%+ld KiB), peak %ld KiB; "
                "exit code %d\n",
                program->name, firstSecond, atEnd, growth, peak, code);
    std::printf("soak: %s resident memory every 10 s (KiB):%s\n", program->name, series.c_str());
    std::printf("soak: %s after 1 s: %s; at the end: %s\n", program->name, firstParts.c_str(), endParts.c_str());
    bool passed = true;
    if (code != 0) {
        std::printf("soak: FAILED: exit code %d, not 0\n", code);
        passed = false;
    }
    if (firstSecond < 0 || atEnd < 0 || growth > kAllowedGrowthKiB) {
        std::printf("soak: FAILED: resident memory grew by more than %ld KiB\n", kAllowedGrowthKiB);
        passed = false;
    }
    if (!run.Stderr().empty()) {
        std::printf("soak: the program's stderr:\n%s", run.Stderr().c_str());
    }
    std::printf("soak: %s %s\n", program->name, passed ? "passed" : "FAILED");
    return passed ? 0 : 1;
}
