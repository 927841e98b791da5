/*
 * Fills a test's folder with two textures and two shaders. The textures are either synthesised
 * from colour functions or copied from the program folder, and both routes end in the same shader
 * copy. Failures are recorded as non-fatal expectations, so the remaining files are still written.
 */
#include "tests/parallax/ParallaxTestData.h"

#include "demos/parallax/ParallaxDemo.h"
#include "tools/assetgen/TgaWriter.h"

#include <gtest/gtest.h>

Bytes TgaImageFile(int width, int height, int bitsPerPixel, const std::function<Rgba(float s, float t)>& pixel)
{
    Bytes pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Adding 0.5 keeps s and t strictly between 0 and 1: at width 512, column 0 gives
            // 0.5/512, about 0.001, and column 511 about 0.999.
            const Rgba c = pixel((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                 (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
            pixels.insert(pixels.end(), {c.r, c.g, c.b});
            // Any depth but 32 drops alpha and stores three bytes per pixel.
            if (bitsPerPixel == 32) {
                pixels.push_back(c.a);
            }
        }
    }
    return EncodeTga(width, height, pixels, TgaLayout{false, false, bitsPerPixel});
}

std::string SourceShader(const char* name)
{
    const std::string text = ReadText(SourcePath(std::string("demos/parallax/") + name));
    // An unreadable shader fails the test, yet the empty text is still returned.
    EXPECT_FALSE(text.empty()) << "cannot read the committed " << name;
    return text;
}

namespace {

void WriteShaders(const TempFolder& folder)
{
    EXPECT_TRUE(folder.Write(ParallaxVertexShaderFile, SourceShader(ParallaxVertexShaderFile)));
    EXPECT_TRUE(folder.Write(ParallaxFragmentShaderFile, SourceShader(ParallaxFragmentShaderFile)));
}

}  // namespace

void WriteSceneFiles(const TempFolder& folder, const std::function<Rgba(float, float)>& colour,
                     const std::function<Rgba(float, float)>& normBump)
{
    EXPECT_TRUE(folder.Write(ParallaxColorTextureFile, TgaImageFile(512, 512, 32, colour)));
    EXPECT_TRUE(folder.Write(ParallaxNormBumpTextureFile, TgaImageFile(512, 512, 32, normBump)));
    WriteShaders(folder);
}

void WriteWallFiles(const TempFolder& folder)
{
    for (const char* name : {ParallaxColorTextureFile, ParallaxNormBumpTextureFile}) {
        // The bytes are copied unchanged, so the generated images must already exist.
        const Bytes image = ReadBytes(ProgramPath(name));
        EXPECT_FALSE(image.empty()) << "no generated " << name << " in " << ProgramDir();
        EXPECT_TRUE(folder.Write(name, image));
    }
    WriteShaders(folder);
}
