// What is the same on every platform: opening and closing around the
// platform's own window and context, and the pixel reads.
#include "testkit/GlTestWindow.h"

#include <utility>
#include <vector>

GlTestWindow::~GlTestWindow()
{
    Close();
}

bool GlTestWindow::Open(int width, int height)
{
    Close();
    if (!Create(width, height)) {
        return false;
    }
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    return true;
}

void GlTestWindow::Close()
{
    Destroy();
    window_ = nullptr;
    context_ = nullptr;
}

RgbImage GlTestWindow::ReadBack(int x, int y, int w, int h) const
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return RgbImage(w, h, std::move(pixels));
}

Rgb GlTestWindow::BackPixel(int x, int y) const
{
    return ReadBack(x, y, 1, 1).Pixel(0, 0);
}
