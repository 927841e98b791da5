/*
 * Stops a scene test before its body unless it has a folder and an open window, and finds the box
 * around a frame's non-background pixels.
 */
#include "tests/parallax/ParallaxSceneFixture.h"

#include "shell/StartupFailure.h"

#include <algorithm>

void BrightfoldScene::SetUp()
{
    ASSERT_FALSE(folder.Path().empty());
    ASSERT_TRUE(Open(Width, Height));
    ClearStartupFailure();
}

Bounds BrightfoldScene::LitBounds(const RgbImage& frame)
{
    Bounds b;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            if (!IsBackground(frame.Pixel(x, y))) {
                ++b.count;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                // Rows count upward, so the smallest y is the bottom edge.
                b.bottom = std::min(b.bottom, y);
                b.top = std::max(b.top, y);
            }
        }
    }
    return b;
}
