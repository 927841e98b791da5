/*
 * Arranges the key table into a page of text and measures the band behind it. LayOutHelp tries
 * arrangements until one fits the window, and HelpLines then turns the chosen one into strings.
 * Both measure entries through the same helpers, so HelpLines must be given the table its layout
 * was made from. Nothing is drawn or kept here.
 */
#include "overlay/HelpPage.h"

#include "overlay/BitmapFont.h"

#include <cstring>

namespace {

// Tried in this order, so scale 2 wins whenever one of its column counts fits.
constexpr int kScales[] = {2, 1};
constexpr int kMostColumns = 6;

// "F1 ?" for a key with a second one.
std::string Labels(const KeyInfo& key)
{
    std::string labels = key.label;
    if (key.alsoCode != 0 && key.alsoLabel != nullptr) {
        labels += std::string(" ") + key.alsoLabel;
    }
    return labels;
}

int LabelChars(Rows<KeyInfo> keys)
{
    int widest = 0;
    for (const KeyInfo& key : keys) {
        const int chars = static_cast<int>(Labels(key).size());
        widest = chars > widest ? chars : widest;
    }
    return widest;
}

// The title names the key that closes the page again.
std::string Title(Rows<KeyInfo> keys)
{
    const KeyInfo* help = FindKey(keys, keycode::kF1);
    return help != nullptr ? std::string("every key; ") + help->label + " again hides this" : "every key";
}

// Rows are rounded up so that no key is lost: 10 keys in 3 columns give (10 + 2) / 3 = 4. The
// title adds a row and widens the band where it is longer than the columns. With entries of 12
// characters the line is 3 * 12 + 2 * 2 = 40 characters, at scale 2 a band of 488 x 98 pixels.
HelpLayout Arrange(Rows<KeyInfo> keys, int scale, int columns)
{
    HelpLayout layout;
    layout.scale = scale;
    layout.columns = columns;
    layout.rowsPerColumn = (keys.count + columns - 1) / columns;
    const int labelChars = LabelChars(keys);
    for (const KeyInfo& key : keys) {
        const int chars = static_cast<int>(HelpEntry(key, labelChars).size());
        layout.entryChars = chars > layout.entryChars ? chars : layout.entryChars;
    }
    int lineChars = columns * layout.entryChars + (columns - 1) * kHelpColumnGap;
    const int titleChars = static_cast<int>(Title(keys).size());
    lineChars = titleChars > lineChars ? titleChars : lineChars;
    layout.width = lineChars * font::kCellWidth * scale + 2 * kHelpPadding;
    layout.height = (1 + layout.rowsPerColumn) * font::kCellHeight * scale + 2 * kHelpPadding;
    return layout;
}

bool Fits(const HelpLayout& layout, int windowWidth, int windowHeight)
{
    // Multiplied in 64 bits, since three times an area can pass the range of int.
    const long long band = static_cast<long long>(layout.width) * layout.height;
    const long long window = static_cast<long long>(windowWidth) * windowHeight;
    return layout.width <= windowWidth && layout.height <= windowHeight && 3 * band <= window;
}

}  // namespace

std::string HelpEntry(const KeyInfo& key, int labelChars)
{
    std::string entry = Labels(key);
    // Labels longer than labelChars stay whole; resizing to the smaller number would cut them.
    entry.resize(static_cast<std::size_t>(labelChars > static_cast<int>(entry.size()) ? labelChars : entry.size()),
                 ' ');
    return entry + " " + key.name;
}

HelpLayout LayOutHelp(Rows<KeyInfo> keys, int windowWidth, int windowHeight)
{
    if (keys.count <= 0) {
        return HelpLayout();
    }
    // Scale 0 marks that no candidate is held yet; of equal areas the earlier one stays.
    HelpLayout smallest;
    for (const int scale : kScales) {
        for (int columns = 1; columns <= kMostColumns && columns <= keys.count; ++columns) {
            const HelpLayout layout = Arrange(keys, scale, columns);
            if (Fits(layout, windowWidth, windowHeight)) {
                return layout;
            }
            if (smallest.scale == 0 || static_cast<long long>(layout.width) * layout.height <
                                           static_cast<long long>(smallest.width) * smallest.height) {
                smallest = layout;
            }
        }
    }
    return smallest;
}

std::vector<std::string> HelpLines(Rows<KeyInfo> keys, const HelpLayout& layout)
{
    std::vector<std::string> lines;
    if (layout.scale == 0) {
        return lines;
    }
    lines.push_back(Title(keys));
    const int labelChars = LabelChars(keys);
    for (int row = 0; row < layout.rowsPerColumn; ++row) {
        std::string line;
        for (int column = 0; column < layout.columns; ++column) {
            // Keys run down a column before the next begins: 7 keys in 3 columns make 3 rows, and
            // row 1 takes keys 1 and 4, then stops because 7 is past the end.
            const int n = column * layout.rowsPerColumn + row;
            if (n >= keys.count) {
                break;
            }
            if (column > 0) {
                line.resize(static_cast<std::size_t>(column * (layout.entryChars + kHelpColumnGap)), ' ');
            }
            line += HelpEntry(keys[n], labelChars);
        }
        lines.push_back(line);
    }
    return lines;
}
