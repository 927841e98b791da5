// Opening data files: a regular file (or, where links are ordinary, a link
// to one) opens; whatever else this system can have at a path (a FIFO or
// pipe, a directory, a device, a socket) is refused at once with its kind
// named, and the TGA reader, which opens through the same helper, refuses
// them too.
#include "assets/DataFile.h"
#include "assets/TgaImage.h"
#include "tests/support/Files.h"
#include "tests/support/SystemFiles.h"
#include "tests/support/TempFolder.h"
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
    EXPECT_EQ(LastLoadFailure(), nullptr) << "a refused header gives no reason of its own";
}

}  // namespace
