#include "tests/support/HelpPageCheck.h"

#include "tests/support/OverlayReader.h"

#include <vector>

namespace {

// The line holds the key's labels and, after spaces only, its name.
bool Names(const std::string& line, const KeyInfo& key)
{
    std::string labels = key.label;
    if (key.alsoCode != 0 && key.alsoLabel != nullptr) {
        labels += std::string(" ") + key.alsoLabel;
    }
    for (std::size_t at = line.find(labels); at != std::string::npos; at = line.find(labels, at + 1)) {
        if (at > 0 && line[at - 1] != ' ') {
            continue;
        }
        std::size_t name = at + labels.size();
        if (name >= line.size() || line[name] != ' ') {
            continue;
        }
        while (name < line.size() && line[name] == ' ') {
            ++name;
        }
        if (line.compare(name, std::string(key.name).size(), key.name) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string HelpPageProblems(const RgbImage& page, const RgbImage& without, Rows<KeyInfo> keys,
                             const HelpLayout& layout)
{
    std::string problems;
    const int width = page.Width();
    const int height = page.Height();
    // Where the frame changed: from the top-left corner, within a third.
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb a = page.Pixel(x, y);
            const Rgb b = without.Pixel(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) {
                right = x > right ? x : right;
                bottom = y > bottom ? y : bottom;
            }
        }
    }
    if (right < 0) {
        return "no page: the frame is as without the overlay";
    }
    const long long covered = static_cast<long long>(right + 1) * (bottom + 1);
    if (3 * covered > static_cast<long long>(width) * height) {
        problems += "the page changes " + std::to_string(right + 1) + " x " + std::to_string(bottom + 1) +
                    " pixels, more than a third of " + std::to_string(width) + " x " + std::to_string(height) + "\n";
    }
    if (right + 1 > layout.width || bottom + 1 > layout.height) {
        problems += "the page reaches " + std::to_string(right + 1) + " x " + std::to_string(bottom + 1) +
                    ", beyond its band of " + std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                    "\n";
    }
    // Every key, by its labels and its name, in the text read back.
    const std::vector<std::string> lines = ReadBandText(page, layout.scale, 1 + layout.rowsPerColumn, 400);
    for (const KeyInfo& key : keys) {
        bool found = false;
        for (std::size_t n = 1; n < lines.size() && !found; ++n) {
            found = Names(lines[n], key);
        }
        if (!found) {
            problems += std::string("no entry \"") + key.label + " ... " + key.name + "\" on the page\n";
        }
    }
    if (!problems.empty()) {
        problems += "the page reads:\n";
        for (const std::string& line : lines) {
            problems += "  |" + line + "|\n";
        }
    }
    return problems;
}
