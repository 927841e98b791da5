// The heights the march reads (TextureHeights, made at start from the
// normal-and-height image) against the linear lookup of that image's alpha,
// which the reference and the other lookups make: the committed shader's
// MarchDepthAt, put in a probe shader beside that lookup, finds the surface
// the converged march finds, at points all over the wall's texels.
#include "tests/parallax/ParallaxSceneFixture.h"

#include <algorithm>
#include <string>

namespace {

// One function of a GLSL source: from its signature to the brace that
// closes it, at the start of a line.
std::string FunctionText(const std::string& source, const std::string& signature)
{
    const std::size_t begin = source.find(signature);
    if (begin == std::string::npos) {
        return std::string();
    }
    const std::size_t end = source.find("\n}\n", begin);
    return end == std::string::npos ? std::string() : source.substr(begin, end + 3 - begin);
}

// rm_Tangent must stay active for Init; it is (1, 0, 0), so its y and z add nothing.
const char* const ProbeVertexShader = R"(#version 120
attribute vec3 rm_Tangent;
varying vec2 texCoord;
void main()
{
    texCoord = gl_MultiTexCoord0.xy + rm_Tangent.yz;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";

// Four points a pixel, spread over the texel so that the weights take many
// values: red the largest difference in quarter steps of the image (64 is
// one step), green the share of points where the two agree exactly, blue
// where the wall is.
std::string ProbeFragmentShader(const std::string& marchDepthAt)
{
    return R"(#version 120
uniform sampler2D TextureNormBump;
uniform sampler2D TextureHeights;
varying vec2 texCoord;
const float TextureSize = 512.0;
)" + marchDepthAt + R"(
void main()
{
    float worst = 0.0;
    float same = 0.0;
    for (int k = 0; k < 4; ++k) {
        vec2 q = texCoord + vec2(float(k) * 0.2731, float(k) * 0.4159) / TextureSize;
        float difference = abs(MarchDepthAt(q) - (1.0 - texture2D(TextureNormBump, q).a));
        worst = max(worst, difference);
        same += difference < 0.25 / 255.0 ? 0.25 : 0.0;
    }
    gl_FragColor = vec4(min(worst * 255.0 / 4.0, 1.0), same, 1.0, 1.0);
}
)";
}

TEST_F(BrightfoldScene, MarchReadsTheHeightsTheLinearLookupGives)
{
    WriteWallFiles(folder);
    const std::string marchDepthAt = FunctionText(SourceShader(ParallaxFragmentShaderFile), "float MarchDepthAt(vec2 uv)");
    ASSERT_FALSE(marchDepthAt.empty()) << "the fragment shader has no MarchDepthAt";
    ASSERT_TRUE(folder.Write(ParallaxVertexShaderFile, ProbeVertexShader));
    ASSERT_TRUE(folder.Write(ParallaxFragmentShaderFile, ProbeFragmentShader(marchDepthAt)));
    ASSERT_TRUE(Start());
    // Tipped, so that a pixel spans texels unevenly along t.
    scene->RotateCamera(20, 100);
    const RgbImage frame = Frame();
    long points = 0;
    double same = 0.0;
    int worst = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            const Rgb pixel = frame.Pixel(x, y);
            if (pixel.b != 255) {
                continue;
            }
            points += 4;
            same += pixel.g / 255.0 * 4.0;
            worst = std::max(worst, static_cast<int>(pixel.r));
        }
    }
    ASSERT_GT(points, 4 * 20000) << "the wall is not on the screen";
    EXPECT_LE(worst, 64 + 1) << "a point where the march's height is more than one step of the image off";
    EXPECT_GE(same / static_cast<double>(points), 0.99) << "the march's heights differ from the linear lookup's";
}

// After Init the march's heights are on unit 2 and unit 1 is still the
// active one, as every frame and the overlay find it.
TEST_F(BrightfoldScene, HeightsAreOnUnitTwoAndUnitOneStaysActive)
{
    WriteSceneFiles(folder, [](float, float) { return Solid(200, 160, 120); }, FlatTop);
    ASSERT_TRUE(Start());
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE1);
    glActiveTexture(GL_TEXTURE2);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE1);
    EXPECT_NE(scene->heightTexture, 0u);
    EXPECT_EQ(static_cast<GLuint>(bound), scene->heightTexture);
    EXPECT_GE(glGetUniformLocationARB(scene->program, "TextureHeights"), 0) << "the start program reads the march's heights";
}

}  // namespace
