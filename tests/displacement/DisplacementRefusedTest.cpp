// The GPU displacement refused where the context cannot draw the CPU's
// picture with it (ctest runs this with Mesa told to hide float textures):
// the overlay says why and the CPU's grid stays.
#include "demos/displacement/DisplacementDemo.h"
#include "testkit/SceneWindow.h"
#include "testkit/StampfieldColours.h"
#include "tests/support/OverlayReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StampfieldRefused, KeyTwoKeepsTheCpuTechniqueAndSaysWhy)
{
    SceneWindow<DisplacementDemo> gl;
    ASSERT_TRUE(gl.Open(1024, 768));
    ASSERT_TRUE(gl.Start());
    ASSERT_FALSE(GLeeEnabled("GL_ATI_texture_float")) << "Mesa's override did not take";
    const std::string why = "no float textures here";

    for (int n = 0; n < 40; ++n) {
        gl.scene->PaintAt(75, 768 - 75);
    }
    gl.scene->clock = 2.0;
    const RgbImage before = gl.Frame().Flipped();
    ASSERT_GT(before.Count(IsGridRed), 100);

    gl.scene->KeyDown('2');
    EXPECT_EQ(gl.scene->technique, DisplacementDemo::Technique::Cpu);
    gl.scene->clock = 2.0;
    const RgbImage after = gl.Frame().Flipped();
    const std::vector<std::string> lines = ReadOverlay(after);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "1: CPU displacement");
    EXPECT_EQ(lines[4], "key 2 refused: " + why);
    // Below the band the picture is the one before.
    for (int y = Overlay::kMaxHeight; y < 768; y += 3) {
        for (int x = 0; x < 1024; x += 3) {
            const Rgb a = before.Pixel(x, y);
            const Rgb b = after.Pixel(x, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << ", " << y;
        }
    }
    // A working key puts the help line back.
    gl.scene->KeyDown('1');
    EXPECT_EQ(OverlayLine(gl.Frame().Flipped(), 4), "1-2 technique, C clear, P pause, F1 help");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
