#include "tests/parallax/ParallaxSceneFixture.h"

#include "shell/StartupFailure.h"

#include <algorithm>
#include <cstdlib>

void ParallaxSceneTest::SetUp()
{
    // Mesa skips compiling a source it has cached from an earlier successful
    // compile and then reports an empty log, warnings and all; the tests of
    // the empty-log rule need every compile to be real.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    ASSERT_FALSE(folder.Path().empty());
    ASSERT_TRUE(Open(Width, Height));
    ClearStartupFailure();
}

Bounds ParallaxSceneTest::LitBounds(const RgbImage& frame)
{
    Bounds b;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            if (!IsBackground(frame.Pixel(x, y))) {
                ++b.count;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.bottom = std::min(b.bottom, y);
                b.top = std::max(b.top, y);
            }
        }
    }
    return b;
}
