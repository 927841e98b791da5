// Several fullscreen runs on one X server, end to end: every order of
// closing two and three runs gives the screen back the mode it had before
// the first of them switched, as ending a fullscreen change does on Windows.
// While runs remain, the screen shows the latest one's mode. A run killed
// (SIGKILL) or crashed on the way changes nothing of that; a mode left by a
// killed run is given back by the next run that ends, and a mode another
// client sets once no run is switched is kept as the desktop's. The screen
// offers 1280 x 1024 (its own), 1024 x 768 and 800 x 600.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "testkit/Files.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/ScreenModes.h"

#include <algorithm>
#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kOwnWidth = ProgramOnServer::kScreenWidth;
constexpr int kOwnHeight = ProgramOnServer::kScreenHeight;

// What happens to one run, in the order of the case's steps.
enum class Step {
    Start,     // the next program of the case starts, is answered Yes and runs in fullscreen
    Close,     // the run of that index ends by Escape, with 0
    Kill,      // the run of that index is killed with SIGKILL
    Crash,     // the run of that index gets SIGSEGV and ends by it
    SetMode,   // another client sets the screen to 800 x 600
};

struct Action {
    Step step;
    int run = -1;  // for Close, Kill and Crash
};

struct RunsCase {
    const char* name;
    std::vector<const char*> programs;  // in the order they start
    std::vector<Action> actions;
    int endWidth = kOwnWidth;  // the screen once every run has ended
    int endHeight = kOwnHeight;
};

void PrintTo(const RunsCase& c, std::ostream* out)
{
    *out << c.name;
}

Action Start() { return {Step::Start}; }
Action Close(int run) { return {Step::Close, run}; }
Action Kill(int run) { return {Step::Kill, run}; }
Action Crash(int run) { return {Step::Crash, run}; }
Action SetMode() { return {Step::SetMode}; }

const RunsCase kCases[] = {
    {"TwoClosedInTheOrderStarted", {"Brightfold", "Mirrorcopy"}, {Start(), Start(), Close(0), Close(1)}},
    {"TwoClosedLastFirst", {"Brightfold", "Mirrorcopy"}, {Start(), Start(), Close(1), Close(0)}},
    {"TwoSmallerFirstClosedInOrder", {"Mirrorcopy", "Stampfield"}, {Start(), Start(), Close(0), Close(1)}},
    {"TwoSmallerFirstClosedLastFirst", {"Mirrorcopy", "Stampfield"}, {Start(), Start(), Close(1), Close(0)}},
    {"ThreeClosed012", {"Brightfold", "Mirrorcopy", "Stampfield"}, {Start(), Start(), Start(), Close(0), Close(1), Close(2)}},
    {"ThreeClosed021", {"Brightfold", "Mirrorcopy", "Stampfield"}, {Start(), Start(), Start(), Close(0), Close(2), Close(1)}},
    {"ThreeClosed102", {"Brightfold", "Mirrorcopy", "Stampfield"}, {Start(), Start(), Start(), Close(1), Close(0), Close(2)}},
    {"ThreeClosed120", {"Brightfold", "Mirrorcopy", "Stampfield"}, {Start(), Start(), Start(), Close(1), Close(2), Close(0)}},
    {"ThreeClosed201", {"Brightfold", "Mirrorcopy", "Stampfield"}, {Start(), Start(), Start(), Close(2), Close(0), Close(1)}},
    {"ThreeClosed210", {"Brightfold", "Mirrorcopy", "Stampfield"}, {Start(), Start(), Start(), Close(2), Close(1), Close(0)}},
    // The first run killed: its part of the agreement goes with its connection.
    {"FirstKilledThenSecondClosed", {"Brightfold", "Mirrorcopy"}, {Start(), Start(), Kill(0), Close(1)}},
    {"SecondKilledThenFirstClosed", {"Brightfold", "Mirrorcopy"}, {Start(), Start(), Kill(1), Close(0)}},
    // A crash gives back what an end would, through its prepared requests.
    {"SecondCrashedThenFirstClosed", {"Brightfold", "Mirrorcopy"}, {Start(), Start(), Crash(1), Close(0)}},
    {"FirstCrashedThenSecondClosed", {"Brightfold", "Mirrorcopy"}, {Start(), Start(), Crash(0), Close(1)}},
    // A killed run's mode stays until the next run ends, which gives the
    // desktop's back; a mode set by another client after the kill is kept.
    {"KilledRunsModeGivenBackByTheNext", {"Mirrorcopy", "Stampfield"}, {Start(), Kill(0), Start(), Close(1)}},
    {"ModeSetAfterAKilledRunIsKept", {"Stampfield", "Brightfold"}, {Start(), Kill(0), SetMode(), Start(), Close(1)},
     800, 600},
    // A mode another client sets while runs are switched is temporary.
    {"ModeSetDuringTheRunsIsUndone", {"Brightfold", "Mirrorcopy"}, {Start(), Start(), SetMode(), Close(0), Close(1)}},
};

class FullscreenRuns : public testing::TestWithParam<RunsCase> {
protected:
    void SetUp() override
    {
        NoCoreFiles();
        ASSERT_TRUE(server.Start(kOwnWidth, kOwnHeight)) << server.Log();
        ASSERT_TRUE(client.Open(server.Display()));
        ASSERT_TRUE(client.AddScreenMode(1024, 768));
        ASSERT_TRUE(client.AddScreenMode(800, 600));
    }

    ::testing::AssertionResult ScreenIs(int width, int height)
    {
        int w = 0;
        int h = 0;
        // Settles within the time a run takes to end; a poll for the other
        // client's own change.
        const std::int64_t deadline = MonotonicMs() + 5000;
        do {
            if (client.ScreenSize(&w, &h) && w == width && h == height) {
                return ::testing::AssertionSuccess();
            }
            SleepMs(50);
        } while (MonotonicMs() < deadline);
        return ::testing::AssertionFailure() << "the screen is " << w << " x " << h << ", not " << width << " x "
                                             << height;
    }

    // The mode the screen must show with these runs still up: the latest
    // one's, or the desktop's.
    void ExpectModeOfTheLatest()
    {
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            if (*run != nullptr) {
                EXPECT_TRUE(ScreenIs((*run)->program->width, (*run)->program->height));
                return;
            }
        }
    }

    XServer server;
    XClient client;
    std::vector<std::unique_ptr<ProgramOnServer>> runs;
};

TEST_P(FullscreenRuns, GiveTheDesktopItsModeBack)
{
    const RunsCase& c = GetParam();
    std::size_t next = 0;
    for (const Action& action : c.actions) {
        if (action.step == Step::Start) {
            auto run = std::make_unique<ProgramOnServer>();
            run->program = FindProgram(c.programs[next++]);
            ASSERT_TRUE(run->UseDisplay(server.Display()) &&
                        run->Launch(ProgramPath(run->program->name), ProgramDir(), {WithoutSanitizerCrashHandlers()}) &&
                        run->AnswerQuestion(XK_Return) && run->WaitForRunning())
                << run->Report();
            EXPECT_TRUE(ScreenIs(run->program->width, run->program->height)) << run->program->name << " switched";
            runs.push_back(std::move(run));
            continue;
        }
        if (action.step == Step::SetMode) {
            ASSERT_TRUE(SetScreenMode(client, 800, 600));
            ASSERT_TRUE(ScreenIs(800, 600));
            continue;
        }
        ProgramOnServer& run = *runs.at(action.run);
        const std::string name = run.program->name;
        if (action.step == Step::Close) {
            ASSERT_TRUE(run.TapKeyInWindow(XK_Escape));
            EXPECT_EQ(run.ExitCode(), 0) << run.Report();
        } else if (action.step == Step::Kill) {
            kill(run.run.Pid(), SIGKILL);
            EXPECT_EQ(run.ExitCode(), 128 + SIGKILL) << run.Report();
        } else {
            kill(run.run.Pid(), SIGSEGV);
            EXPECT_EQ(run.ExitCode(), 128 + SIGSEGV) << run.Report();
        }
        const bool killed = action.step == Step::Kill;
        runs[static_cast<std::size_t>(action.run)].reset();
        if (!killed && std::any_of(runs.begin(), runs.end(), [](const auto& r) { return r != nullptr; })) {
            SCOPED_TRACE("after " + name + " ended");
            ExpectModeOfTheLatest();
        }
    }
    EXPECT_TRUE(ScreenIs(c.endWidth, c.endHeight)) << "once every run has ended";
}

INSTANTIATE_TEST_SUITE_P(Runs, FullscreenRuns, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RunsCase>& param) { return std::string(param.param.name); });

}  // namespace
