// Brightfold with Mesa's shader cache on and one cache folder shared by its
// starts, as a user's would be: the intact data starts, and a fragment
// shader that compiles with only a warning is refused on every start, also
// once the cache has seen it compile, with the compiler's log printed.
#include "tests/parallax/ParallaxTestData.h"
#include "tests/support/ProgramTest.h"

#include "demos/parallax/ParallaxDemo.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kTitle = "VELKOR - Chapter 5 - Parallax Mapping";

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BrightfoldShaderCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start(1280, 1024)) << server.Log();
        for (const char* file : {ParallaxColorTextureFile, ParallaxNormBumpTextureFile, ParallaxVertexShaderFile,
                                 ParallaxFragmentShaderFile}) {
            data.CopyFrom(ProgramTest::ProgramDir(), file);
        }
        environment = {"MESA_SHADER_CACHE_DISABLE=false", "MESA_SHADER_CACHE_DIR=" + cache.Path()};
    }

    // Starts Brightfold in the data folder, answers No, and gives the
    // client for the rest of the run.
    void Start(ProgramRun& run, XClient& client)
    {
        ASSERT_TRUE(run.Start(ProgramTest::ProgramPath("Brightfold"), data.Path(), server.Display(), environment));
        ASSERT_TRUE(client.Open(server.Display()));
        const auto box = client.WaitForMessageBox(kTitle, 15000);
        ASSERT_NE(box, 0u) << run.Stderr();
        ASSERT_TRUE(client.AnswerMessageBox(box, XK_Escape));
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

    XServer server;
    TempFolder data;
    TempFolder cache;
    std::vector<std::string> environment;
};

TEST_F(BrightfoldShaderCache, AWarningShaderIsRefusedOnEveryStart)
{
    {
        ProgramRun run;
        XClient client;
        Start(run, client);
        const auto window = client.WaitForWindow(kTitle, 15000);
        ASSERT_NE(window, 0u) << run.Stderr();
        ASSERT_TRUE(client.Focus(window));
        ASSERT_TRUE(client.TapKey(XK_Escape));
        int code = -1;
        ASSERT_TRUE(run.WaitForExit(15000, &code));
        EXPECT_EQ(code, 0) << run.Stderr();
        EXPECT_EQ(run.Stderr(), "");
    }
    EXPECT_TRUE(CacheWritten()) << "Mesa wrote nothing into " << cache.Path() << ": the cache is off";

    const std::string source = ReadText(data.File(ParallaxFragmentShaderFile));
    const std::size_t versionEnd = source.find('\n') + 1;
    data.Write(ParallaxFragmentShaderFile, source.substr(0, versionEnd) +
                                               "#extension GL_VELKOR_no_such_extension : warn\n" +
                                               source.substr(versionEnd));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ProgramRun run;
        XClient client;
        Start(run, client);
        int code = -1;
        ASSERT_TRUE(run.WaitForExit(20000, &code)) << "the warning shader was accepted";
        EXPECT_EQ(code, 1);
        const std::string printed = run.Stderr();
        EXPECT_NE(printed.find("GL_VELKOR_no_such_extension"), std::string::npos) << "no compiler log:\n" << printed;
        const std::vector<std::string> lines = SplitLines(printed);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("Brightfold: start-up failed:", 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find(ParallaxFragmentShaderFile), std::string::npos) << lines.back();
    }
}

}  // namespace
