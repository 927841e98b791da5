// The overlay's line of keys from a key table: ranges for a group, what the
// line has no room for left out from the end but the help key, Escape left
// out.
#include "overlay/KeysLine.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

constexpr KeyInfo kKeys[] = {
    {'1', "1", "One", "x", "path"}, {'2', "2", "Two", "x", "path"}, {'3', "3", "Three", "x", "path"},
    {'C', "C", "clear", "x"},       {'9', "9", "Nine", "x", "other"}, kHideKey,
    {keycode::kEscape, "Escape", "quit", "x"},
    {keycode::kF1, "F1", "help", "x", nullptr, keycode::kSlash, "?"},
};

Rows<KeyInfo> First(int count)
{
    return Rows<KeyInfo>{kKeys, count};
}

TEST(KeysLine, NamesTheKeysAsTheLineHoldsThem)
{
    const Rows<KeyInfo> all = TableRows(kKeys);
    const struct {
        Rows<KeyInfo> keys;
        int room;
        std::string line;
    } cases[] = {
        {all, 80, "1-3 path, C clear, 9 other, H hide, F1 help"},
        // Short of room: from the end, the help key kept.
        {all, 42, "1-3 path, C clear, 9 other, F1 help"},
        {all, 30, "1-3 path, C clear, F1 help"},
        {all, 7, "F1 help"},
        {all, 3, "F1 help"},
        // A group of one reads as its group; no help key, nothing kept.
        {Rows<KeyInfo>{kKeys + 2, 2}, 80, "3 path, C clear"},
        {First(4), 9, "1-3 path"},
        {First(4), 5, ""},
        {Rows<KeyInfo>{}, 42, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeysLine(c.keys, c.room), c.line) << c.room;
    }
}

}  // namespace
