// Bitmaps in the browser (glRasterPos, glBitmap), which WebGL has no notion
// of and the web backend draws itself (platform/web/gl/Bitmaps.js): every
// pixel of the window against the picture worked out here from the bits, as
// OpenGL defines it, on a real WebGL context in headless Chromium; and
// Mirrorcopy's first read-out, GLUT's Helvetica 18 through them, against
// the picture OpenGL's own bitmaps draw of it (fixtures/fps-readout.txt,
// held to Mesa's by mirrorcopy_scene).
#include "platform/GLee.h"
#include "testkit/GlTestWindow.h"
#include "testkit/MirrorcopyColours.h"
#include "tests/support/ReadOutPicture.h"
#include "tests/texturecopy/MirrorcopyWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 64;

// One glBitmap call: its bits (rows bottom first, each row starting on the
// unpack alignment, bits most significant first) and its arguments.
struct Bitmap {
    int width = 0, height = 0, alignment = 4;
    float xorig = 0.0f, yorig = 0.0f, xmove = 0.0f, ymove = 0.0f;
    std::vector<GLubyte> bytes;

    int RowBytes() const { return (((width + 7) / 8) + alignment - 1) / alignment * alignment; }
    bool Bit(int column, int row) const
    {
        return ((bytes[static_cast<std::size_t>(row * RowBytes() + column / 8)] >> (7 - column % 8)) & 1) != 0;
    }
};

Bitmap RandomBitmap(std::mt19937& random, int width, int height, int alignment)
{
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.alignment = alignment;
    bitmap.bytes.resize(static_cast<std::size_t>(bitmap.RowBytes() * height));
    for (GLubyte& byte : bitmap.bytes) {
        byte = static_cast<GLubyte>(random() & 0xFF);
    }
    return bitmap;
}

// The window as OpenGL defines what the bitmaps draw: the set bits at the
// raster position less the origin (rounded down), in the colour current when
// the position was set, inside the scissor box when the test is on, through
// the colour mask; the raster position moving on by each call's move.
class ExpectedWindow {
public:
    ExpectedWindow(int width, int height, Rgb background)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), background)
    {
    }

    void Draw(const Bitmap& bitmap, double& rasterX, double& rasterY, Rgb colour, const bool mask[3],
              const int* scissor)
    {
        const int left = static_cast<int>(std::floor(rasterX - bitmap.xorig));
        const int bottom = static_cast<int>(std::floor(rasterY - bitmap.yorig));
        for (int row = 0; row < bitmap.height; ++row) {
            for (int column = 0; column < bitmap.width; ++column) {
                const int x = left + column;
                const int y = bottom + row;
                const bool inScissor = scissor == nullptr || (x >= scissor[0] && x < scissor[0] + scissor[2] &&
                                                              y >= scissor[1] && y < scissor[1] + scissor[3]);
                if (!bitmap.Bit(column, row) || x < 0 || y < 0 || x >= width_ || y >= height_ || !inScissor) {
                    continue;
                }
                Rgb& pixel = pixels_[static_cast<std::size_t>(y * width_ + x)];
                pixel = Rgb{mask[0] ? colour.r : pixel.r, mask[1] ? colour.g : pixel.g, mask[2] ? colour.b : pixel.b};
            }
        }
        rasterX += bitmap.xmove;
        rasterY += bitmap.ymove;
    }

    Rgb Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};

bool Same(const Rgb& a, const Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class WebBitmaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Open(kSize, kSize));
        ASSERT_TRUE(GLeeInit());
        // One unit a pixel, window (0, 0) at the lower-left corner.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kSize, 0.0, kSize, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The colour a fragment of this colour stores (a pixel drawn in it):
    // what a bitmap drawn in it must show.
    Rgb Stored(float r, float g, float b)
    {
        glColor3f(r, g, b);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(1.0f, 0.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(0.0f, 1.0f);
        glEnd();
        const Rgb stored = window.BackPixel(0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        return stored;
    }

    // Every pixel of the window against the expected one; the first few
    // that differ, named.
    void ExpectWindow(const ExpectedWindow& expected, const std::string& what)
    {
        const RgbImage shown = window.ReadBack(0, 0, kSize, kSize);
        int wrong = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Rgb a = shown.Pixel(x, y);
                const Rgb b = expected.Pixel(x, y);
                if (!Same(a, b) && ++wrong <= 5) {
                    ADD_FAILURE() << what << ": pixel " << x << ", " << y << " is " << a.r << " " << a.g << " " << a.b
                                  << ", not " << b.r << " " << b.g << " " << b.b;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << what;
    }

    GlTestWindow window;
};

// A table of single bitmaps: widths that end inside a byte, every unpack
// alignment, raster positions between pixels and origins that put the
// bitmap partly off the window, a colour of its own, a scissor box that
// cuts it and a colour mask; the depth test on passes it, as a bitmap at
// the near half of a cleared depth buffer passes it in OpenGL.
TEST_F(WebBitmaps, EachBitLandsWhereOpenGlPutsIt)
{
    struct Case {
        const char* what;
        int width, height, alignment;
        float rasterX, rasterY, xorig, yorig;
        float r, g, b;
        bool scissor, maskGreen, depthTest;
    };
    const Case cases[] = {
        {"a byte wide", 8, 2, 1, 32.0f, 32.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, false, false, false},
        {"13 bits, rows of 4 bytes", 13, 5, 4, 10.0f, 40.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, false, false, false},
        {"between pixels", 19, 7, 2, 10.7f, 20.3f, 0.2f, 0.9f, 0.5f, 0.25f, 1.0f, false, false, false},
        {"rows of 8 bytes", 33, 9, 8, 5.5f, 5.5f, 0.0f, 0.0f, 0.2f, 0.8f, 0.4f, false, false, false},
        {"off the lower-left corner", 24, 20, 1, 3.0f, 2.0f, 9.0f, 11.0f, 1.0f, 0.0f, 0.0f, false, false, false},
        {"off the upper-right corner", 30, 30, 4, 50.0f, 52.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, false, false, false},
        {"cut by the scissor box", 40, 30, 4, 8.0f, 8.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, true, false, false},
        {"green masked", 20, 20, 4, 20.0f, 20.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, false, true, false},
        {"with the depth test on", 16, 16, 4, 30.0f, 30.0f, 0.0f, 0.0f, 0.7f, 0.3f, 0.9f, false, false, true},
        {"larger than a glyph", 100, 40, 4, 0.0f, 10.0f, 20.0f, 0.0f, 1.0f, 0.5f, 0.0f, false, false, false},
    };
    const int box[4] = {12, 14, 20, 9};
    std::mt19937 random(26);
    for (const Case& c : cases) {
        const Rgb colour = Stored(c.r, c.g, c.b);
        Bitmap bitmap = RandomBitmap(random, c.width, c.height, c.alignment);
        bitmap.xorig = c.xorig;
        bitmap.yorig = c.yorig;
        const bool mask[3] = {true, !c.maskGreen, true};
        ExpectedWindow expected(kSize, kSize, Rgb{0, 0, 0});
        double x = c.rasterX;
        double y = c.rasterY;
        expected.Draw(bitmap, x, y, colour, mask, c.scissor ? box : nullptr);

        if (c.depthTest) {
            glEnable(GL_DEPTH_TEST);
        }
        glColor3f(c.r, c.g, c.b);
        glRasterPos2f(c.rasterX, c.rasterY);
        glColor3f(0.1f, 0.1f, 0.1f);  // after the position: not the bitmap's colour
        if (c.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(box[0], box[1], box[2], box[3]);
        }
        glColorMask(GL_TRUE, c.maskGreen ? GL_FALSE : GL_TRUE, GL_TRUE, GL_TRUE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, c.alignment);
        glBitmap(bitmap.width, bitmap.height, bitmap.xorig, bitmap.yorig, 0.0f, 0.0f, bitmap.bytes.data());
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        ExpectWindow(expected, c.what);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Runs of calls as GLUT's strings make them, each moving the raster
// position on (by fractions too): more different bitmaps in one run than a
// cache of glyph images holds at once, the same bitmaps again, and the
// same memory with other bits in it, which must draw the new bits. The
// frame's other draws still draw where they did.
TEST_F(WebBitmaps, RunsOfBitmapsDrawEveryOneInTurn)
{
    std::mt19937 random(2026);
    const Rgb white = Stored(1.0f, 1.0f, 1.0f);
    const bool mask[3] = {true, true, true};
    std::vector<Bitmap> glyphs;
    for (int i = 0; i < 700; ++i) {
        Bitmap glyph = RandomBitmap(random, 5 + i % 9, 6 + i % 7, 1);
        glyph.xmove = 3.5f;
        glyph.ymove = (i % 5 == 0) ? 1.25f : 0.0f;
        glyphs.push_back(glyph);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int pass = 0; pass < 2; ++pass) {
        ExpectedWindow expected(kSize, kSize, Rgb{0, 0, 0});
        double x = 0.0;
        double y = 0.0;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            // A new line every 16 glyphs, wrapping up the window.
            if (i % 16 == 0) {
                x = 0.25;
                y = static_cast<double>((i / 16) * 5 % 56);
                glRasterPos2f(static_cast<float>(x), static_cast<float>(y));
            }
            const Bitmap& glyph = glyphs[i];
            expected.Draw(glyph, x, y, white, mask, nullptr);
            glBitmap(glyph.width, glyph.height, 0.0f, 0.0f, glyph.xmove, glyph.ymove, glyph.bytes.data());
        }
        ExpectWindow(expected, pass == 0 ? "700 bitmaps" : "the same 700 again");
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // One buffer, drawn, rewritten, drawn again where the first was.
    Bitmap glyph = RandomBitmap(random, 12, 10, 1);
    ExpectedWindow expected(kSize, kSize, Rgb{0, 0, 0});
    double x = 20.0;
    double y = 20.0;
    glRasterPos2f(20.0f, 20.0f);
    glBitmap(glyph.width, glyph.height, 0.0f, 0.0f, 0.0f, 0.0f, glyph.bytes.data());
    glClear(GL_COLOR_BUFFER_BIT);
    for (GLubyte& byte : glyph.bytes) {
        byte = static_cast<GLubyte>(~byte);
    }
    expected.Draw(glyph, x, y, white, mask, nullptr);
    glBitmap(glyph.width, glyph.height, 0.0f, 0.0f, 0.0f, 0.0f, glyph.bytes.data());
    ExpectWindow(expected, "the same memory with other bits");

    // A position outside the clip volume draws nothing and moves nothing;
    // the quad drawn after the bitmaps is the frame's own, in its place.
    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2f(-5.0f, 10.0f);
    glBitmap(glyph.width, glyph.height, 0.0f, 0.0f, 30.0f, 0.0f, glyph.bytes.data());
    glColor3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(40.0f, 40.0f);
    glVertex2f(60.0f, 40.0f);
    glVertex2f(60.0f, 60.0f);
    glVertex2f(40.0f, 60.0f);
    glEnd();
    const RgbImage shown = window.ReadBack(0, 0, kSize, kSize);
    EXPECT_EQ(shown.Count([](const Rgb& c) { return c.r != 0 || c.g != 0; }), 0) << "an invalid position drew";
    EXPECT_EQ(shown.Count([](const Rgb& c) { return c.b > 200 && c.r == 0; }), 400) << "the frame's own quad";
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Mirrorcopy's scene started as the shell starts it: its first frame's
// read-out is the picture OpenGL's own bitmaps give, pixel for pixel, as
// natively (mirrorcopy_scene).
class WebReadOut : public MirrorcopyWindow {};

TEST_F(WebReadOut, IsThePictureOpenGlDraws)
{
    ReadOutPicture picture;
    std::string failure;
    ASSERT_TRUE(LoadReadOutPicture("/fixtures/fps-readout.txt", picture, failure)) << failure;
    const RgbImage frame = Frame();
    ASSERT_EQ(picture.text, FpsText());
    const auto white = [](const Rgb& c) { return Near(c, kReadOutWhite, 0); };
    const std::vector<std::string> shown = PictureRows(frame, picture.Width(), picture.Height(), white);
    EXPECT_EQ(shown, picture.rows) << PictureText(shown);
}

}  // namespace
