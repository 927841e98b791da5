/*
 * Builds the line of keys by folding neighbours of one group into items, then dropping items until
 * the text is short enough. Joined gives both the length that is tested and the final text, so the
 * separators are counted too. The table itself is only read.
 */
#include "overlay/KeysLine.h"

#include <vector>

namespace {

struct Item {
    std::string text;
    // Set for F1 standing as an item of its own, which the trimming passes over.
    bool help;
};

// Compares the text, not the pointers; keys without a group never join a run, even side by side.
bool SameGroup(const KeyInfo& a, const KeyInfo& b)
{
    return a.group != nullptr && b.group != nullptr && std::string(a.group) == b.group;
}

bool IsRangeLabel(const char* label)
{
    return label[0] != '\0' && label[1] == '\0' &&
           ((label[0] >= '0' && label[0] <= '9') || (label[0] >= 'A' && label[0] <= 'Z'));
}

std::string Joined(const std::vector<Item>& items)
{
    std::string line;
    for (const Item& item : items) {
        line += (line.empty() ? "" : ", ") + item.text;
    }
    return line;
}

}  // namespace

std::string KeysLine(Rows<KeyInfo> keys, int maxChars)
{
    std::vector<Item> items;
    for (int n = 0; n < keys.count;) {
        const KeyInfo& first = keys[n];
        if (first.code == keycode::kEscape) {
            ++n;  // the shell's own, the same in every program
            continue;
        }
        int last = n;
        while (last + 1 < keys.count && SameGroup(first, keys[last + 1])) {
            ++last;
        }
        if (last > n) {
            // A run of digits or letters reads as a range ("1-7"), other keys one by one ("[ ]").
            const bool range = IsRangeLabel(first.label) && IsRangeLabel(keys[last].label);
            // For keys 1 to 4 the range adds just "-4" to "1"; the labels between are left out.
            std::string labels = first.label;
            for (int k = n + 1; k <= last; ++k) {
                if (!range || k == last) {
                    labels += std::string(range ? "-" : " ") + keys[k].label;
                }
            }
            items.push_back({labels + " " + first.group, false});
        } else {
            items.push_back({std::string(first.label) + " " + (first.group != nullptr ? first.group : first.name),
                             first.code == keycode::kF1});
        }
        n = last + 1;
    }
    // What the line cannot hold goes from the end, the help key kept.
    while (static_cast<int>(Joined(items).size()) > maxChars && !items.empty()) {
        // Looks for the last item that is not the help key. When that key alone is left it stays,
        // even if longer than maxChars.
        std::size_t drop = items.size() - 1;
        while (drop > 0 && items[drop].help) {
            --drop;
        }
        if (items[drop].help) {
            break;
        }
        items.erase(items.begin() + static_cast<long>(drop));
    }
    return Joined(items);
}
