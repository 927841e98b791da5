// The three programs when their display fails under them, end to end on a
// private Xvfb each: the server killed (a logout), the program's connection
// closed by another client (xkill), its window destroyed by another client
// (xdotool windowclose), the server gone while the start-up question is up.
// Windowed and in fullscreen on a screen that offers the program's size:
// every run ends promptly with exit code 1 and one line of the program's own,
// and the screen has its own mode back wherever the server still runs.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "tests/support/ProgramSession.h"

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Fullscreen or windowed, for every program.
struct ModeCase {
    ProgramInfo program;
    bool fullscreen;
};

void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.program.name << (c.fullscreen ? " in fullscreen" : " windowed");
}

std::vector<ModeCase> EveryProgramInBothModes()
{
    std::vector<ModeCase> cases;
    for (const ProgramInfo& program : kPrograms) {
        cases.push_back({program, false});
        cases.push_back({program, true});
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<ModeCase>& param)
{
    return std::string(param.param.program.name) + (param.param.fullscreen ? "Fullscreen" : "Windowed");
}

class DisplayFailure : public ::testing::TestWithParam<ModeCase> {
protected:
    // The program running, in fullscreen on its own mode or in a window.
    void StartRunning()
    {
        const ModeCase& c = GetParam();
        ASSERT_TRUE(c.fullscreen ? s.StartWithItsMode(c.program) : s.Start(c.program)) << s.Report();
        ASSERT_TRUE(s.AnswerQuestion(c.fullscreen ? XK_Return : XK_Escape)) << s.Report();
        ASSERT_TRUE(s.WaitForRunning()) << s.Report();
        display = s.server.Display();
        if (c.fullscreen) {
            ASSERT_FALSE(s.ScreenHasItsOwnMode()) << "Yes switched to the program's mode";
        }
    }

    // The run ended by itself with 1 and printed exactly the one line.
    void ExpectEndsWithOneLine(const std::string& line)
    {
        EXPECT_EQ(s.ExitCode(), 1) << s.Report();
        const std::vector<std::string> lines = SplitLines(s.run.Stderr());
        ASSERT_EQ(lines.size(), 1u) << s.Report();
        EXPECT_EQ(lines[0], line);
    }

    std::string LostLine() const
    {
        return std::string(GetParam().program.name) + ": lost the connection to the X display " + display;
    }

    ProgramOnServer s;
    std::string display;
};

// ------------------------------------------------------- the server killed

using ServerKilled = DisplayFailure;

TEST_P(ServerKilled, EndsWithOneAndNamesTheDisplay)
{
    ASSERT_NO_FATAL_FAILURE(StartRunning());
    s.server.Kill();
    ExpectEndsWithOneLine(LostLine());
}

INSTANTIATE_TEST_SUITE_P(Programs, ServerKilled, ::testing::ValuesIn(EveryProgramInBothModes()), CaseName);

// ------------------------------------- the connection closed by another client

using ConnectionKilled = DisplayFailure;

// The server goes on, so a switched mode is given back before the end.
TEST_P(ConnectionKilled, EndsWithOneAndGivesTheModeBack)
{
    ASSERT_NO_FATAL_FAILURE(StartRunning());
    ASSERT_TRUE(s.client.KillClientOf(s.window));
    ExpectEndsWithOneLine(LostLine());
    EXPECT_TRUE(s.ScreenHasItsOwnMode()) << "the display mode is restored";
}

INSTANTIATE_TEST_SUITE_P(Programs, ConnectionKilled, ::testing::ValuesIn(EveryProgramInBothModes()), CaseName);

// ------------------------------------------ the window destroyed by another

using WindowDestroyed = DisplayFailure;

// The connection lives on and the requests on the window fail: the run ends
// through its end sequence, naming the request the server refused.
TEST_P(WindowDestroyed, EndsWithOneNamingTheRefusedRequest)
{
    ASSERT_NO_FATAL_FAILURE(StartRunning());
    ASSERT_TRUE(s.client.DestroyWindow(s.window));
    EXPECT_EQ(s.ExitCode(), 1) << s.Report();
    const std::vector<std::string> lines = SplitLines(s.run.Stderr());
    ASSERT_EQ(lines.size(), 1u) << s.Report();
    const std::string lead = std::string(GetParam().program.name) + ": the X server refused ";
    EXPECT_EQ(lines[0].compare(0, lead.size(), lead), 0) << lines[0];
    EXPECT_TRUE(s.ScreenHasItsOwnMode()) << "the display mode is restored";
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowDestroyed, ::testing::ValuesIn(EveryProgramInBothModes()), CaseName);

// ---------------------------------------------- gone during the question

class QuestionUp : public ::testing::TestWithParam<ProgramInfo> {};

TEST_P(QuestionUp, ServerKilledEndsWithOneAndNamesTheDisplay)
{
    const ProgramInfo& program = GetParam();
    ProgramOnServer s;
    ASSERT_TRUE(s.Start(program)) << s.Report();
    ASSERT_NE(s.client.WaitForMessageBox(program.title, kWaitMs), 0u) << s.Report();
    const std::string display = s.server.Display();
    s.server.Kill();
    EXPECT_EQ(s.ExitCode(), 1) << s.Report();
    const std::vector<std::string> lines = SplitLines(s.run.Stderr());
    ASSERT_EQ(lines.size(), 1u) << s.Report();
    EXPECT_EQ(lines[0], std::string(program.name) + ": lost the connection to the X display " + display);
}

INSTANTIATE_TEST_SUITE_P(Programs, QuestionUp, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<ProgramInfo>& param) { return std::string(param.param.name); });

}  // namespace
