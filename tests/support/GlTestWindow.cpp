// The pixel reads, the same on every platform; the window and the context
// are in GlTestWindowSdl.cpp and GlTestWindowWin32.cpp.
#include "tests/support/GlTestWindow.h"

#include <utility>
#include <vector>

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
