// The parallax scene with its own shaders in a real context: where the
// surface shows, which way its texture runs, what the camera and light drags
// do, and that depth reads the right way.
#include "tests/parallax/ParallaxSceneFixture.h"

#include "tools/assetgen/BrickWall.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

// Seen face-on from 1.8 units with a 45-degree field of view, the unit
// square spans 0.2778 / tan(22.5 deg) of the half-height: 128.8 pixels each
// way from the centre of a 512 x 384 window, on black.
TEST_F(BrightfoldScene, FaceOnSurfaceFillsTheMiddleOfABlackWindow)
{
    WriteSceneFiles(folder, [](float, float) { return Solid(200, 160, 120); }, FlatTop);
    ASSERT_TRUE(Start());
    const RgbImage frame = Frame();

    const Bounds b = LitBounds(frame);
    EXPECT_NEAR(b.left, 128, 1);
    EXPECT_NEAR(b.right, 384, 1);
    EXPECT_NEAR(b.bottom, 64, 1);
    EXPECT_NEAR(b.top, 320, 1);
    EXPECT_EQ(b.count, static_cast<long>(b.right - b.left + 1) * (b.top - b.bottom + 1)) << "holes in the surface";
    EXPECT_TRUE(IsBackground(frame.Pixel(5, 5)));
}

// Texture s runs to the right on the screen and t upward: each quadrant of
// the colour image lands in the same quadrant of the window.
TEST_F(BrightfoldScene, ColourImageRunsRightAndUp)
{
    WriteSceneFiles(folder,
                    [](float s, float t) {
                        if (t < 0.5f) {
                            return s < 0.5f ? Solid(255, 0, 0) : Solid(0, 255, 0);
                        }
                        return s < 0.5f ? Solid(0, 0, 255) : Solid(255, 255, 255);
                    },
                    FlatTop);
    ASSERT_TRUE(Start());
    const RgbImage frame = Frame();

    const Rgb lowerLeft = frame.Pixel(256 - 60, 192 - 60);
    const Rgb lowerRight = frame.Pixel(256 + 60, 192 - 60);
    const Rgb upperLeft = frame.Pixel(256 - 60, 192 + 60);
    const Rgb upperRight = frame.Pixel(256 + 60, 192 + 60);
    EXPECT_GT(lowerLeft.r, 40);
    EXPECT_EQ(lowerLeft.g + lowerLeft.b, 0);
    EXPECT_GT(lowerRight.g, 40);
    EXPECT_EQ(lowerRight.r + lowerRight.b, 0);
    EXPECT_GT(upperLeft.b, 40);
    EXPECT_EQ(upperLeft.r + upperLeft.g, 0);
    EXPECT_GT(std::min({upperRight.r, upperRight.g, upperRight.b}), 40);
}

struct CameraDrag {
    int dx;
    int dy;
};

void PrintTo(const CameraDrag& d, std::ostream* os)
{
    *os << "drag " << d.dx << ", " << d.dy;
}

class BrightfoldEdgeOn : public BrightfoldScene, public ::testing::WithParamInterface<CameraDrag> {};

// 270 pixels of drag in any direction turn the eye into the plane of the
// surface; past that it looks at the back, which is culled.
TEST_P(BrightfoldEdgeOn, SurfaceTurnsEdgeOnAndThenVanishes)
{
    const CameraDrag drag = GetParam();
    WriteSceneFiles(folder, [](float, float) { return Solid(200, 160, 120); }, FlatTop);
    ASSERT_TRUE(Start());
    EXPECT_GT(LitBounds(Frame()).count, 60000);

    scene->RotateCamera(drag.dx * 240 / 270, drag.dy * 240 / 270);
    const long steep = LitBounds(Frame()).count;
    EXPECT_GT(steep, 1000) << "still in view 30 degrees before edge-on";

    scene->RotateCamera(drag.dx * 30 / 270, drag.dy * 30 / 270);
    const Bounds edgeOn = LitBounds(Frame());
    EXPECT_LE(edgeOn.count, 3 * Width) << "edge-on the surface is at most a line";

    for (int more = 0; more < 3; ++more) {
        scene->RotateCamera(drag.dx * 30 / 270, drag.dy * 30 / 270);
        EXPECT_EQ(LitBounds(Frame()).count, 0) << "the back side shows after " << 300 + 30 * more << " pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(FourDirections, BrightfoldEdgeOn,
                         ::testing::Values(CameraDrag{270, 0}, CameraDrag{-270, 0}, CameraDrag{0, 270},
                                           CameraDrag{0, -270}));

struct LightCase {
    const char* name;
    Rgba normBump;      // a flat surface whose normal leans one way
    int dx, dy;         // light drag
    bool brighter;      // whether the drag lights the centre more
};

void PrintTo(const LightCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrightfoldLight : public BrightfoldScene, public ::testing::WithParamInterface<LightCase> {};

// The light starts at x = 50 (to the right); a surface leaning right is lit
// and darkens as the light is dragged left, a surface leaning up (t, +z)
// brightens as the light is dragged down (toward +z).
TEST_P(BrightfoldLight, LightDragChangesTheShading)
{
    const LightCase c = GetParam();
    WriteSceneFiles(folder, [](float, float) { return Solid(200, 200, 200); },
                    [c](float, float) { return c.normBump; });
    ASSERT_TRUE(Start());
    const int before = Brightness(Frame().Pixel(256, 192));
    scene->MoveLight(c.dx, c.dy);
    const int after = Brightness(Frame().Pixel(256, 192));
    if (c.brighter) {
        EXPECT_GT(after, before + 60);
    } else {
        EXPECT_LT(after, before - 60);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, BrightfoldLight,
    ::testing::Values(LightCase{"RightLeaningLitFromTheRight", Rgba{217, 128, 217, 255}, -1000, 0, false},
                      LightCase{"LeftLeaningLitFromTheLeft", Rgba{38, 128, 217, 255}, -1000, 0, true},
                      LightCase{"UpLeaningLitFromAbove", Rgba{128, 217, 217, 255}, -500, 500, true}),
    CaseName());

struct DepthCase {
    const char* name;
    CameraDrag drag;
    bool alongS;  // boundary between the image's halves at s = 0.5, else t = 0.5
};

void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrightfoldDepth : public BrightfoldScene, public ::testing::WithParamInterface<DepthCase> {};

// A surface lying deep (height 0 everywhere) seen from the side shows its
// image moved toward the eye, compared with the same image at full height:
// the eye ray meets the deep surface further along, beyond the point where
// it crosses the plane.
TEST_P(BrightfoldDepth, DeepSurfaceShowsShiftedTowardTheEye)
{
    const DepthCase c = GetParam();
    auto halves = [c](float s, float t) {
        const float u = c.alongS ? s : t;
        return u < 0.5f ? Solid(255, 0, 0) : Solid(0, 255, 0);
    };
    auto boundary = [c](const RgbImage& frame) {
        // First green pixel along the centre row (s) or column (t), near the
        // middle: toward the surface's edges the image repeats.
        const int middle = (c.alongS ? Width : Height) / 2;
        for (int i = middle - 40; i < middle + 40; ++i) {
            const Rgb p = c.alongS ? frame.Pixel(i, Height / 2) : frame.Pixel(Width / 2, i);
            if (p.g > p.r && p.g > 20) {
                return i;
            }
        }
        return -1;
    };

    WriteSceneFiles(folder, halves, FlatTop);
    ASSERT_TRUE(Start());
    scene->RotateCamera(c.drag.dx, c.drag.dy);
    const int onTop = boundary(Frame());

    WriteSceneFiles(folder, halves, [](float, float) { return Rgba{128, 128, 255, 0}; });
    ASSERT_TRUE(Start());
    scene->RotateCamera(c.drag.dx, c.drag.dy);
    const int deep = boundary(Frame());

    ASSERT_GT(onTop, 0);
    ASSERT_GT(deep, 0);
    EXPECT_NEAR(onTop, (c.alongS ? Width : Height) / 2, 2) << "at full height the boundary sits at the origin";
    EXPECT_LT(deep, onTop - 4) << "the deep image moves toward the eye (left or down on the screen)";
}

INSTANTIATE_TEST_SUITE_P(Sides, BrightfoldDepth,
                         ::testing::Values(DepthCase{"EyeTowardMinusX", CameraDrag{-135, 0}, true},
                                           DepthCase{"EyeTowardMinusZ", CameraDrag{0, 135}, false}),
                         CaseName());

// The depth the deep image appears at, from one frame: the eye ray through
// the image's boundary (s = 0.5, x = 0, or t = 0.5, z = 0) crosses the
// surface at P; the boundary itself lies at depth D behind it, where that
// ray reaches x = 0 (or z = 0). Found to a fraction of a pixel where the
// red half turns green.
double ApparentDepth(const RgbImage& frame, bool alongS, const ParallaxDemo& scene)
{
    const int count = alongS ? BrightfoldScene::Width : BrightfoldScene::Height;
    double edge = -1.0;
    for (int i = count / 4; i + 1 < count * 3 / 4; ++i) {
        auto value = [&](int k) {
            const Rgb p = alongS ? frame.Pixel(k, BrightfoldScene::Height / 2)
                                 : frame.Pixel(BrightfoldScene::Width / 2, k);
            return static_cast<double>(p.g) - static_cast<double>(p.r);
        };
        const double a = value(i);
        const double b = value(i + 1);
        if (a < 0.0 && b >= 0.0) {
            edge = i + 0.5 + a / (a - b);
            break;
        }
    }
    if (edge < 0.0) {
        return -1.0;
    }
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double winX = alongS ? edge : BrightfoldScene::Width / 2 + 0.5;
    const double winY = alongS ? BrightfoldScene::Height / 2 + 0.5 : edge;
    GLdouble n[3], f[3];
    gluUnProject(winX, winY, 0.0, modelview, projection, viewport, &n[0], &n[1], &n[2]);
    gluUnProject(winX, winY, 1.0, modelview, projection, viewport, &f[0], &f[1], &f[2]);
    const double lambda = -n[1] / (f[1] - n[1]);
    const double p = alongS ? n[0] + lambda * (f[0] - n[0]) : n[2] + lambda * (f[2] - n[2]);
    const double polar = scene.cameraPolar;
    const double azimuth = scene.cameraAzimuth;
    const double eyeY = 1.8 * std::sin(polar) * std::sin(azimuth);
    const double eyeAcross = alongS ? 1.8 * std::sin(polar) * std::cos(azimuth) : 1.8 * std::cos(polar);
    return eyeY * p / (p - eyeAcross);
}

// A surface lying deep everywhere must look like one plane at one fixed
// depth behind the surface from every side and angle: if the depth drifted
// as the camera turned, the image would swim over the surface.
TEST_F(BrightfoldScene, DeepImageKeepsOneDepthAsTheCameraTurns)
{
    const bool axes[] = {true, false};
    for (const bool alongS : axes) {
        SCOPED_TRACE(alongS ? "boundary across s, camera turned toward -x" : "boundary across t, camera tipped toward -z");
        WriteSceneFiles(folder,
                        [alongS](float s, float t) {
                            return (alongS ? s : t) < 0.5f ? Solid(255, 0, 0) : Solid(0, 255, 0);
                        },
                        [](float, float) { return Rgba{128, 128, 255, 0}; });
        ASSERT_TRUE(Start());
        std::vector<double> depths;
        int turned = 0;
        for (const int drag : {90, 135, 180, 210}) {
            scene->RotateCamera(alongS ? -(drag - turned) : 0, alongS ? 0 : drag - turned);
            turned = drag;
            const RgbImage frame = Frame();
            scene->Render();  // the same matrices again, for the unprojection
            const double depth = ApparentDepth(frame, alongS, *scene);
            window.Swap();
            EXPECT_GT(depth, 0.01) << "after " << drag << " pixels: the image is not behind the surface";
            depths.push_back(depth);
        }
        const double first = depths.front();
        // The wall is one unit across its 512 texels.
        EXPECT_NEAR(first, kReliefDepth / kWallSize, first * 0.05) << "not the generator's relief depth";
        for (std::size_t i = 1; i < depths.size(); ++i) {
            EXPECT_NEAR(depths[i], first, first * 0.12) << "depth " << depths[i] << " at step " << i << " against "
                                                         << first;
        }
        Stop();
    }
}

struct ShadowCase {
    const char* name;
    int lightDx;         // light drag from the start (x = 50, far right)
    bool leftInShadow;   // which side of the ridge the shadow falls on
};

void PrintTo(const ShadowCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrightfoldShadow : public BrightfoldScene, public ::testing::WithParamInterface<ShadowCase> {};

// A ridge at full height across the middle of deep ground, every normal
// straight out: only the self-shadow tells the two sides apart. The light
// low on the right throws the ridge's shadow on the ground to its left;
// dragged to the left it throws it to the right.
TEST_P(BrightfoldShadow, RidgeShadowFallsAwayFromTheLight)
{
    const ShadowCase c = GetParam();
    WriteSceneFiles(folder, [](float, float) { return Solid(200, 200, 200); },
                    [](float s, float) {
                        const bool ridge = s > 0.45f && s < 0.55f;
                        return Rgba{128, 128, 255, static_cast<std::uint8_t>(ridge ? 255 : 0)};
                    });
    ASSERT_TRUE(Start());
    scene->MoveLight(c.lightDx, 0);
    const RgbImage frame = Frame();
    // s = 0.4 and 0.6, a little way off each side of the ridge.
    const int left = Brightness(frame.Pixel(230, Height / 2));
    const int right = Brightness(frame.Pixel(282, Height / 2));
    if (c.leftInShadow) {
        EXPECT_LT(left, right - 60) << "left " << left << ", right " << right;
    } else {
        EXPECT_LT(right, left - 60) << "left " << left << ", right " << right;
    }
}

INSTANTIATE_TEST_SUITE_P(Lights, BrightfoldShadow,
                         ::testing::Values(ShadowCase{"LightOnTheRight", 0, true},
                                           ShadowCase{"LightOnTheLeft", -1000, false}),
                         CaseName());

// A height of 0 is stored as 1; the viewport is one pixel high and the
// projection's aspect is the width.
TEST_F(BrightfoldScene, ResizeToZeroHeightKeepsOnePixel)
{
    Create()->Resize(300, 0);
    EXPECT_EQ(scene->width, 300);
    EXPECT_EQ(scene->height, 1);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 300);
    EXPECT_EQ(viewport[3], 1);
    GLdouble projection[16] = {};
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[5] / projection[0], 300.0, 1e-3);  // the GL keeps single precision
    EXPECT_NEAR(projection[5], 1.0 / std::tan(22.5 * Pi / 180.0), 1e-6);
}

// Shutdown releases the textures (the march's heights too), the mesh and
// the tangents, and a second one finds nothing to release.
TEST_F(BrightfoldScene, ShutdownReleasesEverything)
{
    WriteSceneFiles(folder, [](float, float) { return Solid(200, 160, 120); }, FlatTop);
    ASSERT_TRUE(Start());
    const GLuint colour = scene->colorTexture;
    const GLuint normBump = scene->normBumpTexture;
    const GLuint heights = scene->heightTexture;
    EXPECT_TRUE(glIsTexture(colour));
    EXPECT_TRUE(glIsTexture(normBump));
    EXPECT_TRUE(glIsTexture(heights));

    EXPECT_TRUE(scene->Shutdown());
    EXPECT_FALSE(glIsTexture(colour));
    EXPECT_FALSE(glIsTexture(normBump));
    EXPECT_FALSE(glIsTexture(heights));
    EXPECT_EQ(scene->heightTexture, 0u);
    EXPECT_EQ(scene->mesh, nullptr);
    EXPECT_EQ(scene->tangents, nullptr);
    EXPECT_EQ(scene->program, 0u);
    EXPECT_TRUE(scene->Shutdown());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The top of the wall in each column, as the row of its highest lit pixel
// (rows from the bottom), -1 where the column shows nothing.
std::vector<int> FarOutline(const RgbImage& frame)
{
    std::vector<int> top(static_cast<std::size_t>(frame.Width()), -1);
    for (int x = 0; x < frame.Width(); ++x) {
        for (int y = frame.Height() - 1; y >= 0; --y) {
            if (!IsBackground(frame.Pixel(x, y))) {
                top[static_cast<std::size_t>(x)] = y;
                break;
            }
        }
    }
    return top;
}

// Ten degrees above the plane, looking up the wall from below: its far edge
// (t = 1) is the top of the picture. A flat wall ends there in a straight
// line. Where a joint reaches the edge the eye looks down into it and, before
// meeting its floor, out through the end of the wall, where there is
// nothing: the outline dips at every joint. The generated wall's outline
// dips the same way wherever its joints meet the edge.
TEST_F(BrightfoldScene, FarOutlineFollowsTheBricks)
{
    const auto outlineOf = [this](const std::function<Rgba(float, float)>& normBump, bool wall) {
        if (wall) {
            WriteWallFiles(folder);
        } else {
            WriteSceneFiles(folder, [](float, float) { return Solid(200, 160, 120); }, normBump);
        }
        EXPECT_TRUE(Start());
        scene->RotateCamera(0, 240);
        const std::vector<int> outline = FarOutline(Frame());
        Stop();
        return outline;
    };
    // Joints 16 texels wide every 64 texels across s, reaching the far edge.
    const auto isJoint = [](float s) { return s * 8.0f - std::floor(s * 8.0f) < 0.25f; };
    const std::vector<int> flat = outlineOf(FlatTop, false);
    const std::vector<int> jointed =
        outlineOf([&](float s, float) { return Rgba{128, 128, 255, static_cast<std::uint8_t>(isJoint(s) ? 0 : 255)}; },
                  false);
    const std::vector<int> wall = outlineOf(nullptr, true);

    // The far edge is the highest, level part of the flat wall's outline;
    // keep to its inner half.
    const int edge = *std::max_element(flat.begin(), flat.end());
    int left = Width, right = -1;
    for (int x = 0; x < Width; ++x) {
        if (flat[static_cast<std::size_t>(x)] == edge) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_GT(right - left, Width / 4) << "the far edge is not in view";
    const int from = left + (right - left) / 4;
    const int to = right - (right - left) / 4;
    int faceTop = -1, jointTop = -1, wallDips = 0;
    for (int x = from; x <= to; ++x) {
        const std::size_t i = static_cast<std::size_t>(x);
        EXPECT_NEAR(flat[i], edge, 1) << "the flat wall's far edge is not straight at column " << x;
        // The surface point seen at the far edge in this column: s runs with x.
        const float s = static_cast<float>(x - left) / static_cast<float>(right - left);
        const int top = jointed[i];
        if (isJoint(s - 0.01f) && isJoint(s + 0.01f)) {
            jointTop = std::max(jointTop, top);
        } else if (!isJoint(s - 0.01f) && !isJoint(s + 0.01f)) {
            faceTop = std::max(faceTop, top);
            EXPECT_NEAR(top, edge, 1) << "a brick face reaches the far edge at column " << x;
        }
        wallDips += wall[i] <= edge - 3 ? 1 : 0;
    }
    ASSERT_GE(jointTop, 0);
    EXPECT_LE(jointTop, faceTop - 3) << "the outline does not dip where the joints meet the edge";
    EXPECT_GT(wallDips, (to - from) / 20) << "the generated wall's far outline is a straight line";
}
