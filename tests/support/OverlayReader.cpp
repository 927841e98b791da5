#include "tests/support/OverlayReader.h"

#include "overlay/BitmapFont.h"
#include "overlay/Overlay.h"

namespace {

bool IsText(const Rgb& c)
{
    // Brightness runs from 0 to 765. Sums from 200 to 600 are neither text nor band, which is how
    // ReadCell notices the scene.
    return Brightness(c) > 600;
}

bool IsBand(const Rgb& c)
{
    return Brightness(c) < 200;
}

// Whether any glyph of the font lights the cell's pixel: the others (the
// gaps between glyphs and lines) are band wherever the band is.
bool AnyGlyphLights(int x, int y)
{
    for (char c = font::kFirst; c <= font::kLast; ++c) {
        if (font::Lit(c, x, y)) {
            return true;
        }
    }
    return false;
}

// The cell's glyph, '?' for a pattern the font lacks, 0 for a cell that is
// not all band and text, or light where no glyph is (the band ended, on a
// light ground).
char ReadCell(const RgbImage& image, int left, int top, int scale)
{
    bool lit[font::kCellWidth][font::kCellHeight];
    for (int y = 0; y < font::kCellHeight; ++y) {
        for (int x = 0; x < font::kCellWidth; ++x) {
            const Rgb c = image.Pixel(left + x * scale, top + y * scale);
            if (c.r < 0 || (!IsText(c) && !IsBand(c))) {
                return 0;
            }
            lit[x][y] = IsText(c);
            if (lit[x][y] && !AnyGlyphLights(x, y)) {
                return 0;
            }
        }
    }
    for (char c = font::kFirst; c <= font::kLast; ++c) {
        bool same = true;
        for (int y = 0; y < font::kCellHeight && same; ++y) {
            for (int x = 0; x < font::kCellWidth && same; ++x) {
                same = lit[x][y] == font::Lit(c, x, y);
            }
        }
        if (same) {
            return c;
        }
    }
    return '?';
}

}  // namespace

std::vector<std::string> ReadBandText(const RgbImage& image, int scale, int maxLines, int maxChars)
{
    std::vector<std::string> lines;
    const int lineHeight = font::kCellHeight * scale;
    const int charWidth = font::kCellWidth * scale;
    for (int line = 0; line < maxLines; ++line) {
        std::string text;
        const int top = Overlay::kPadding + line * lineHeight;
        // The band's left padding, band colour on every row of a line of
        // it: where it is not, the band has ended (on a bright ground the
        // cells below it would read as text).
        bool inBand = true;
        for (int y = top; y < top + lineHeight && inBand; ++y) {
            const Rgb c = image.Pixel(1, y);
            inBand = c.r >= 0 && IsBand(c);
        }
        if (!inBand) {
            break;
        }
        for (int n = 0; n < maxChars; ++n) {
            const char c = ReadCell(image, Overlay::kPadding + n * charWidth, top, scale);
            if (c == 0) {
                break;
            }
            text += c;
        }
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        lines.push_back(text);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

std::vector<std::string> ReadOverlay(const RgbImage& image)
{
    return ReadBandText(image, Overlay::kScale, Overlay::kLines, Overlay::kLineChars);
}

std::string OverlayLine(const RgbImage& image, int line)
{
    const std::vector<std::string> lines = ReadOverlay(image);
    return line >= 0 && line < static_cast<int>(lines.size()) ? lines[line] : std::string();
}

bool NoOverlay(const RgbImage& image, const RgbImage& withoutOverlay)
{
    for (int y = 0; y < Overlay::kMaxHeight; ++y) {
        for (int x = 0; x < Overlay::kMaxWidth; ++x) {
            const Rgb a = image.Pixel(x, y);
            const Rgb b = withoutOverlay.Pixel(x, y);
            // Positions outside both pictures read as -1 in each and count as equal.
            if (a.r != b.r || a.g != b.g || a.b != b.b) {
                return false;
            }
        }
    }
    return true;
}
