// Mirrorcopy's read-out as a picture of lit and unlit pixels, in a text
// file the native and the browser tests compare against: what OpenGL's own
// glBitmap draws of GLUT's Helvetica 18 (mirrorcopy_scene holds the file to
// Mesa's), which the page's bitmaps must draw pixel for pixel.
//
// The file: a line "text: TEXT", a line "prefix: N" (the columns of "FPS=",
// the same in every read-out), then one line a pixel row, the top row
// first, 'X' lit and '.' not, from the window's left edge, the last line
// the window's bottom row.
#pragma once

#include "testkit/Image.h"

#include <string>
#include <vector>

struct ReadOutPicture {
    std::string text;
    int prefixColumns = 0;
    std::vector<std::string> rows;  // top row first

    int Width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int Height() const { return static_cast<int>(rows.size()); }
};

// The picture in the file, or false (with the reason) when it is not one:
// rows of one length, of 'X' and '.' only, a prefix inside them.
bool LoadReadOutPicture(const std::string& path, ReadOutPicture& picture, std::string& failure);

// The lower-left `width` x `height` pixels of a GL read-back (bottom row
// first), 'X' where `lit` holds, as rows the top row first: the file's form,
// so that a failure shows both pictures.
template <class Lit>
std::vector<std::string> PictureRows(const RgbImage& image, int width, int height, Lit lit)
{
    std::vector<std::string> rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row += lit(image.Pixel(x, y)) ? 'X' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// The rows one a line, for a failure message.
std::string PictureText(const std::vector<std::string>& rows);
