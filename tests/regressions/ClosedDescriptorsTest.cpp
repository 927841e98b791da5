// The three programs started with standard input, output or error closed,
// one at a time and all three, as a shell starts them after `2>&-`: end to
// end on a private Xvfb each. Without its own descriptors a program's first
// connection would take the number 2, and a line written to stderr would go
// into the X protocol and hang the program. A run still ends with 0, a
// start-up failure (an 8-bit screen without GLX, a data file missing) with
// 1, and a Mesa warning at start-up (a cache folder it cannot write) is
// harmless; no run hangs.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "tests/support/BrightfoldFaults.h"
#include "tests/support/ClosedDescriptors.h"
#include "testkit/Files.h"
#include "tests/support/ProgramSession.h"
#include "testkit/TempFolder.h"

#include <string>
#include <vector>

namespace {

enum class Ending {
    Escape,           // answered No, running, ended by Escape: 0
    NoGlx,            // an 8-bit screen, where Xvfb offers no GLX: 1
    MissingData,      // Brightfold without its colour texture: 1
    UnwritableCache,  // Mesa warns that it cannot make its cache, then runs: Escape, 0
};

struct ClosedCase {
    const char* name;
    const ProgramInfo* program;
    ClosedDescriptors closed;
    Ending ending;
};

void PrintTo(const ClosedCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<ClosedCase> ClosedCases()
{
    std::vector<ClosedCase> cases;
    static std::vector<std::string> names;
    names.reserve(64);
    const auto add = [&](const ProgramInfo& program, const ClosedDescriptors& closed, Ending ending,
                         const char* what) {
        names.push_back(std::string(program.name) + what + closed.name);
        cases.push_back({names.back().c_str(), &program, closed, ending});
    };
    for (const ProgramInfo& program : kPrograms) {
        for (const ClosedDescriptors& closed : EveryClosing()) {
            add(program, closed, Ending::Escape, "RunsAndEscapeEndsItWithout");
            add(program, closed, Ending::NoGlx, "WithoutGlxEndsWithOneWithout");
        }
    }
    for (const ClosedDescriptors& closed : EveryClosing()) {
        add(*FindProgram("Brightfold"), closed, Ending::MissingData, "MissingItsTextureEndsWithOneWithout");
    }
    for (const char* name : {"Stampfield", "Mirrorcopy"}) {
        add(*FindProgram(name), EveryClosing()[2], Ending::UnwritableCache, "WithAMesaWarningRunsWithout");
    }
    return cases;
}

class ClosedDescriptor : public testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedDescriptor, EndsAsItWouldWithThemOpen)
{
    const ClosedCase& c = GetParam();
    const ProgramInfo& program = *c.program;
    ProgramOnServer s;
    s.program = &program;
    ServerOptions options;
    if (c.ending == Ending::NoGlx) {
        options.args = {"-screen", "0", "1280x1024x8"};
    }
    ASSERT_TRUE(s.StartServer(ProgramOnServer::kScreenWidth, ProgramOnServer::kScreenHeight, options)) << s.Report();

    BrightfoldDataFolder data;
    std::string executable = ProgramPath(program.name);
    std::string folder = ProgramDir();
    std::vector<std::string> env;
    if (c.ending == Ending::MissingData) {
        ASSERT_TRUE(data.Fill() && data.Remove("parallax_color_texture.tga"));
        executable = data.CopyOfProgram(program.name);
        folder = data.Path();
    } else if (c.ending == Ending::UnwritableCache) {
        // A cache folder that cannot be made, whoever runs the test.
        env.push_back("XDG_CACHE_HOME=/dev/null/cache");
        env.push_back("MESA_SHADER_CACHE_DISABLE=false");
    }
    ASSERT_TRUE(s.Launch(kShell, folder, env, WithDescriptorsClosed(c.closed, {executable}))) << s.Report();
    ASSERT_TRUE(s.AnswerQuestion(XK_Escape)) << s.Report();

    if (c.ending == Ending::Escape || c.ending == Ending::UnwritableCache) {
        ASSERT_TRUE(s.WaitForRunning()) << s.Report();
        ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
        EXPECT_EQ(s.ExitCode(), 0) << "hung, or ended otherwise\n" << s.Report();
        EXPECT_TRUE(s.client.WaitForWindowGone(s.window, kWaitMs));
    } else {
        EXPECT_EQ(s.ExitCode(), 1) << "hung, or ended otherwise\n" << s.Report();
    }
    // What the program printed went where its descriptors pointed: with
    // stderr open, the one failure line.
    const std::string redirection = c.closed.redirection;
    if (redirection.find("2>&-") == std::string::npos && c.ending != Ending::Escape &&
        c.ending != Ending::UnwritableCache) {
        EXPECT_EQ(FailureLines(program.name, s.run.Stderr()).size(), 1u) << s.Report();
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ClosedDescriptor, testing::ValuesIn(ClosedCases()),
                         [](const testing::TestParamInfo<ClosedCase>& param) { return std::string(param.param.name); });

}  // namespace
