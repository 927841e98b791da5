// The help page's arrangement: within a third of the window and inside it
// at every program's window size and at smaller ones, in columns where one
// is too tall, at the smaller scale where the larger does not fit; every
// key on it once, in the table's order down the columns.
#include "demos/Programs.h"
#include "overlay/BitmapFont.h"
#include "overlay/HelpPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Window {
    int width;
    int height;
};

TEST(HelpPage, FitsWithinAThirdOfEveryWindowItCan)
{
    for (const ProgramInfo& program : kPrograms) {
        for (const Window window : {Window{program.width, program.height}, Window{800, 600}, Window{640, 480},
                                    Window{480, 360}, Window{1920, 200}}) {
            SCOPED_TRACE(std::string(program.name) + " in " + std::to_string(window.width) + " x " +
                         std::to_string(window.height));
            const HelpLayout layout = LayOutHelp(program.input.keys, window.width, window.height);
            ASSERT_GT(layout.scale, 0);
            EXPECT_LE(layout.width, window.width);
            EXPECT_LE(layout.height, window.height);
            EXPECT_LE(3LL * layout.width * layout.height, 1LL * window.width * window.height);
            // The lines fill the band: the title, then a row per line.
            const std::vector<std::string> lines = HelpLines(program.input.keys, layout);
            ASSERT_EQ(static_cast<int>(lines.size()), 1 + layout.rowsPerColumn);
            EXPECT_EQ(layout.height, static_cast<int>(lines.size()) * font::kCellHeight * layout.scale + 2 * kHelpPadding);
            for (const std::string& line : lines) {
                EXPECT_LE(static_cast<int>(line.size()) * font::kCellWidth * layout.scale + 2 * kHelpPadding,
                          layout.width)
                    << line;
            }
        }
    }
}

TEST(HelpPage, ListsEveryKeyOnceDownTheColumns)
{
    constexpr KeyInfo keys[] = {
        {'1', "1", "One", "x"}, {'2', "2", "Two", "x"}, {'3', "3", "Three", "x"},
        {keycode::kHome, "Home", "reset", "x"}, kHelpKey,
    };
    // Tall and narrow: one column is too tall for a third, two fit.
    const HelpLayout two = LayOutHelp(TableRows(keys), 2000, 100);
    EXPECT_EQ(two.scale, 2);
    EXPECT_EQ(two.columns, 2);
    EXPECT_EQ(two.rowsPerColumn, 3);
    EXPECT_EQ(HelpLines(TableRows(keys), two),
              (std::vector<std::string>{"every key; F1 again hides this", "1    One    Home reset",
                                        "2    Two    F1 ? help", "3    Three"}))
        << "the labels padded to 4, the columns 10 characters wide and 2 apart";
    EXPECT_EQ(two.height, 4 * 18 + 8);
    EXPECT_EQ(two.width, 30 * 12 + 8) << "the title is the widest line";
    // Where the larger scale fits nowhere, the smaller one.
    const HelpLayout small = LayOutHelp(TableRows(keys), 400, 90);
    EXPECT_EQ(small.scale, 1);
    EXPECT_LE(3 * small.width * small.height, 400 * 90);
    // A window too small for any: the smallest page, at the smaller scale.
    const HelpLayout tiny = LayOutHelp(TableRows(keys), 60, 40);
    EXPECT_EQ(tiny.scale, 1);
    EXPECT_GT(3 * tiny.width * tiny.height, 60 * 40);
    // No keys, no page.
    EXPECT_EQ(LayOutHelp(Rows<KeyInfo>{}, 800, 600).scale, 0);
    EXPECT_TRUE(HelpLines(Rows<KeyInfo>{}, HelpLayout()).empty());
}

}  // namespace
