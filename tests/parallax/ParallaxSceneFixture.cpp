#include "tests/parallax/ParallaxSceneFixture.h"

#include "shell/StartupFailure.h"

void ParallaxSceneTest::SetUp()
{
    ASSERT_TRUE(window.Open(Width, Height));
    ClearStartupFailure();
}

void ParallaxSceneTest::TearDown()
{
    if (demo != nullptr) {
        demo->Shutdown();
        delete demo;
        demo = nullptr;
    }
    window.Close();
}

bool ParallaxSceneTest::Start()
{
    demo = new ParallaxDemo();
    demo->Resize(Width, Height);
    ScopedWorkingDirectory inFolder(folder.Path());
    return demo->Init();
}

std::vector<std::uint8_t> ParallaxSceneTest::Frame()
{
    demo->Render();
    std::vector<std::uint8_t> frame = window.ReadBack(0, 0, Width, Height);
    window.Swap();
    return frame;
}

Rgb ParallaxSceneTest::At(const std::vector<std::uint8_t>& frame, int x, int y)
{
    const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 3;
    return Rgb{frame[i], frame[i + 1], frame[i + 2]};
}

Bounds ParallaxSceneTest::LitBounds(const std::vector<std::uint8_t>& frame)
{
    Bounds b;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Rgb c = At(frame, x, y);
            if (c.r != 0 || c.g != 0 || c.b != 0) {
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
