// Brightfold with Mesa's shader cache on and one cache folder shared by its
// starts, as a user's would be: the intact data starts, and a fragment
// shader that compiles with only a warning is refused on every start, also
// once the cache has seen it compile, with the compiler's log printed.
#include "tests/parallax/ParallaxTestData.h"
#include "tests/support/BrightfoldFaults.h"
#include "tests/support/ProgramTest.h"

#include "demos/parallax/ParallaxDemo.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class BrightfoldShaderCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(data.Path().empty());
        ASSERT_FALSE(cache.Path().empty());
        ASSERT_TRUE(server.Start(1280, 1024)) << server.Log();
        WriteWallFiles(data);
        environment = {"MESA_SHADER_CACHE_DISABLE=false", "MESA_SHADER_CACHE_DIR=" + cache.Path()};
    }

    // Starts Brightfold in the data folder on the shared server and answers No.
    void Start(ProgramSession& session)
    {
        ASSERT_TRUE(session.UseDisplay(server.Display()) &&
                    session.Launch(ProgramPath(brightfold.name), data.Path(), environment) &&
                    session.Answer(brightfold.title, XK_Escape))
            << session.Report();
    }

    bool CacheWritten() const
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(cache.Path(), error)) {
            if (entry.is_regular_file(error)) {
                return true;
            }
        }
        return false;
    }

    const ProgramInfo& brightfold = TheProgram("Brightfold");
    XServer server;
    TempFolder data{"velkor-cache-data"};
    TempFolder cache{"velkor-shader-cache"};
    std::vector<std::string> environment;
};

TEST_F(BrightfoldShaderCache, AWarningShaderIsRefusedOnEveryStart)
{
    {
        ProgramSession session;
        Start(session);
        ASSERT_TRUE(session.WaitForWindow(brightfold.title, brightfold.width, brightfold.height)) << session.Report();
        ASSERT_TRUE(session.TapKeyInWindow(XK_Escape)) << session.Report();
        EXPECT_EQ(session.ExitCode(), 0) << session.Report();
        EXPECT_EQ(session.run.Stderr(), "");
    }
    EXPECT_TRUE(CacheWritten()) << "Mesa wrote nothing into " << cache.Path() << ": the cache is off";

    ASSERT_TRUE(data.Write(ParallaxFragmentShaderFile, WithWarning(ReadText(data.File(ParallaxFragmentShaderFile)))));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ProgramSession session;
        Start(session);
        ASSERT_EQ(session.ExitCode(), 1) << "the warning shader was accepted\n" << session.Report();
        const std::string printed = session.run.Stderr();
        EXPECT_NE(printed.find(kWarningExtension), std::string::npos) << "no compiler log:\n" << printed;
        const std::vector<std::string> lines = SplitLines(printed);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("Brightfold: start-up failed:", 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find(ParallaxFragmentShaderFile), std::string::npos) << lines.back();
    }
}

}  // namespace
