// icongen, which draws the menu icons from the programs' screenshots at
// build time: each size a mean of the square it covers, and a picture it
// cannot use (not a PNG, cut short, a square outside it) refused with one
// line naming the file and why, and no icon written.
#include "testkit/Files.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A PNG read back through libpng: width, height and RGB bytes; empty when unreadable.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

Decoded ReadPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded decoded;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return decoded;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return decoded;
    }
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.rgb = std::move(rgb);
    return decoded;
}

// Runs icongen; its exit code, with what it printed in *printed.
int IconGen(const TempFolder& folder, const std::string& arguments, std::string* printed)
{
    const std::string log = folder.File("icongen.log");
    const std::string command = "'" VELKOR_ICONGEN "' " + arguments + " >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    *printed = ReadText(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// Right of the teapot Mirrorcopy's screenshot is its clear colour (179, 77,
// 77): the icons of that square are that colour throughout, at every size.
// The square around the teapot is a mix, unlike it.
TEST(IconGen, EachSizeIsTheMeanOfItsSquare)
{
    const TempFolder folder("velkor-icongen");
    const std::string picture = Quoted(SourcePath("docs/mirrorcopy.png"));
    std::string printed;
    ASSERT_EQ(IconGen(folder, picture + " 680 100 100 plain " + Quoted(folder.Path()) + " 1 3 16", &printed), 0)
        << printed;
    for (int size : {1, 3, 16}) {
        SCOPED_TRACE(size);
        const Decoded icon = ReadPng(folder.File(std::to_string(size) + "x" + std::to_string(size) + "/apps/plain.png"));
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        for (std::size_t at = 0; at < icon.rgb.size(); at += 3) {
            EXPECT_NEAR(icon.rgb[at], 179, 1);
            EXPECT_NEAR(icon.rgb[at + 1], 77, 1);
            EXPECT_NEAR(icon.rgb[at + 2], 77, 1);
        }
    }
    ASSERT_EQ(IconGen(folder, picture + " 200 150 300 teapot " + Quoted(folder.Path()) + " 1", &printed), 0)
        << printed;
    const Decoded teapot = ReadPng(folder.File("1x1/apps/teapot.png"));
    ASSERT_EQ(teapot.rgb.size(), 3u);
    EXPECT_GT(teapot.rgb[1], 77 + 20) << "the teapot's green is in the mean";
}

struct Refusal {
    const char* name;
    const char* contents;  // written as the picture; null: the real screenshot
    const char* square;
    const char* says;
};

class IconGenRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(IconGenRefuses, WithOneLineAndNoIcon)
{
    const Refusal& refusal = GetParam();
    const TempFolder folder("velkor-icongen");
    std::string picture = SourcePath("docs/mirrorcopy.png");
    if (refusal.contents != nullptr && std::string(refusal.contents) == "missing") {
        picture = folder.File("nowhere.png");
    } else if (refusal.contents != nullptr) {
        std::string contents = refusal.contents;
        if (contents == "cut") {
            const Bytes real = ReadBytes(picture);
            contents.assign(real.begin(), real.begin() + 200);
        }
        ASSERT_TRUE(folder.Write("picture.png", contents));
        picture = folder.File("picture.png");
    }
    std::string printed;
    EXPECT_EQ(IconGen(folder, Quoted(picture) + " " + refusal.square + " icon " + Quoted(folder.File("out")) + " 16",
                      &printed),
              1);
    EXPECT_EQ(printed.rfind("icongen: ", 0), 0u) << printed;
    EXPECT_NE(printed.find(refusal.says), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
    EXPECT_FALSE(std::filesystem::exists(folder.File("out/16x16/apps/icon.png")));
}

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

INSTANTIATE_TEST_SUITE_P(Pictures, IconGenRefuses,
                         testing::Values(Refusal{"NotAPng", "GIF89a and then some", "0 0 16", "cannot be read"},
                                         Refusal{"CutShort", "cut", "0 0 16", "cannot be read"},
                                         Refusal{"Missing", "missing", "0 0 16", "No such file"},
                                         Refusal{"SquareOutside", nullptr, "700 500 200", "is not inside"}),
                         [](const testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

}  // namespace
