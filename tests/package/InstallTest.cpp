// `cmake --install` of this build under a fresh prefix with a space in its
// name: the standard layout (programs in bin/, Brightfold's data in
// share/velkor/, the documents in share/doc/velkor/, a menu entry, icons of
// every size and a manual page per program), and the installed Brightfold
// run from an empty folder on a private Xvfb: it finds its data in share/,
// a file beside it wins over share/, and a file in none of the three places
// is named with all three.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "tests/support/BrightfoldFaults.h"
#include "testkit/Files.h"
#include "tests/support/FirstFrameCapture.h"
#include "tests/support/ProgramSession.h"
#include "testkit/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const ProgramInfo& kBrightfold = *FindProgram("Brightfold");

// The build's own install, into prefix; its output kept for the report.
bool Install(const std::string& prefix, std::string* output)
{
    const std::string log = prefix + ".log";
    const std::string command = "'" VELKOR_CMAKE "' --install '" VELKOR_BUILD_DIR "' --prefix '" + prefix + "' >'" +
                                log + "' 2>&1";
    const int status = std::system(command.c_str());
    *output = ReadText(log);
    return status == 0;
}

// The width and height in a PNG's header; 0 when it is not a PNG.
std::pair<int, int> PngSize(const std::string& path)
{
    const Bytes bytes = ReadBytes(path);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || !std::equal(signature, signature + 8, bytes.begin())) {
        return {0, 0};
    }
    const auto word = [&bytes](std::size_t at) {
        return static_cast<int>((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]);
    };
    return {word(16), word(20)};
}

// A gzip file's text, through gzip itself; "" when it cannot be read.
std::string Gunzipped(const std::string& path, const std::string& scratch)
{
    const std::string command = "gzip -dc '" + path + "' >'" + scratch + "' 2>/dev/null";
    return std::system(command.c_str()) == 0 ? ReadText(scratch) : std::string();
}

std::string Lower(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

class Installed : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.Path().empty());
        prefix_ = folder_.File("installed copy");
        std::string output;
        ASSERT_TRUE(Install(prefix_, &output)) << output;
    }

    std::string At(const std::string& relative) const { return prefix_ + "/" + relative; }

    TempFolder folder_{"velkor-install"};
    std::string prefix_;
};

TEST_F(Installed, EveryProgramWithItsMenuEntryIconsAndManualPage)
{
    for (const ProgramInfo& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const std::string name = program.name;
        const std::string id = "velkor-" + Lower(name);
        EXPECT_TRUE(fs::is_regular_file(At("bin/" + name)));
        EXPECT_EQ(access(At("bin/" + name).c_str(), X_OK), 0);
        EXPECT_TRUE(fs::is_regular_file(At("share/man/man1/" + name + ".1.gz")));
        // The manual page's keys are the program's input table, each with its name.
        const std::string page = Gunzipped(At("share/man/man1/" + name + ".1.gz"), folder_.File(name + ".1"));
        const std::size_t keys = page.find("\n.SH MOUSE AND KEYS\n");
        ASSERT_NE(keys, std::string::npos) << page;
        EXPECT_NE(page.find(".BR \\-\\-help \", \" \\-h\n"), std::string::npos) << page;
        for (const MouseInfo& mouse : program.input.mouse) {
            EXPECT_NE(page.find(std::string("\n.TP\n.B ") + mouse.input + "\n" + mouse.does + "\n", keys),
                      std::string::npos)
                << mouse.input;
        }
        for (const KeyInfo& key : program.input.keys) {
            const std::string tag = key.alsoCode != 0
                                        ? std::string(".BR ") + key.label + " \" or \" " + key.alsoLabel
                                        : std::string(".B ") + key.label;
            EXPECT_NE(page.find("\n.TP\n" + tag + "\n" + key.name + ": " + key.does + "\n", keys), std::string::npos)
                << key.label;
        }

        const std::string entry = ReadText(At("share/applications/" + id + ".desktop"));
        EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
        EXPECT_NE(entry.find("\nExec=" + name + "\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nIcon=" + id + "\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nName=" + name + "\n"), std::string::npos) << entry;
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            const std::string icon = At("share/icons/hicolor/" + folder + "/apps/" + id + ".png");
            EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
        }
    }
}

TEST_F(Installed, BrightfoldsDataInShareAndTheDocumentsInShareDoc)
{
    for (const char* file : {"parallax_color_texture.tga", "parallax_normbump_texture.tga", "parallax_vert_shad.txt",
                             "parallax_frag_shad.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(ReadBytes(At(std::string("share/velkor/") + file)) == ReadBytes(ProgramPath(file)));
        EXPECT_FALSE(fs::exists(At(std::string("bin/") + file)));
    }
    EXPECT_EQ(ReadText(At("share/doc/velkor/README.md")), ReadText(SourcePath("README.md")));
    const std::string copyright = ReadText(At("share/doc/velkor/copyright"));
    EXPECT_NE(copyright.find("License: Expat"), std::string::npos) << copyright;
    EXPECT_NE(copyright.find(" THE SOFTWARE IS PROVIDED \"AS IS\""), std::string::npos) << copyright;
    EXPECT_TRUE(fs::is_regular_file(At("share/doc/velkor/changelog.gz")));
}

// From an empty folder, nothing beside the program: the data comes from share/.
TEST_F(Installed, BrightfoldRunsFromAnEmptyFolderOnItsDataInShare)
{
    const TempFolder empty("velkor-empty");
    ProgramSession session;
    ASSERT_TRUE(session.StartServer() && session.Launch(At("bin/Brightfold"), empty.Path()) &&
                session.Answer(kBrightfold.title, XK_Escape) &&
                session.WaitForWindow(kBrightfold.title, kBrightfold.width, kBrightfold.height) &&
                session.WaitForFirstFrame())
        << session.Report();
    ASSERT_NO_FATAL_FAILURE(ExpectFirstFrameIn(session.client, session.window, kBrightfold));
    ASSERT_TRUE(session.TapKeyInWindow(XK_Escape));
    EXPECT_EQ(session.ExitCode(), 0) << session.Report();
    EXPECT_EQ(session.run.Stderr(), "");
    EXPECT_TRUE(fs::is_empty(empty.Path()));
}

// A run that is to end at start-up: its exit code and its one failure line.
int FailsToStart(const std::string& program, const std::string& folder, std::string* line)
{
    ProgramSession session;
    if (!(session.StartServer() && session.Launch(program, folder) && session.Answer(kBrightfold.title, XK_Escape))) {
        *line = session.Report();
        return -1;
    }
    const int code = session.ExitCode();
    const std::vector<std::string> failures = FailureLines("Brightfold", session.run.Stderr());
    *line = failures.size() == 1 ? failures[0] : session.Report();
    return code;
}

// Beside the program comes before share/: a damaged shader there is the one read.
TEST_F(Installed, AFileBesideTheInstalledProgramComesBeforeShare)
{
    std::ofstream(At("bin/parallax_frag_shad.txt")) << "this is not a shader {\n";
    const TempFolder empty("velkor-empty");
    std::string line;
    EXPECT_EQ(FailsToStart(At("bin/Brightfold"), empty.Path(), &line), 1) << line;
    EXPECT_NE(line.find(At("bin/parallax_frag_shad.txt") + " did not compile cleanly"), std::string::npos) << line;
}

// In none of the three places: the line names all three.
TEST_F(Installed, AFileInNoneOfTheThreePlacesIsNamedWithAllThree)
{
    ASSERT_TRUE(fs::remove(At("share/velkor/parallax_vert_shad.txt")));
    const TempFolder empty("velkor-empty");
    std::string line;
    EXPECT_EQ(FailsToStart(At("bin/Brightfold"), empty.Path(), &line), 1) << line;
    EXPECT_EQ(line, "Brightfold: start-up failed: the scene did not initialise: parallax_vert_shad.txt is in none of the "
                    "working directory (" + empty.Path() + "), the program's folder (" + At("bin") +
                    ") and the installed data folder (" + At("share/velkor") + ")");
}

}  // namespace
