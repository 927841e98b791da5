// The TGA reader against small hand-built files written to a temporary
// folder: every image type, both row orders, packets crossing rows and the
// buffer's end, and every kind of file it must refuse.
#include "assets/DataFile.h"
#include "assets/TgaImage.h"
#include "testkit/TempFolder.h"
#include "tests/assets/TgaFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Writes a file into the folder and gives its path.
std::string Put(const TempFolder& folder, const std::string& name, const Bytes& bytes)
{
    EXPECT_TRUE(folder.Write(name, bytes)) << folder.File(name);
    return folder.File(name);
}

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
    TempFolder folder_{"velkor-tga"};
};

TEST_P(TgaFixtureTest, LoadsOrRefusesAsExpected)
{
    const TgaFixture& f = GetParam();
    ASSERT_FALSE(folder_.Path().empty());
    const std::string path = Put(folder_, f.name + ".tga", f.file);
    TgaImage image;
    ASSERT_EQ(image.Load(path.c_str()), f.loads);
    if (f.loads) {
        ExpectImage(image, f);
    } else {
        EXPECT_EQ(image.pixels, nullptr);
        // The refusal names its cause, on every system alike.
        const char* reason = LastLoadFailure();
        ASSERT_NE(reason, nullptr) << "no reason given";
        EXPECT_NE(std::string(reason).find(f.why), std::string::npos) << reason;
    }
}

// The same file loaded into an image that already holds other pixels: the
// earlier pixels go, and a refusal leaves none.
TEST_P(TgaFixtureTest, LoadOverAnEarlierImage)
{
    const TgaFixture& f = GetParam();
    const TgaFixture& first = Fixture("raw32_2x3_top");
    const std::string firstPath = Put(folder_, "first.tga", first.file);
    const std::string path = Put(folder_, f.name + ".tga", f.file);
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
    TempFolder folder("velkor-tga");
    TgaImage image;
    EXPECT_FALSE(image.Load((folder.Path() + "/missing.tga").c_str()));
    EXPECT_FALSE(image.Load(folder.Path().c_str()));  // a folder opens, but reads fail
    EXPECT_FALSE(image.Load(nullptr));
    EXPECT_EQ(image.pixels, nullptr);
}

TEST(TgaImage, ReloadAfterReleaseAndRepeatedLoads)
{
    TempFolder folder("velkor-tga");
    const TgaFixture& small = Fixture("raw24_1x1_id5");
    const TgaFixture& large = Fixture("rle24_run128");
    const std::string smallPath = Put(folder, "small.tga", small.file);
    const std::string largePath = Put(folder, "large.tga", large.file);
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
    TempFolder folder("velkor-tga");
    const std::string path = Put(folder, "d16.tga", TgaHeader(2, 7, 9, 16) + Bytes(126, 0));
    TgaImage image;
    EXPECT_FALSE(image.Load(path.c_str()));
    EXPECT_EQ(image.width, 7);
    EXPECT_EQ(image.height, 9);
    EXPECT_EQ(image.pixels, nullptr);
}

// A larger image in every layout the encoder writes, so rows are swapped
// through more than one row and packets of every length cross row ends.
TEST(TgaImage, LargerImagesInEveryLayout)
{
    TempFolder folder("velkor-tga");
    const int width = 37;
    const int height = 21;
    for (const int bits : {24, 32}) {
        const int channels = bits / 8;
        Bytes image;  // r, g, b (, a), bottom row first
        for (int i = 0; i < width * height; ++i) {
            const int v = (i / 5) % 3 == 0 ? i / 5 : i;  // stretches of equal pixels
            const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v * 7),
                                           static_cast<std::uint8_t>(v * 13), static_cast<std::uint8_t>(255 - v)};
            image.insert(image.end(), pixel, pixel + channels);
        }
        for (const bool runLength : {false, true}) {
            for (const bool topFirst : {false, true}) {
                SCOPED_TRACE(std::to_string(bits) + (runLength ? " bits, run-length" : " bits, uncompressed") +
                             (topFirst ? ", top first" : ""));
                const Bytes file = EncodeTga(width, height, image, TgaLayout{runLength, topFirst, bits});
                ASSERT_FALSE(file.empty());
                EXPECT_EQ(file[2], runLength ? 10 : 2);
                if (runLength) {
                    EXPECT_LT(file.size(), 18 + image.size()) << "the stretches are packed";
                }
                TgaImage loaded;
                ASSERT_TRUE(loaded.Load(Put(folder, "big.tga", file).c_str()));
                EXPECT_EQ(loaded.bitsPerPixel, bits);
                ASSERT_EQ(loaded.dataSize, image.size());
                EXPECT_EQ(Bytes(loaded.pixels, loaded.pixels + loaded.dataSize), image);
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
    for (const TgaFixture& f : TgaFixtures()) {
        const std::string path = SourcePath("tests/assets/fixtures/" + f.name + ".tga");
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path << " is missing";
        EXPECT_EQ(ReadBytes(path), f.file) << path << " differs from the fixture";
    }
}

}  // namespace
