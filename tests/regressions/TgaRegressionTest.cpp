// Every file under tests/regressions/tga (damaged or hostile TGA files, and
// any input the fuzzer has found) must load without a crash and with a clean
// result: refused with no pixel data, or loaded with the header's size and
// exactly width x height x (depth / 8) readable pixel bytes.
#include "assets/TgaImage.h"
#include "testkit/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path InputFolder()
{
    return SourcePath("tests/regressions/tga");
}

std::vector<std::string> InputNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(InputFolder(), error)) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class TgaRegression : public testing::TestWithParam<std::string> {};

TEST_P(TgaRegression, LoadsCleanlyOrIsRefused)
{
    // The reader takes a narrow name (on Windows fs::path holds a wide one).
    const std::string path = (InputFolder() / GetParam()).string();
    const Bytes file = ReadBytes(path);

    TgaImage image;
    const bool loaded = image.Load(path.c_str());
    if (!loaded) {
        EXPECT_EQ(image.pixels, nullptr) << "a refused file must leave no pixel data";
        return;
    }

    ASSERT_GE(file.size(), 18u) << "a file shorter than the header was accepted";
    ASSERT_NE(image.pixels, nullptr);
    const std::uint32_t width = file[12] | (file[13] << 8);
    const std::uint32_t height = file[14] | (file[15] << 8);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    const std::uint64_t expected = std::uint64_t{width} * height * (file[16] / 8);
    ASSERT_EQ(std::uint64_t{image.dataSize}, expected) << "dataSize disagrees with the header";

    // Touch every byte: a buffer shorter than dataSize shows as an overrun
    // under AddressSanitizer, and the sum keeps the reads from being dropped.
    std::uint64_t sum = 0;
    for (std::uint32_t i = 0; i < image.dataSize; ++i) {
        sum += image.pixels[i];
    }
    EXPECT_LE(sum, std::uint64_t{255} * image.dataSize);

    image.Release();
    EXPECT_EQ(image.pixels, nullptr);
}

std::string TestName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Inputs, TgaRegression, testing::ValuesIn(InputNames()), TestName);

TEST(TgaRegressionInputs, FolderIsNotEmpty)
{
    EXPECT_FALSE(InputNames().empty()) << "no inputs found under " << InputFolder();
}

}  // namespace
