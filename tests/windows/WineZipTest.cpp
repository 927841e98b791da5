// The Windows zip as a user gets it (tools/package makes it in dist/):
// unpacked into a folder with a space in its name, each program started
// from there in a fresh Wine prefix of the test's own, from another folder
// than its own: the question answered No, the first frame, Escape ending
// with 0 and nothing printed; Brightfold finds its data beside it. And
// --version answers where a Windows user looks for it: on the standard
// output the program was given, through cmd.exe, and in a message box when
// it was started with none (as from a shortcut), starting nothing.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "testkit/Files.h"
#include "tests/support/FirstFrameCapture.h"
#include "tests/windows/WineSession.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kFolder = "velkor-" VELKOR_VERSION "-windows-x64";

class WineZip : public testing::Test, public WineSession {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::is_regular_file(VELKOR_WINDOWS_ZIP)) << VELKOR_WINDOWS_ZIP << " (tools/package --windows)";
        ASSERT_FALSE(unpacked_.Path().empty());
        ASSERT_TRUE(fs::create_directory(Unpacked()));
        const std::string command = "unzip -q '" VELKOR_WINDOWS_ZIP "' -d '" + Unpacked() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void TearDown() override { run.Kill(); }

    std::string Unpacked() const { return unpacked_.File("Velkor programs"); }
    std::string Program(const ProgramInfo& program) const
    {
        return Unpacked() + "/" + kFolder + "/" + program.name + ".exe";
    }

    TempFolder unpacked_{"velkor-zip"};
};

// One folder named with the version: the programs, Brightfold's data, the documents.
TEST_F(WineZip, HoldsOneFolderWithTheProgramsTheirDataAndTheDocuments)
{
    std::set<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(Unpacked())) {
        folders.insert(entry.path().filename().string());
    }
    EXPECT_EQ(folders, std::set<std::string>{kFolder});
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(Unpacked() + "/" + kFolder)) {
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        files.insert(entry.path().filename().string());
    }
    std::set<std::string> expected{"README.md", "LICENSE.txt", "CHANGELOG.md", "parallax_color_texture.tga",
                                   "parallax_normbump_texture.tga", "parallax_vert_shad.txt", "parallax_frag_shad.txt"};
    for (const ProgramInfo& program : kPrograms) {
        expected.insert(std::string(program.name) + ".exe");
    }
    EXPECT_EQ(files, expected);
}

class WineZipProgram : public WineZip, public testing::WithParamInterface<ProgramInfo> {};

TEST_P(WineZipProgram, StartsFromTheUnpackedFolderDrawsAndEndsWithZero)
{
    const ProgramInfo& program = GetParam();
    const std::string elsewhere = unpacked_.File("another folder");
    ASSERT_TRUE(fs::create_directory(elsewhere));
    ASSERT_TRUE(StartWine() && LaunchWindows(Program(program), elsewhere) && AnswerWineBox(program.title, XK_n) &&
                WaitForWineWindow(program.title, program.width, program.height) && FocusWindow() &&
                WaitForFirstFrame())
        << Report();
    ASSERT_NO_FATAL_FAILURE(ExpectFirstFrameIn(client, window, program));
    ASSERT_TRUE(TapKeyInWindow(XK_Escape)) << Report();
    EXPECT_EQ(ExitCode(), 0) << Report();
    EXPECT_EQ(run.Stderr(), "");
}

// Started with a standard output (a pipe here, a file or a pipe from cmd.exe
// on Windows): the line there, in Windows' line end, and no window.
TEST_P(WineZipProgram, VersionPrintsOnTheStandardOutputItWasGiven)
{
    const ProgramInfo& program = GetParam();
    ASSERT_TRUE(StartWine() && Launch(WinePrefix::Loader(), Unpacked(), prefix.Environment(),
                                      {Program(program), "--version"}))
        << Report();
    EXPECT_EQ(ExitCode(), 0) << Report();
    EXPECT_EQ(run.Stdout(), std::string(program.name) + " (Velkor) " VELKOR_VERSION "\r\n");
    EXPECT_EQ(client.WaitForWindow(program.title, 500), 0u) << "--version opened a window";
}

INSTANTIATE_TEST_SUITE_P(Programs, WineZipProgram, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramInfo>& param) { return std::string(param.param.name); });

// Typed at cmd.exe's prompt in the unpacked folder (whose path has the
// space), with cmd's output piped on, as a script would.
TEST_F(WineZip, VersionThroughCmdReachesCmdsOutput)
{
    ASSERT_TRUE(StartWine() && Launch(WinePrefix::Loader(), Unpacked() + "/" + kFolder, prefix.Environment(),
                                      {"cmd", "/c", "Stampfield.exe", "--version"}))
        << Report();
    EXPECT_EQ(ExitCode(), 0) << Report();
    EXPECT_NE(run.Stdout().find("Stampfield (Velkor) " VELKOR_VERSION), std::string::npos) << Report();
}

// Started the way a shortcut starts it, with no standard output and no
// console to attach to: a message box with the program's title says it,
// and the program ends with 0 once it is answered.
TEST_F(WineZip, VersionWithNoConsoleShowsAMessageBox)
{
    const ProgramInfo& program = *FindProgram("Mirrorcopy");
    ASSERT_TRUE(StartWine() && Launch(WinePrefix::Loader(), Unpacked(), prefix.Environment(),
                                      {"start", "/wait", "/unix", Program(program), "--version"}) &&
                AnswerWineBox(program.title, XK_Return))
        << Report();
    EXPECT_EQ(ExitCode(), 0) << Report();
    EXPECT_EQ(client.WaitForWindow(program.title, 500), 0u) << "--version opened a window";
}

}  // namespace
