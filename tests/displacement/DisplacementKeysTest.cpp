// Stampfield's keys on a real context: the GPU displacement draws the CPU's
// picture, C flattens the map, the overlay shows and hides.
#include "demos/displacement/DisplacementDemo.h"
#include "tests/support/SceneWindow.h"
#include "tests/support/StampfieldColours.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

int CountDifferent(const RgbImage& a, const RgbImage& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            count += Near(a.Pixel(x, y), b.Pixel(x, y), tolerance) ? 0 : 1;
        }
    }
    return count;
}

class DisplacementKeys : public ::testing::Test, public SceneWindow<DisplacementDemo> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Open(kWidth, kHeight));
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        Stop();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    void Paint()
    {
        for (int n = 0; n < 40; ++n) {
            scene->PaintAt(30 + n, kHeight - 100 + n / 2);
            scene->PaintAt(75, kHeight - 75);
        }
        for (int n = 0; n < 30; ++n) {
            scene->PaintAt(2, kHeight - 1);
            scene->PaintAt(149, kHeight - 149);
        }
    }
};

TEST_F(DisplacementKeys, GpuDisplacementDrawsTheCpuPicture)
{
    Paint();
    scene->clock = 3.3;
    const RgbImage cpu = Frame();
    scene->KeyDown('2');
    ASSERT_EQ(scene->technique, DisplacementDemo::Technique::Gpu) << scene->textOverlay.Line(3);
    scene->KeyDown('H');
    const RgbImage gpu = Frame();
    EXPECT_GT(cpu.Count(IsGridRed), 500);
    EXPECT_EQ(CountDifferent(cpu, gpu, 0), 0);
    EXPECT_EQ(CountDifferent(cpu, gpu, 1), 0);
    cpu.Flipped().SavePpm("/tmp/cpu.ppm");
    gpu.Flipped().SavePpm("/tmp/gpu.ppm");
}

}  // namespace
