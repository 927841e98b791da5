// --help and -h on the real programs: the help on standard output, exit
// code 0, nothing on stderr, and nothing started: the display they are
// given has no server behind it, so a program that went on to its question
// or its window would fail with code 1 and a line saying so.
#include "demos/Programs.h"
#include "shell/CommandLine.h"
#include "testkit/Files.h"
#include "testkit/TempFolder.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ProgramHelp : public testing::TestWithParam<ProgramInfo> {};

TEST_P(ProgramHelp, PrintsTheKeysAndEndsWithZeroStartingNothing)
{
    const ProgramInfo& program = GetParam();
    TempFolder folder("velkor-help");
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        ProgramRun run;
        ASSERT_TRUE(run.Start(ProgramPath(program.name), folder.Path(), ":97", {}, {option}));
        int code = -1;
        ASSERT_TRUE(run.WaitForExit(10000, &code)) << "still running";
        EXPECT_EQ(code, 0) << run.Stderr();
        EXPECT_EQ(run.Stderr(), "");
        const std::string text = run.Stdout();
        EXPECT_EQ(text, HelpText(program));
        // Every key of the table, by its label and name, and every mouse input.
        for (const KeyInfo& key : program.input.keys) {
            EXPECT_NE(text.find(std::string("  ") + key.label), std::string::npos) << key.label;
            EXPECT_NE(text.find(std::string(key.name) + " "), std::string::npos) << key.name;
        }
        for (const MouseInfo& mouse : program.input.mouse) {
            EXPECT_NE(text.find(std::string("  ") + mouse.input + "  "), std::string::npos) << mouse.input;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramHelp, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramInfo>& param) { return std::string(param.param.name); });

}  // namespace
