// The Debian package as a user gets it: installed by apt in a fresh Debian
// root (tools/package-test makes it, VELKOR_DEBIAN_ROOT names it), each
// program started by name from PATH in an empty folder inside the root, on
// a private Xvfb of the test's outside it: the question answered No, the
// first frame, Escape ending the run with 0, nothing printed and nothing
// written. Brightfold's data is only in /usr/share/velkor/ there, so its
// start shows it found the files in share/. --version answers with no
// display at all.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "tests/support/FirstFrameCapture.h"
#include "tests/support/ProgramSession.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Root()
{
    const char* root = std::getenv("VELKOR_DEBIAN_ROOT");
    return root != nullptr ? root : "";
}

// Runs inside the root: tools/debian-root run ROOT --cd FOLDER --env ... -- COMMAND.
std::vector<std::string> InRoot(const std::string& folder, const std::vector<std::string>& env,
                                const std::vector<std::string>& command)
{
    std::vector<std::string> args{"run", Root(), "--cd", folder};
    for (const std::string& entry : env) {
        args.push_back("--env");
        args.push_back(entry);
    }
    args.push_back("--");
    args.insert(args.end(), command.begin(), command.end());
    return args;
}

class DebianPackage : public testing::TestWithParam<ProgramInfo>, public ProgramSession {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::is_directory(Root() + "/usr/share/doc/velkor"))
            << "no root with the package installed at VELKOR_DEBIAN_ROOT='" << Root() << "' (tools/package-test)";
        // An empty folder of the test's inside the root.
        inside_ = std::string("/tmp/velkor-empty-") + GetParam().name;
        fs::remove_all(Root() + inside_);
        ASSERT_TRUE(fs::create_directory(Root() + inside_));
        authority_ = std::string("/tmp/velkor-xauth-") + GetParam().name;
    }
    void TearDown() override
    {
        run.Kill();
        fs::remove_all(Root() + inside_);
        fs::remove(Root() + authority_);
    }

    // The environment of a program in the root on the session's server: its
    // display and, copied into the root, the cookie the server asks for.
    std::vector<std::string> DisplayInRoot()
    {
        std::error_code error;
        fs::copy_file(XAuthorityFile(), Root() + authority_, fs::copy_options::overwrite_existing, error);
        EXPECT_FALSE(error) << "copying " << XAuthorityFile() << " into the root: " << error.message();
        return {"DISPLAY=" + server.Display(), "XAUTHORITY=" + authority_};
    }

    std::string inside_;
    std::string authority_;
};

TEST_P(DebianPackage, StartsFromPathInAnEmptyFolderDrawsAndEndsWithZeroOnEscape)
{
    const ProgramInfo& program = GetParam();
    ASSERT_TRUE(StartServer()) << Report();
    ASSERT_TRUE(Launch(VELKOR_DEBIAN_ROOT_TOOL, Root(), {},
                       InRoot(inside_, DisplayInRoot(), {program.name})) &&
                Answer(program.title, XK_Escape) && WaitForWindow(program.title, program.width, program.height) &&
                WaitForFirstFrame())
        << Report();
    ASSERT_NO_FATAL_FAILURE(ExpectFirstFrameIn(client, window, program));
    ASSERT_TRUE(TapKeyInWindow(XK_Escape)) << Report();
    EXPECT_EQ(ExitCode(), 0) << Report();
    EXPECT_EQ(run.Stderr(), "");
    EXPECT_TRUE(fs::is_empty(Root() + inside_)) << "the program wrote into its working folder";
}

TEST_P(DebianPackage, VersionAnswersWithoutADisplay)
{
    const ProgramInfo& program = GetParam();
    ASSERT_TRUE(run.Start(VELKOR_DEBIAN_ROOT_TOOL, Root(), "", {}, InRoot(inside_, {}, {program.name, "--version"})));
    int code = -1;
    ASSERT_TRUE(run.WaitForExit(kWaitMs, &code)) << run.Stderr();
    EXPECT_EQ(code, 0) << run.Stderr();
    EXPECT_EQ(run.Stdout(), std::string(program.name) + " (Velkor) " VELKOR_VERSION "\n");
    EXPECT_EQ(run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, DebianPackage, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramInfo>& param) { return std::string(param.param.name); });

// Brightfold's four files are in share/ only: nothing beside the program,
// so its start above found them there.
TEST(DebianPackageLayout, BrightfoldsDataIsInShareOnly)
{
    ASSERT_TRUE(fs::is_directory(Root() + "/usr/bin")) << "no root at VELKOR_DEBIAN_ROOT='" << Root() << "'";
    for (const char* file : {"parallax_color_texture.tga", "parallax_normbump_texture.tga", "parallax_vert_shad.txt",
                             "parallax_frag_shad.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(Root() + "/usr/share/velkor/" + file)) << file;
        EXPECT_FALSE(fs::exists(Root() + "/usr/bin/" + file)) << file;
    }
}

}  // namespace
