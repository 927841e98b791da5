// The command line's answer: which argument texts start the program and
// which print an answer instead, and the shell ending before anything of the
// program starts when told to.
#include "shell/CommandLine.h"
#include "shell/Demo.h"
#include "shell/Shell.h"
#include "tests/shell/FakePlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr MouseInfo kProbeMouse[] = {{"left-button drag", "paints"}};
constexpr KeyInfo kProbeKeys[] = {
    {'1', "1", "One way", "draws it one way", "way"}, {'2', "2", "Another way", "draws it another", "way"},
    kHideKey, kHelpKey, kQuitKey};
const ProgramInfo kProbe{"Probe", "Probe Title", 800, 600, "", "a probe of the command line",
                         InputTable{TableRows(kProbeMouse), TableRows(kProbeKeys)}};
const std::string kVersionLine = std::string("Probe (Velkor) ") + VELKOR_VERSION + "\n";

enum class Prints { Nothing, Version, Help };

struct ArgumentCase {
    const char* text;
    Prints prints;  // instead of starting
};

void PrintTo(const ArgumentCase& c, std::ostream* out)
{
    *out << '"' << (c.text != nullptr ? c.text : "(null)") << '"';
}

class CommandLine : public testing::TestWithParam<ArgumentCase> {};

TEST_P(CommandLine, StartsOrPrintsTheVersionOrTheHelp)
{
    const ArgumentCase& c = GetParam();
    const CommandLineAnswer answer = ReadCommandLine(kProbe, c.text);
    EXPECT_EQ(answer.start, c.prints == Prints::Nothing);
    EXPECT_EQ(answer.text, c.prints == Prints::Version ? kVersionLine
                           : c.prints == Prints::Help  ? HelpText(kProbe)
                                                       : "");
    EXPECT_EQ(answer.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLine,
                         testing::Values(
                             // No argument, and arguments that name no option: the run starts, as before.
                             ArgumentCase{nullptr, Prints::Nothing}, ArgumentCase{"", Prints::Nothing},
                             ArgumentCase{"   ", Prints::Nothing}, ArgumentCase{"-version", Prints::Nothing},
                             ArgumentCase{"--versions", Prints::Nothing}, ArgumentCase{"--Version", Prints::Nothing},
                             ArgumentCase{"version", Prints::Nothing}, ArgumentCase{"-- version", Prints::Nothing},
                             ArgumentCase{"-help", Prints::Nothing}, ArgumentCase{"--HELP", Prints::Nothing},
                             ArgumentCase{"-H", Prints::Nothing}, ArgumentCase{"-hv", Prints::Nothing},
                             // /? is Windows' own: elsewhere it may name a file.
                             ArgumentCase{"/?", Prints::Nothing}, ArgumentCase{"/h", Prints::Nothing},
                             // Quotes make one argument of what they hold.
                             ArgumentCase{"\"a b --version\"", Prints::Nothing},
                             ArgumentCase{"\"--version \"", Prints::Nothing}, ArgumentCase{"\"-h x\"", Prints::Nothing},
                             // The option, wherever it stands, however it is spaced or quoted; the first decides.
                             ArgumentCase{"--version", Prints::Version}, ArgumentCase{"  --version\t", Prints::Version},
                             ArgumentCase{"\"--version\"", Prints::Version},
                             ArgumentCase{"file.txt --version", Prints::Version},
                             ArgumentCase{"--version --help", Prints::Version},
                             ArgumentCase{"\"my file\" --version", Prints::Version},
                             ArgumentCase{"--help", Prints::Help}, ArgumentCase{"-h", Prints::Help},
                             ArgumentCase{"\"-h\"", Prints::Help}, ArgumentCase{"picture.png -h", Prints::Help},
                             ArgumentCase{"--help --version", Prints::Help}));

// The help names the program, its options and every mouse input and key
// of its table, each key with its label, its name and what it does; a key
// with a second one names both.
TEST(CommandLineHelp, ListsTheOptionsTheMouseAndEveryKey)
{
    const std::string text = HelpText(kProbe);
    EXPECT_EQ(text.rfind(std::string("Probe (Velkor) ") + VELKOR_VERSION + ", a probe of the command line\n", 0), 0u)
        << text;
    for (const char* expected :
         {"Usage: Probe [--help | --version]\n", "  --help, -h  prints this", "  --version   prints",
          "opens its window, 800 x 600.\n", "\nMouse:\n  left-button drag  paints\n",
          "\n  1        One way      draws it one way\n", "\n  2        Another way  draws it another\n",
          "\n  H        hide         hides the overlay", "\n  F1 or ?  help         lists every key",
          "\n  Escape   quit         ends the program"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in:\n" << text;
    }
    EXPECT_EQ(text.back(), '\n');
    // A program without keys says so by saying nothing of them.
    const ProgramInfo bare{"Bare", "Bare", 640, 480, "", "keys nowhere"};
    EXPECT_EQ(HelpText(bare).find("Keys"), std::string::npos);
    EXPECT_EQ(HelpText(bare).find("Mouse"), std::string::npos);
}

class ProbeDemo : public Demo {
public:
    ProbeDemo() { fake::Note("scene.construct"); }
    bool Init() { return true; }
    bool Shutdown() { return true; }
    void Resize(int, int) {}
    void Advance(double) {}
    void Render() {}
    void Paint(int, int) {}
};
using ProbeShell = Shell<ProbeDemo, AbsoluteRouting<ProbeDemo, &ProbeDemo::Paint>>;

// --version prints the line and ends with 0 before the scene, the window
// class or the question exist: nothing of the platform is called.
TEST(CommandLineShell, VersionPrintsAndEndsBeforeAnythingStarts)
{
    fake::Reset();
    testing::internal::CaptureStdout();
    const int code = ProbeShell::WinMain(nullptr, "--version", kProbe);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kVersionLine);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fake::Log().empty()) << fake::Log().front();
    EXPECT_EQ(CurrentDemo<ProbeDemo>, nullptr);
}

// --help and -h print the help and end the same way, starting nothing.
TEST(CommandLineShell, HelpPrintsAndEndsBeforeAnythingStarts)
{
    for (const char* option : {"--help", "-h"}) {
        fake::Reset();
        testing::internal::CaptureStdout();
        const int code = ProbeShell::WinMain(nullptr, option, kProbe);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), HelpText(kProbe)) << option;
        EXPECT_EQ(code, 0) << option;
        EXPECT_TRUE(fake::Log().empty()) << option << ": " << fake::Log().front();
        EXPECT_EQ(CurrentDemo<ProbeDemo>, nullptr);
    }
}

// Other arguments are ignored, as they always were: the run starts.
TEST(CommandLineShell, OtherArgumentsStartTheProgram)
{
    fake::Reset();
    ResetShellState();
    fake::TheScript().frames = {{fake::Waiting{WM_KEYDOWN, VK_ESCAPE, 0}}};
    testing::internal::CaptureStdout();
    EXPECT_EQ(ProbeShell::WinMain(nullptr, "picture.png --verbose", kProbe), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(fake::IndexOf("scene.construct"), 0);
    EXPECT_GE(fake::IndexOf("RegisterClassExA"), 0);
    EXPECT_GE(fake::IndexOf("MessageBoxA"), 0);
}

}  // namespace
