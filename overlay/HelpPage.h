// The overlay's help page: every key of the program's key table with its
// name, under a title line, in as many columns as it takes to keep the
// page within a third of the window, at the overlay's scale where that
// fits and at half of it where it does not.
#pragma once

#include "shell/InputTable.h"

#include <string>
#include <vector>

struct HelpLayout {
    int scale = 0;          // screen pixels per font pixel; 0 for no keys
    int columns = 0;
    int rowsPerColumn = 0;
    int entryChars = 0;     // characters of the widest entry, which every column gets
    int width = 0;          // the band, pixels
    int height = 0;
};

// Pixels around the text inside the band, and characters between columns.
constexpr int kHelpPadding = 4;
constexpr int kHelpColumnGap = 2;

// The first arrangement, the larger scale and the fewer columns first, that
// lies inside the window and covers at most a third of it. A window too
// small for any gets the smallest page at the smaller scale.
HelpLayout LayOutHelp(Rows<KeyInfo> keys, int windowWidth, int windowHeight);

// "F1 ?   help": the key's labels, padded to labelChars, and its name.
std::string HelpEntry(const KeyInfo& key, int labelChars);

// The page's lines as drawn, top first: the title, then a line for each
// row of the columns, the entries padded to their column.
std::vector<std::string> HelpLines(Rows<KeyInfo> keys, const HelpLayout& layout);
