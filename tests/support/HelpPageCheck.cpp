/*
 * Compares a frame showing the help page with the same frame without it and gathers every problem
 * into one text, so a single run shows all that is wrong. The first pass counts changed pixels
 * inside and outside the band. The second reads the band back as lines of text and looks for each
 * key in them with Names. When anything failed, the lines read are added at the end.
 */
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
    // The labels may also occur inside another word, so the search goes on after a bad hit. For
    // label "S" and name "Save" in "Shift S  Save", the hit at 0 is followed by "h" and passed
    // over; the one at 6 stands alone, and the name is found at 9.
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
        // Only the start of the rest is compared, as another column's entry may follow on the same
        // line.
        if (line.compare(name, std::string(key.name).size(), key.name) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string HelpPageProblems(const RgbImage& page, const RgbImage& without, Rows<KeyInfo> keys,
                             const HelpLayout& layout, int noise)
{
    std::string problems;
    const int width = page.Width();
    const int height = page.Height();
    // Multiplying in 64 bits avoids both overflow and the rounding of a division. In a window of
    // 1280 x 1024, a band of 640 x 682 passes (1309440 against 1310720) and one of 640 x 683 does
    // not.
    if (layout.scale == 0 || layout.width > width || layout.height > height ||
        3LL * layout.width * layout.height > 1LL * width * height) {
        problems += "a band of " + std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                    " is not within a third of " + std::to_string(width) + " x " + std::to_string(height) + "\n";
    }
    // Nothing changed outside the band; inside it, the band is there.
    int outside = 0;
    int inside = 0;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb a = page.Pixel(x, y);
            const Rgb b = without.Pixel(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b) {
                continue;
            }
            if (x < layout.width && y < layout.height) {
                ++inside;
            } else {
                ++outside;
                // The two maxima are kept apart: changes at (900, 10) and (20, 700) are reported
                // as far as 900, 700.
                right = x > right ? x : right;
                bottom = y > bottom ? y : bottom;
            }
        }
    }
    if (inside == 0) {
        problems += "no page: the frame is as without the overlay\n";
    }
    if (outside > noise) {
        problems += std::to_string(outside) + " pixels changed outside the page's band of " +
                    std::to_string(layout.width) + " x " + std::to_string(layout.height) + ", as far as " +
                    std::to_string(right) + ", " + std::to_string(bottom) + "\n";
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
