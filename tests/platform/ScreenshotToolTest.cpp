// tools/screenshot on the delta probe: the picture shows the scene, and bad
// use ends with a message and exit code 1.
#include "testkit/Files.h"
#include "testkit/TempFolder.h"
#include "tests/support/XSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Tool()
{
    return SourcePath("tools/screenshot");
}

// The build gives PROBE_DELTA as the path of the probe executable. Cutting at the last slash turns
// a path like "/b/tests/ProbeDelta" into "/b/tests", the folder form that --bin takes. With no
// slash, rfind gives npos and the whole string comes back.
std::string ProbeDir()
{
    const std::string probe = PROBE_DELTA;
    return probe.substr(0, probe.rfind('/'));
}

struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

// If the tool does not start, or is still running after 120 seconds, this returns before the
// output is copied, so out and err stay empty. After a failed start the code also stays -1, which
// matches neither the 0 nor the 1 that the tests expect.
ToolRun RunTool(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
{
    ToolRun result;
    ProgramRun run;
    if (!run.Start(Tool(), "/tmp", "", env, args) || !run.WaitForExit(120000, &result.code)) {
        return result;
    }
    result.out = run.Stdout();
    result.err = run.Stderr();
    return result;
}

// One pixel of a PNG as ImageMagick reads it, "srgb(r,g,b)".
std::string PngPixel(const std::string& png, int x, int y)
{
    ProgramRun run;
    // For x = 799 and y = 599 this builds "%[pixel:p{799,599}]".
    const std::string format = "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}]";
    int code = -1;
    // A failed start, a timeout or a non-zero exit all give an empty string, which can never equal
    // an expected colour, so the caller's comparison reports the failure.
    if (!run.Start("/usr/bin/convert", "/tmp", "", {}, {png, "-format", format, "info:"}) ||
        !run.WaitForExit(30000, &code) || code != 0) {
        return "";
    }
    return run.Stdout();
}

std::string PngSize(const std::string& png)
{
    ProgramRun run;
    int code = -1;
    if (!run.Start("/usr/bin/identify", "/tmp", "", {}, {"-format", "%wx%h", png}) ||
        !run.WaitForExit(30000, &code) || code != 0) {
        return "";
    }
    return run.Stdout();
}

TEST(ScreenshotTool, PicturesTheClientAreaAfterTheActionsAndEndsCleanly)
{
    const TempFolder folder("velkor-screenshot");
    const std::string png = folder.File("shot.png");
    const ToolRun run = RunTool({"--bin", ProbeDir(), "ProbeDelta", png, "drag", "left", "100", "100", "200", "150",
                                 "wait", "100", "drag", "right", "300", "300", "250", "250", "down", "left", "move",
                                 "20", "30", "up", "left", "key", "space"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, png + "\n");
    EXPECT_EQ(PngSize(png), "800x600");
    // The two extreme corners of an 800 by 600 picture and its middle: a capture that is shifted
    // or includes a border would show at a corner. The first element spells out the pair type
    // because the bare braces after it cannot be deduced.
    for (const auto& point : {std::pair<int, int>{0, 0}, {799, 599}, {400, 300}}) {
        // The drags and the key cannot change this colour, as the scene clears every frame to the
        // same one.
        EXPECT_EQ(PngPixel(png, point.first, point.second), "srgb(255,128,0)") << point.first << "," << point.second;
    }
}

struct Misuse {
    const char* name;
    std::vector<std::string> args;  // after --bin DIR
    const char* message;            // part of the one line on stderr
    std::vector<std::string> env;   // for the program
};

class ScreenshotMisuse : public ::testing::TestWithParam<Misuse> {};

TEST_P(ScreenshotMisuse, EndsWithExitCodeOneAndSaysWhy)
{
    const Misuse& misuse = GetParam();
    std::vector<std::string> args{"--bin", ProbeDir()};
    args.insert(args.end(), misuse.args.begin(), misuse.args.end());
    // The variables are set on the tool, so the start-up failure case relies on the probe
    // inheriting them.
    const ToolRun run = RunTool(args, misuse.env);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(misuse.message), std::string::npos) << run.err;
}

// The name field becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshotMisuse,
    ::testing::Values(Misuse{"NoSuchProgram", {"NoSuchProgram", "/tmp/never.png"}, "no program", {}},
                      Misuse{"UnknownAction", {"ProbeDelta", "/tmp/never.png", "jump"}, "unknown action 'jump'", {}},
                      Misuse{"NotANumber", {"ProbeDelta", "/tmp/never.png", "move", "ten", "5"}, "not a number", {}},
                      Misuse{"UnknownButton", {"ProbeDelta", "/tmp/never.png", "down", "middle"}, "unknown button", {}},
                      // The program's own line comes along.
                      Misuse{"ProgramFailsToStart",
                             {"ProbeDelta", "/tmp/never.png"},
                             "ProbeDelta: start-up failed: the scene did not initialise",
                             {"VELKOR_PROBE_FAIL_INIT=1"}}),
    [](const ::testing::TestParamInfo<Misuse>& param) { return std::string(param.param.name); });

}  // namespace
