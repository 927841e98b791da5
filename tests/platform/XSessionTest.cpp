// The harness itself, as far as the end-to-end tests lean on it: program
// runs that end, fail to start or hang, and a server whose screen and
// pixels it reads.
#include "tests/support/XSession.h"

#include "testkit/Files.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <string>
#include <vector>

namespace {

struct RunCase {
    const char* name;
    std::string script;  // run with /bin/sh -c
    std::vector<std::string> env;
    int exitCode;
    std::string out;
    std::string err;
};

class ProgramRunEnds : public ::testing::TestWithParam<RunCase> {};

TEST_P(ProgramRunEnds, GivesTheExitCodeAndBothStreams)
{
    const RunCase& c = GetParam();
    ProgramRun run;
    ASSERT_TRUE(run.Start("/bin/sh", "/", ":4242", c.env, {"-c", c.script}));
    int code = -1;
    ASSERT_TRUE(run.WaitForExit(10000, &code));
    EXPECT_EQ(code, c.exitCode);
    EXPECT_EQ(run.Stdout(), c.out);
    EXPECT_EQ(run.Stderr(), c.err);
    EXPECT_FALSE(run.Running());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramRunEnds,
    ::testing::Values(RunCase{"ExitCode", "echo out; echo err >&2; exit 3", {}, 3, "out\n", "err\n"},
                      RunCase{"WorkingDirectoryAndDisplay", "pwd; echo $DISPLAY", {}, 0, "/\n:4242\n", ""},
                      RunCase{"ExtraEnvironment", "echo $VELKOR_A $VELKOR_B", {"VELKOR_A=1", "VELKOR_B=two"}, 0,
                              "1 two\n", ""},
                      RunCase{"ExtraEnvironmentReplacesDisplay", "echo $DISPLAY", {"DISPLAY=:7"}, 0, ":7\n", ""},
                      RunCase{"Signal", "kill -TERM $$", {}, 128 + SIGTERM, "", ""}),
    [](const ::testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

TEST(ProgramRun, AMissingExecutableIsACleanFailure)
{
    ProgramRun run;
    EXPECT_FALSE(run.Start("/nonexistent/program", "/", ":0"));
    EXPECT_FALSE(run.Start("/tmp", "/", ":0")) << "a directory is not a program";
    EXPECT_FALSE(run.Start("/bin/true", "/nonexistent/folder", ":0")) << "a working directory that is not there";
    int code = 0;
    EXPECT_FALSE(run.WaitForExit(100, &code));
    EXPECT_FALSE(run.Running());
}

TEST(ProgramRun, ARelativeExecutableIsFoundFromTheTestsOwnDirectory)
{
    // /bin/sh as a path relative to where the test runs, started elsewhere.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    std::string relative;
    for (const char* c = here; *c != '\0'; ++c) {
        if (*c == '/' && c[1] != '\0') {
            relative += "../";
        }
    }
    relative += "bin/sh";
    ProgramRun run;
    ASSERT_TRUE(run.Start(relative, "/tmp", ":0", {}, {"-c", "pwd"})) << relative;
    int code = -1;
    ASSERT_TRUE(run.WaitForExit(10000, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(run.Stdout(), "/tmp\n");
}

TEST(ProgramRun, AHungProgramIsKilledAtTheTimeout)
{
    ProgramRun run;
    // A child of its own that also hangs, as SDL's forked message boxes do.
    ASSERT_TRUE(run.Start("/bin/sh", "/", ":0", {}, {"-c", "sleep 60 & echo started; sleep 60"}));
    ASSERT_TRUE(run.WaitForStdoutLine("started", 10000));
    const pid_t pid = run.Pid();
    const std::int64_t start = MonotonicMs();
    int code = 0;
    EXPECT_FALSE(run.WaitForExit(300, &code));
    EXPECT_LT(MonotonicMs() - start, 10000) << "the wait must end soon after its timeout";
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(kill(pid, 0), -1) << "the program is gone";
}

TEST(ProgramRun, WaitForStdoutLineSeesTheLastLinesOfAnEndedProgram)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start("/bin/sh", "/", ":0", {}, {"-c", "echo first; echo 'last line'"}));
    EXPECT_TRUE(run.WaitForStdoutLine("last line", 10000));
    EXPECT_TRUE(run.WaitForStdoutLine("last", 0, true));
    EXPECT_FALSE(run.WaitForStdoutLine("never printed", 200));
}

TEST(XServerAndClient, ReadBackWhatIsOnTheScreen)
{
    XServer server;
    ASSERT_TRUE(server.Start(320, 240)) << server.Log();
    XClient x;
    ASSERT_TRUE(x.Open(server.Display()));
    int width = 0;
    int height = 0;
    ASSERT_TRUE(x.ScreenSize(&width, &height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);

    const XWindow plain = x.OpenPlainWindow(10, 20, 30, 40, 0x11AA33);
    ASSERT_NE(plain, 0u);
    WindowGeometry geometry;
    ASSERT_TRUE(x.Geometry(plain, &geometry));
    EXPECT_EQ(geometry.x, 10);
    EXPECT_EQ(geometry.y, 20);
    EXPECT_EQ(geometry.width, 30);
    EXPECT_EQ(geometry.height, 40);

    RgbImage image;
    ASSERT_TRUE(x.CaptureRoot(5, 15, 40, 50, &image));
    const Rgb green{0x11, 0xAA, 0x33};
    EXPECT_TRUE(Near(image.Pixel(5, 5), green, 0)) << "the window's first pixel";
    EXPECT_TRUE(Near(image.Pixel(34, 44), green, 0)) << "its last pixel";
    EXPECT_FALSE(Near(image.Pixel(4, 4), green, 0)) << "just outside it";
    EXPECT_EQ(image.Pixel(40, 0).r, -1) << "outside the image";
    EXPECT_FALSE(x.CaptureRoot(300, 200, 40, 50, &image)) << "partly off the screen";

    x.ClosePlainWindow(plain);
    EXPECT_TRUE(x.WaitForWindowGone(plain, 1000));

    // A connection of the test's own to that server's socket: it ends only
    // when that very server does. Its display number alone would not tell,
    // since another test's server may take the freed number at once.
    const int watch = ConnectToDisplaySocket(server.Display());
    ASSERT_GE(watch, 0);
    const pid_t pid = server.Pid();
    x.Close();
    server.Stop();
    EXPECT_FALSE(server.Running());
    EXPECT_TRUE(WaitForSocketClose(watch, 5000)) << "the server still holds its connections after Stop";
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1) << "the server's process is reaped";
    EXPECT_EQ(errno, ECHILD);
}

// The watch sees a server that runs as running, and no server at all as no
// connection.
TEST(XServerAndClient, DisplaySocketFollowsItsServer)
{
    XServer server;
    ASSERT_TRUE(server.Start(64, 64)) << server.Log();
    const int watch = ConnectToDisplaySocket(server.Display());
    ASSERT_GE(watch, 0);
    EXPECT_FALSE(WaitForSocketClose(watch, 200)) << "closed while the server runs";
    EXPECT_EQ(ConnectToDisplaySocket(UnusedDisplay()), -1);
}

// A test's server takes the test's own clients (they find its cookie
// through XAUTHORITY) and refuses every other: a client still starting for
// a server that has ended, which joins whatever server takes that display
// number next, another test's program or its message box, cannot put its
// windows beside the test's.
TEST(XServerAndClient, OnlyTheTestsOwnClientsConnect)
{
    XServer server;
    ASSERT_TRUE(server.Start(64, 64)) << server.Log();
    ASSERT_FALSE(XAuthorityFile().empty());
    XClient own;
    EXPECT_TRUE(own.Open(server.Display())) << "the test's own client is refused";

    TempFolder other("velkor-other-cookie");
    Bytes otherCookie = ReadBytes(XAuthorityFile());
    ASSERT_GT(otherCookie.size(), 16u);
    for (std::size_t i = otherCookie.size() - 16; i < otherCookie.size(); ++i) {
        otherCookie[i] = static_cast<std::uint8_t>(otherCookie[i] ^ 0x5A);
    }
    ASSERT_TRUE(other.Write("Xauthority", otherCookie));
    struct Client {
        const char* what;
        std::string authority;
        const char* refusal;  // what the server answers, or null where it lets the client in
    };
    for (const Client& c : {Client{"with the test's cookie", XAuthorityFile(), nullptr},
                            Client{"with another cookie", other.File("Xauthority"), "Invalid MIT-MAGIC-COOKIE-1 key"},
                            Client{"with no cookie", other.File("none"), "Authorization required"}}) {
        SCOPED_TRACE(c.what);
        ProgramRun run;
        ASSERT_TRUE(run.Start("/usr/bin/xdpyinfo", "/", server.Display(), {"XAUTHORITY=" + c.authority}));
        int code = -1;
        ASSERT_TRUE(run.WaitForExit(10000, &code));
        EXPECT_EQ(code, c.refusal == nullptr ? 0 : 1) << run.Stderr();
        if (c.refusal != nullptr) {
            EXPECT_NE(run.Stderr().find(c.refusal), std::string::npos) << run.Stderr();
        }
    }
}

}  // namespace
