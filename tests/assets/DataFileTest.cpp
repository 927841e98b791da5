// Opening data files: a regular file (or a link to one) opens; a FIFO, a
// directory, a device or a socket is refused at once with its kind named,
// and the TGA reader, which opens through the same helper, refuses them too.
#include "assets/DataFile.h"
#include "assets/TgaImage.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.Path().empty());
        // Opening a FIFO the ordinary way waits for a writer for ever: a
        // regression ends the test here instead of hanging the suite.
        alarm(30);
    }
    void TearDown() override { alarm(0); }

    std::string Path(const std::string& name) const { return folder_.File(name); }

    TempFolder folder_{"velkor-data-file"};
};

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

TEST_F(DataFileTest, ARegularFileOrALinkToOneOpensInEitherMode)
{
    const std::string bytes = std::string("line one\r\nline two\n") + '\0' + "\xff";
    ASSERT_TRUE(folder_.Write("plain", bytes));
    ASSERT_EQ(symlink(Path("plain").c_str(), Path("link").c_str()), 0);
    for (const char* name : {"plain", "link"}) {
        for (const bool text : {false, true}) {
            SCOPED_TRACE(std::string(name) + (text ? " text" : " binary"));
            std::FILE* file = OpenDataFile(Path(name).c_str(), text);
            ASSERT_NE(file, nullptr) << LastLoadFailure();
            EXPECT_EQ(ReadAll(file), bytes) << "nothing is translated on this system";
            std::fclose(file);
        }
    }
}

struct Refusal {
    const char* name;
    bool (*make)(const std::string& path);
    const char* reason;  // what LastLoadFailure says
};

bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }
bool MakeDirectory(const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }
bool LinkToDevNull(const std::string& path) { return symlink("/dev/null", path.c_str()) == 0; }
bool MakeNothing(const std::string&) { return true; }
bool MakeSocket(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

class DataFileRefusal : public DataFileTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DataFileRefusal, IsImmediateAndNamesTheKind)
{
    const Refusal& c = GetParam();
    const std::string path = Path("data");
    ASSERT_TRUE(c.make(path));
    ClearLoadFailure();
    EXPECT_EQ(OpenDataFile(path.c_str(), false), nullptr);
    ASSERT_NE(LastLoadFailure(), nullptr);
    EXPECT_EQ(std::string(LastLoadFailure()), c.reason);

    // The TGA reader refuses it the same way, and says so.
    TgaImage image;
    EXPECT_FALSE(image.Load(path.c_str()));
    EXPECT_EQ(image.pixels, nullptr);
    ASSERT_NE(LastLoadFailure(), nullptr);
    EXPECT_EQ(std::string(LastLoadFailure()), c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DataFileRefusal,
    ::testing::Values(Refusal{"Fifo", MakeFifo, "is a FIFO, not a regular file"},
                      Refusal{"Directory", MakeDirectory, "is a directory, not a regular file"},
                      Refusal{"Device", LinkToDevNull, "is a device, not a regular file"},
                      Refusal{"Socket", MakeSocket, "is a socket, not a regular file"},
                      Refusal{"Missing", MakeNothing, "cannot be opened: No such file or directory"}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

// A reason belongs to the load that failed: the next one starts without it.
TEST_F(DataFileTest, EachLoadForgetsTheReasonBefore)
{
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    TgaImage image;
    EXPECT_FALSE(image.Load(Path("fifo").c_str()));
    ASSERT_NE(LastLoadFailure(), nullptr);
    const Bytes garbage(40, 0xA5);
    ASSERT_TRUE(folder_.Write("garbage.tga", garbage));
    EXPECT_FALSE(image.Load(Path("garbage.tga").c_str()));
    EXPECT_EQ(LastLoadFailure(), nullptr) << "a refused header gives no reason of its own";
}

}  // namespace
