// Opening data files: a regular file (or, where links are ordinary, a link
// to one) opens; whatever else this system can have at a path (a FIFO or
// pipe, a directory, a device, a socket) is refused at once with its kind
// named, and the TGA reader, which opens through the same helper, refuses
// them too.
#include "assets/DataFile.h"
#include "assets/TgaImage.h"
#include "testkit/Files.h"
#include "testkit/TempFolder.h"
#include "tests/support/SystemFiles.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.Path().empty()); }

    std::string Path(const std::string& name) const { return folder_.File(name); }

    TempFolder folder_{"velkor-data-file"};
    // Opening a FIFO or a pipe the ordinary way waits for a writer for ever:
    // a regression ends the test program here instead of hanging the suite.
    Watchdog watchdog_{30, "a data file blocked"};
};

// The reason kept, for failure messages.
std::string Reason()
{
    return LastLoadFailure() != nullptr ? LastLoadFailure() : "(none)";
}

std::string ReadAll(std::FILE* file)
{
    std::string text;
    char chunk[64];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    return text;
}

TEST_F(DataFileTest, ARegularFileOpensInEitherMode)
{
    const std::string bytes = std::string("line one\r\nline two\n") + '\0' + "\xff";
    ASSERT_TRUE(folder_.Write("plain", bytes));
    std::vector<std::string> names = {"plain"};
    std::error_code error;
    std::filesystem::create_symlink(Path("plain"), Path("link"), error);
#ifndef _WIN32
    // Windows keeps links for the privileged; everywhere else they are ordinary.
    ASSERT_FALSE(error) << error.message();
    names.push_back("link");
#endif
    for (const std::string& name : names) {
        for (const bool text : {false, true}) {
            SCOPED_TRACE(name + (text ? " text" : " binary"));
            std::FILE* file = OpenDataFile(Path(name).c_str(), text);
            ASSERT_NE(file, nullptr) << Reason();
            EXPECT_EQ(ReadAll(file), text ? TextModeRead(bytes) : bytes);
            std::fclose(file);
        }
    }
}

TEST_F(DataFileTest, WhatIsNotARegularFileIsRefusedAtOnceWithItsKind)
{
    const std::vector<NotAFile> kinds = MakeNotAFiles(folder_);
    ASSERT_FALSE(kinds.empty());
    for (const NotAFile& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ClearLoadFailure();
        EXPECT_EQ(OpenDataFile(kind.path.c_str(), false), nullptr);
        ASSERT_NE(LastLoadFailure(), nullptr);
        EXPECT_STREQ(LastLoadFailure(), kind.reason);

        // The TGA reader refuses it the same way, and says so.
        TgaImage image;
        EXPECT_FALSE(image.Load(kind.path.c_str()));
        EXPECT_EQ(image.pixels, nullptr);
        ASSERT_NE(LastLoadFailure(), nullptr);
        EXPECT_STREQ(LastLoadFailure(), kind.reason);
    }
}

TEST_F(DataFileTest, AMissingFileIsRefusedInTheSystemsWords)
{
    for (const bool text : {false, true}) {
        ClearLoadFailure();
        EXPECT_EQ(OpenDataFile(Path("missing").c_str(), text), nullptr);
        EXPECT_TRUE(IsMissingFileReason(LastLoadFailure())) << Reason();
    }
    TgaImage image;
    EXPECT_FALSE(image.Load(Path("missing").c_str()));
    EXPECT_TRUE(IsMissingFileReason(LastLoadFailure())) << Reason();
    ClearLoadFailure();
    EXPECT_EQ(OpenDataFile(nullptr, false), nullptr);
    EXPECT_STREQ(LastLoadFailure(), "has no name");
}

// A reason belongs to the load that failed: the next one starts without it.
TEST_F(DataFileTest, EachLoadForgetsTheReasonBefore)
{
    TgaImage image;
    EXPECT_FALSE(image.Load(folder_.Path().c_str()));
    ASSERT_NE(LastLoadFailure(), nullptr);
    const Bytes garbage(40, 0xA5);
    ASSERT_TRUE(folder_.Write("garbage.tga", garbage));
    EXPECT_FALSE(image.Load(Path("garbage.tga").c_str()));
    // The header's own reason, not the folder's left over.
    ASSERT_NE(LastLoadFailure(), nullptr);
    EXPECT_STREQ(LastLoadFailure(), "has colour-map type 165; the reader reads images without a colour map (type 0)");
}

// ---- finding a data file ------------------------------------------------------

// The test's own executable stands for a data file that is beside the
// program and nowhere else.
const char* const kThisProgram = VELKOR_THIS_PROGRAM;

class FindDataFileTest : public DataFileTest {
protected:
    // Each case runs in the test's empty folder, and goes back after.
    void SetUp() override
    {
        DataFileTest::SetUp();
        std::error_code error;
        previous_ = std::filesystem::current_path(error);
        std::filesystem::current_path(folder_.Path(), error);
        ASSERT_FALSE(error) << error.message();
        ClearLoadFailure();
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
    }

    std::filesystem::path previous_;
};

// The working directory first, whatever is there under the name.
TEST_F(FindDataFileTest, TakesTheWorkingDirectorysEntryAsItIs)
{
    ASSERT_TRUE(folder_.Write(kThisProgram, std::string("not the program")));
    EXPECT_EQ(FindDataFile(kThisProgram), kThisProgram);
    std::error_code error;
    std::filesystem::create_directory("a-directory", error);
    EXPECT_EQ(FindDataFile("a-directory"), "a-directory") << "refused when opened, not passed over";
}

// Then the program's folder: the path there.
TEST_F(FindDataFileTest, FindsAFileBesideTheProgram)
{
    const std::string found = FindDataFile(kThisProgram);
    ASSERT_FALSE(found.empty()) << Reason();
    const std::filesystem::path path(found);
    EXPECT_TRUE(path.is_absolute()) << found;
    EXPECT_EQ(path.filename().string(), kThisProgram);
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << found;
}

// In none: nothing, and the reason names all three places: the working
// directory, the program's folder and the installed data folder beside it.
TEST_F(FindDataFileTest, NamesAllThreePlacesWhenNoneHasTheFile)
{
    EXPECT_EQ(FindDataFile("velkor-nowhere.txt"), "");
    const std::string reason = Reason();
    const std::string lead = "is in none of the working directory (";
    EXPECT_EQ(reason.rfind(lead, 0), 0u) << reason;
    const std::string leaf = std::filesystem::path(folder_.Path()).filename().string();
    EXPECT_NE(reason.find(leaf + "), the program's folder ("), std::string::npos) << reason;
    // The program's folder is tests/assets of the build: the data folder is tests/share/velkor.
#ifdef _WIN32
    const std::string installed = "tests\\share\\velkor)";
#else
    const std::string installed = "tests/share/velkor)";
#endif
    EXPECT_NE(reason.find("assets) and the installed data folder ("), std::string::npos) << reason;
    ASSERT_GE(reason.size(), installed.size());
    EXPECT_EQ(reason.substr(reason.size() - installed.size()), installed) << reason;
}

// A name with a folder in it is the caller's path, looked for nowhere else.
TEST_F(FindDataFileTest, TakesANameWithAFolderAsItIs)
{
    const std::string path = folder_.File("velkor-nowhere.txt");
    EXPECT_EQ(FindDataFile(path.c_str()), path);
    EXPECT_EQ(FindDataFile(nullptr), "");
    EXPECT_STREQ(LastLoadFailure(), "has no name");
}

}  // namespace
