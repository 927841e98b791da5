// What the scene hands its shader program. Probe shaders, written into the
// data folder in place of the real ones, compare every input with the value
// expected for a case and paint the verdict: red for the light position,
// green for the eye position, blue for the attributes and texture units.
#include "tests/parallax/ParallaxSceneFixture.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace {

struct Vec3 {
    double x, y, z;
};

const char* const ProbeVertexShader = R"(#version 120
attribute vec3 rm_Tangent;
varying vec2 attributesOk;
varying vec2 texCoord;
void main()
{
    attributesOk = vec2(all(lessThan(abs(rm_Tangent - vec3(1.0, 0.0, 0.0)), vec3(1e-6))) ? 1.0 : 0.0,
                        all(lessThan(abs(gl_Normal - vec3(0.0, 1.0, 0.0)), vec3(1e-6))) ? 1.0 : 0.0);
    texCoord = gl_MultiTexCoord0.xy;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";

std::string ProbeFragmentShader(const Vec3& light, const Vec3& view)
{
    char text[2048];
    std::snprintf(text, sizeof text, R"(#version 120
uniform vec3 v3LightPos;
uniform vec3 v3ViewPosition;
uniform sampler2D TextureColor;
uniform sampler2D TextureNormBump;
varying vec2 attributesOk;
varying vec2 texCoord;
bool near(vec3 a, vec3 b, float tolerance)
{
    return all(lessThan(abs(a - b), vec3(tolerance)));
}
void main()
{
    bool light = near(v3LightPos, vec3(%.7f, %.7f, %.7f), 1e-4);
    bool view = near(v3ViewPosition, vec3(%.7f, %.7f, %.7f), 1e-4);
    bool units = near(texture2D(TextureColor, texCoord).rgb, vec3(1.0, 0.0, 0.0), 0.01) &&
                 near(texture2D(TextureNormBump, texCoord).rgb, vec3(0.0, 0.0, 1.0), 0.01);
    bool attributes = attributesOk.x > 0.5 && attributesOk.y > 0.5;
    gl_FragColor = vec4(light ? 1.0 : 0.0, view ? 1.0 : 0.0, units && attributes ? 1.0 : 0.0, 1.0);
}
)",
                  light.x, light.y, light.z, view.x, view.y, view.z);
    return text;
}

struct UniformCase {
    const char* name;
    int cameraDx, cameraDy;
    int lightDx, lightDy;
    Vec3 light;  // expected v3LightPos
    Vec3 view;   // expected v3ViewPosition: the eye with its third component negated
};

void PrintTo(const UniformCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrightfoldUniform : public BrightfoldScene, public ::testing::WithParamInterface<UniformCase> {};

TEST_P(BrightfoldUniform, ShaderProgramReceivesLightEyeTangentsAndTextureUnits)
{
    const UniformCase c = GetParam();
    ASSERT_TRUE(folder.Write(ParallaxColorTextureFile,
                             TgaImageFile(512, 512, 32, [](float, float) { return Solid(255, 0, 0); })));
    ASSERT_TRUE(folder.Write(ParallaxNormBumpTextureFile,
                             TgaImageFile(512, 512, 32, [](float, float) { return Solid(0, 0, 255); })));
    ASSERT_TRUE(folder.Write(ParallaxVertexShaderFile, ProbeVertexShader));
    ASSERT_TRUE(folder.Write(ParallaxFragmentShaderFile, ProbeFragmentShader(c.light, c.view)));
    ASSERT_TRUE(Start());

    scene->RotateCamera(c.cameraDx, c.cameraDy);
    scene->MoveLight(c.lightDx, c.lightDy);
    const Rgb verdict = Frame().Pixel(Width / 2, Height / 2);
    EXPECT_EQ(verdict.r, 255) << "v3LightPos differs from (" << c.light.x << ", " << c.light.y << ", " << c.light.z << ")";
    EXPECT_EQ(verdict.g, 255) << "v3ViewPosition differs from (" << c.view.x << ", " << c.view.y << ", " << c.view.z
                              << ")";
    EXPECT_EQ(verdict.b, 255) << "rm_Tangent, the normals or the texture units are wrong";
}

INSTANTIATE_TEST_SUITE_P(
    Drags, BrightfoldUniform,
    ::testing::Values(
        UniformCase{"AtStart", 0, 0, 0, 0, {50, 7, 0}, {0, -1.8, 0}},
        UniformCase{"CameraDown90", 0, 90, 0, 0, {50, 7, 0}, {0, -1.5588457, 0.9}},
        UniformCase{"CameraUp90", 0, -90, 0, 0, {50, 7, 0}, {0, -1.5588457, -0.9}},
        UniformCase{"CameraRight90", 90, 0, 0, 0, {50, 7, 0}, {0.9, -1.5588457, 0}},
        UniformCase{"CameraFullTurn", 1080, 0, 0, 0, {50, 7, 0}, {0, -1.8, 0}},
        UniformCase{"LightRight10", 0, 0, 10, 0, {51, 7, 0}, {0, -1.8, 0}},
        UniformCase{"LightDown10", 0, 0, 0, 10, {50, 7, 1}, {0, -1.8, 0}},
        UniformCase{"LightLeft1000", 0, 0, -1000, 0, {-50, 7, 0}, {0, -1.8, 0}},
        UniformCase{"LightUpAndRight", 0, 0, 3, -7, {50.3, 7, -0.7}, {0, -1.8, 0}}),
    CaseName());

// Init puts the angles and the light at their exact start values, whatever
// drags came before it; then a third of a degree per pixel of camera drag
// makes 1080 pixels a full turn and 270 a quarter.
TEST_F(BrightfoldScene, InitSetsTheStartCameraAndLight)
{
    WriteSceneFiles(folder, [](float, float) { return Solid(200, 160, 120); }, FlatTop);
    Create()->RotateCamera(500, 500);  // before Init: overwritten by it
    scene->MoveLight(500, 500);
    ASSERT_TRUE(Start());
    EXPECT_EQ(scene->clock, 0.0);
    EXPECT_EQ(scene->cameraAzimuth, -1.5707964f);
    EXPECT_EQ(scene->cameraPolar, 1.5707964f);
    EXPECT_EQ(scene->lightX, 50.0f);
    EXPECT_EQ(scene->lightZ, 0.0f);

    scene->RotateCamera(1080, -270);
    EXPECT_NEAR(scene->cameraAzimuth, -1.5707964 + 2 * Pi, 1e-6);
    EXPECT_NEAR(scene->cameraPolar, 0.0, 1e-6);
    scene->Advance(0.25);
    EXPECT_EQ(scene->clock, 0.25);
}

}  // namespace
