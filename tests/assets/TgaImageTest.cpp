// The TGA reader against small hand-built files written to a temporary
// folder: every image type, both row orders, packets crossing rows and the
// buffer's end, and every kind of file it must refuse.
#include "assets/TgaImage.h"
#include "tests/assets/TgaFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/velkor_tga_XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempFolder()
    {
        if (!path_.empty()) {
            const std::string command = "rm -rf '" + path_ + "'";
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "could not remove %s\n", path_.c_str());
            }
        }
    }
    const std::string& Path() const { return path_; }
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        const std::string file = path_ + "/" + name;
        EXPECT_TRUE(WriteBytes(file, bytes)) << file;
        return file;
    }

private:
    std::string path_;
};

const TgaFixture& Fixture(const std::string& name)
{
    for (const TgaFixture& f : TgaFixtures()) {
        if (f.name == name) {
            return f;
        }
    }
    ADD_FAILURE() << "no fixture " << name;
    return TgaFixtures().front();
}

void ExpectImage(const TgaImage& image, const TgaFixture& f)
{
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.bitsPerPixel, f.bitsPerPixel);
    EXPECT_EQ(image.format, f.format);
    EXPECT_EQ(image.width, f.width);
    EXPECT_EQ(image.height, f.height);
    ASSERT_EQ(image.dataSize, f.pixels.size());
    EXPECT_EQ(Bytes(image.pixels, image.pixels + image.dataSize), f.pixels);
}

class TgaFixtureTest : public ::testing::TestWithParam<TgaFixture> {
protected:
    TempFolder folder_;
};

TEST_P(TgaFixtureTest, LoadsOrRefusesAsExpected)
{
    const TgaFixture& f = GetParam();
    ASSERT_FALSE(folder_.Path().empty());
    const std::string path = folder_.Write(f.name + ".tga", f.file);
    TgaImage image;
    ASSERT_EQ(image.Load(path.c_str()), f.loads);
    if (f.loads) {
        ExpectImage(image, f);
    } else {
        EXPECT_EQ(image.pixels, nullptr);
    }
}

// The same file loaded into an image that already holds other pixels: the
// earlier pixels go, and a refusal leaves none.
TEST_P(TgaFixtureTest, LoadOverAnEarlierImage)
{
    const TgaFixture& f = GetParam();
    const TgaFixture& first = Fixture("raw32_2x3_top");
    const std::string firstPath = folder_.Write("first.tga", first.file);
    const std::string path = folder_.Write(f.name + ".tga", f.file);
    TgaImage image;
    ASSERT_TRUE(image.Load(firstPath.c_str()));
    ASSERT_EQ(image.Load(path.c_str()), f.loads);
    if (f.loads) {
        ExpectImage(image, f);
    } else {
        EXPECT_EQ(image.pixels, nullptr);
    }
    image.Release();
    EXPECT_EQ(image.pixels, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TgaFixtureTest, ::testing::ValuesIn(TgaFixtures()),
                         [](const ::testing::TestParamInfo<TgaFixture>& param) { return param.param.name; });

TEST(TgaImage, NewImageHoldsNoPixelsAndReleaseIsHarmless)
{
    TgaImage image;
    EXPECT_EQ(image.pixels, nullptr);
    image.Release();
    image.Release();
    EXPECT_EQ(image.pixels, nullptr);
}

TEST(TgaImage, RefusesWhatCannotBeOpenedOrRead)
{
    TempFolder folder;
    TgaImage image;
    EXPECT_FALSE(image.Load((folder.Path() + "/missing.tga").c_str()));
    EXPECT_FALSE(image.Load(folder.Path().c_str()));  // a folder opens, but reads fail
    EXPECT_FALSE(image.Load(nullptr));
    EXPECT_EQ(image.pixels, nullptr);
}

TEST(TgaImage, ReloadAfterReleaseAndRepeatedLoads)
{
    TempFolder folder;
    const TgaFixture& small = Fixture("raw24_1x1_id5");
    const TgaFixture& large = Fixture("rle24_run128");
    const std::string smallPath = folder.Write("small.tga", small.file);
    const std::string largePath = folder.Write("large.tga", large.file);
    TgaImage image;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(image.Load(largePath.c_str()));
        ExpectImage(image, large);
        ASSERT_TRUE(image.Load(smallPath.c_str()));
        ExpectImage(image, small);
        image.Release();
        EXPECT_EQ(image.pixels, nullptr);
    }
}

// A refusal at the depth test has already taken the size from the header.
TEST(TgaImage, DepthRefusalKeepsTheHeaderSize)
{
    TempFolder folder;
    const std::string path = folder.Write("d16.tga", TgaHeader(2, 7, 9, 16) + Bytes(126, 0));
    TgaImage image;
    EXPECT_FALSE(image.Load(path.c_str()));
    EXPECT_EQ(image.width, 7);
    EXPECT_EQ(image.height, 9);
    EXPECT_EQ(image.pixels, nullptr);
}

// A larger image in all four layouts, so rows are swapped through more than
// one row and packets of every length cross row ends.
TEST(TgaImage, LargerImagesInEveryLayout)
{
    TempFolder folder;
    const int width = 37;
    const int height = 21;
    Bytes stored;  // b, g, r, a as in the file, rows in file order
    for (int i = 0; i < width * height; ++i) {
        const int run = (i / 5) % 3 == 0;  // stretches of equal pixels
        const int v = run ? (i / 5) : i;
        stored.insert(stored.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v * 7),
                                     static_cast<std::uint8_t>(v * 13), static_cast<std::uint8_t>(255 - v)});
    }
    // Run-length encoding of stored, greedy, packets up to 128 pixels.
    Bytes encoded;
    int i = 0;
    const int count = width * height;
    const auto same = [&](int a, int b) { return std::memcmp(&stored[4 * a], &stored[4 * b], 4) == 0; };
    while (i < count) {
        int run = 1;
        while (i + run < count && run < 128 && same(i, i + run)) {
            ++run;
        }
        if (run > 1) {
            encoded.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            encoded.insert(encoded.end(), &stored[4 * i], &stored[4 * i] + 4);
        } else {
            int raw = 1;
            while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1))) {
                ++raw;
            }
            encoded.push_back(static_cast<std::uint8_t>(raw - 1));
            encoded.insert(encoded.end(), &stored[4 * i], &stored[4 * (i + raw)]);
            run = raw;
        }
        i += run;
    }

    for (const bool runLength : {false, true}) {
        for (const bool topFirst : {false, true}) {
            SCOPED_TRACE(std::string(runLength ? "run-length" : "uncompressed") + (topFirst ? ", top first" : ""));
            const Bytes file = TgaHeader(runLength ? 10 : 2, width, height, 32, topFirst ? 0x28 : 0x08) +
                               (runLength ? encoded : stored);
            const std::string path = folder.Write("big.tga", file);
            TgaImage image;
            ASSERT_TRUE(image.Load(path.c_str()));
            ASSERT_EQ(image.dataSize, static_cast<std::uint32_t>(count * 4));
            for (int row = 0; row < height; ++row) {
                const int fileRow = topFirst ? height - 1 - row : row;
                for (int x = 0; x < width; ++x) {
                    const std::uint8_t* got = image.pixels + 4 * (row * width + x);
                    const std::uint8_t* want = &stored[4 * (fileRow * width + x)];
                    ASSERT_EQ(got[0], want[2]) << row << "," << x;
                    ASSERT_EQ(got[1], want[1]) << row << "," << x;
                    ASSERT_EQ(got[2], want[0]) << row << "," << x;
                    ASSERT_EQ(got[3], want[3]) << row << "," << x;
                }
            }
        }
    }
}

// The fixtures also live as files for the fuzzer's corpus. With
// VELKOR_WRITE_TGA_FIXTURES=<folder> this writes them there instead.
TEST(TgaImage, FixtureFilesAreCurrent)
{
    if (const char* out = std::getenv("VELKOR_WRITE_TGA_FIXTURES")) {
        for (const TgaFixture& f : TgaFixtures()) {
            ASSERT_TRUE(WriteBytes(std::string(out) + "/" + f.name + ".tga", f.file));
        }
        return;
    }
    const char* source = std::getenv("VELKOR_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string folder = std::string(source) + "/tests/assets/fixtures/";
    for (const TgaFixture& f : TgaFixtures()) {
        const std::string path = folder + f.name + ".tga";
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0) << path << " is missing";
        EXPECT_EQ(ReadBytes(path), f.file) << path << " differs from the fixture";
    }
}

}  // namespace
