// Our own bitmap font: 5 x 7 glyphs with two rows of descender for the
// printable ASCII characters, in cells of 6 x 9 pixels (one blank column
// between glyphs). The overlay draws it from one small texture with plain
// textured quads, which every OpenGL and WebGL through emscripten can do,
// where glBitmap and the GLUT fonts are not everywhere.
#pragma once

namespace font {

constexpr int kCellWidth = 6;   // glyph columns 0-4 and a blank column
constexpr int kCellHeight = 9;  // body rows 0-6 from the top, descender rows 7-8
constexpr char kFirst = ' ';
constexpr char kLast = '~';
constexpr int kGlyphs = kLast - kFirst + 1;

// The character a glyph is drawn for: itself when the font has it, else '?'.
char Drawn(char c);

// Whether the pixel at column x (0 to kCellWidth - 1, from the left) and
// row y (0 to kCellHeight - 1, from the top) of c's cell is lit.
bool Lit(char c, int x, int y);

}  // namespace font
