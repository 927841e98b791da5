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

const ProgramInfo kProbe{"Probe", "Probe Title", 800, 600, "", ""};
const std::string kVersionLine = std::string("Probe (Velkor) ") + VELKOR_VERSION + "\n";

struct ArgumentCase {
    const char* text;
    bool prints;  // the version, instead of starting
};

void PrintTo(const ArgumentCase& c, std::ostream* out)
{
    *out << '"' << (c.text != nullptr ? c.text : "(null)") << '"';
}

class CommandLine : public testing::TestWithParam<ArgumentCase> {};

TEST_P(CommandLine, StartsOrPrintsTheVersion)
{
    const ArgumentCase& c = GetParam();
    const CommandLineAnswer answer = ReadCommandLine(kProbe, c.text);
    EXPECT_EQ(answer.start, !c.prints);
    EXPECT_EQ(answer.text, c.prints ? kVersionLine : "");
    EXPECT_EQ(answer.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLine,
                         testing::Values(
                             // No argument, and arguments that name no option: the run starts, as before.
                             ArgumentCase{nullptr, false}, ArgumentCase{"", false}, ArgumentCase{"   ", false},
                             ArgumentCase{"-version", false}, ArgumentCase{"--versions", false},
                             ArgumentCase{"--Version", false}, ArgumentCase{"version", false},
                             ArgumentCase{"-- version", false},
                             // Quotes make one argument of what they hold.
                             ArgumentCase{"\"a b --version\"", false}, ArgumentCase{"\"--version \"", false},
                             // The option, wherever it stands, however it is spaced or quoted.
                             ArgumentCase{"--version", true}, ArgumentCase{"  --version\t", true},
                             ArgumentCase{"\"--version\"", true}, ArgumentCase{"file.txt --version", true},
                             ArgumentCase{"--version --help", true}, ArgumentCase{"\"my file\" --version", true}));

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
