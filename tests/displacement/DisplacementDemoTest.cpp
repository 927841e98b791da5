// The displacement scene in a real 1024 x 768 context: the grid and panel it
// draws, where a paint stroke lands, the turning, and its GL state.
#include "demos/displacement/DisplacementDemo.h"
#include "shell/StartupFailure.h"
#include "testkit/SceneWindow.h"
#include "testkit/StampfieldColours.h"
#include "tests/displacement/BrushExpectation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kGridSide = 65;

class StampfieldScene : public ::testing::Test, public SceneWindow<DisplacementDemo> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Open(kWidth, kHeight));
        ASSERT_TRUE(Start());
    }

    // Renders one frame and keeps the back buffer, bottom row first.
    void RenderFrame() { frame = Frame(); }
    Rgb Pixel(int x, int y) const { return frame.Pixel(x, y); }

    // Where the unturned scene shows a world point: the camera of the scene,
    // eye (0, 12, 14) looking at (-1.5, 0, 0), 45 degrees, near 1, far 1000.
    void Project(double x, double y, double z, int* px, int* py) const
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, static_cast<double>(kWidth) / kHeight, 1.0, 1000.0);
        GLdouble projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 12, 14, -1.5, 0, 0, 0, 1, 0);
        GLdouble modelview[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        const GLint viewport[4] = {0, 0, kWidth, kHeight};
        GLdouble wx = 0, wy = 0, wz = 0;
        gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
        *px = static_cast<int>(wx);
        *py = static_cast<int>(wy);
    }

    // Counts the pixels around (x, y) that pass a test.
    template <class Test>
    int CountNear(int x, int y, int reach, Test test) const
    {
        int count = 0;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                count += test(Pixel(x + dx, y + dy)) ? 1 : 0;
            }
        }
        return count;
    }

    // A left-button drag at client (x, y), y from the top, repeated.
    void PaintAt(int x, int up, int times)
    {
        for (int n = 0; n < times; ++n) {
            scene->PaintAt(x, kHeight - up);
        }
    }

    std::vector<float> Heights() const
    {
        return std::vector<float>(scene->heightMap.heights, scene->heightMap.heights + 64 * 64);
    }

    RgbImage frame;
};

TEST_F(StampfieldScene, AfterInitTheGridIsFlatAndBlue)
{
    EXPECT_EQ(scene->clock, 0.0);
    ASSERT_NE(scene->grid, nullptr);
    ASSERT_NE(scene->overlay, nullptr);
    ASSERT_EQ(scene->grid->vertexCount, kGridSide * kGridSide);
    for (int k = 0; k < scene->grid->vertexCount; ++k) {
        const std::uint8_t* c = scene->grid->colours + 4 * k;
        ASSERT_EQ(scene->grid->positions[k].y, 0.0f) << "vertex " << k;
        ASSERT_EQ(c[0], 0);
        ASSERT_EQ(c[1], 0);
        ASSERT_EQ(c[2], 255);
        ASSERT_EQ(c[3], 0);
    }
}

// Blue cells divided by black lines, nothing red, and a black panel.
TEST_F(StampfieldScene, FirstFrameShowsBlueGridBlackLinesBlackPanel)
{
    RenderFrame();
    int cx = 0;
    int cy = 0;
    Project(0, 0, 0, &cx, &cy);
    // Along a row of pixels through the grid's centre, blue and black alternate
    // once per cell: 64 cells across, most of them crossed.
    int blue = 0;
    int lines = 0;
    bool inBlue = false;
    for (int x = 0; x < kWidth; ++x) {
        const Rgb p = Pixel(x, cy);
        ASSERT_FALSE(IsGridRed(p)) << "x " << x;
        if (IsGridBlue(p)) {
            ++blue;
            inBlue = true;
        } else if (inBlue && IsBlackish(p)) {
            ++lines;
            inBlue = false;
        }
    }
    EXPECT_GT(blue, 300);
    EXPECT_GT(lines, 40);
    for (int y = 2; y < 146; y += 3) {
        for (int x = 2; x < 146; x += 3) {
            ASSERT_TRUE(IsBlackish(Pixel(x, y))) << "panel at " << x << ", " << y;
        }
    }
}

// The outline is a grey line strip over the bottom, right and top sides; the
// left side is not drawn.
TEST_F(StampfieldScene, PanelOutlineLeavesOutTheLeftSide)
{
    RenderFrame();
    bool right = false;
    bool top = false;
    for (int d = 148; d <= 151; ++d) {
        right = right || IsOutlineGrey(Pixel(d, 75));
        top = top || IsOutlineGrey(Pixel(75, d));
    }
    EXPECT_TRUE(right);
    EXPECT_TRUE(top);
    EXPECT_TRUE(IsBlackish(Pixel(0, 75)));
    EXPECT_TRUE(IsBlackish(Pixel(1, 75)));
}

struct Stroke {
    const char* name;
    int x;
    int up;  // client height minus client y: pixels above the bottom edge
    bool stamps;
    int column, row;
};

const Stroke kStrokes[] = {
    {"Centre", 75, 75, true, 31, 31},
    {"BottomLeftPixel", 0, 1, true, 0, 0},
    {"LastPanelPixel", 149, 149, true, 62, 62},
    {"RightOfThePanel", 150, 149, false, 0, 0},
    {"AboveThePanel", 149, 150, false, 0, 0},
    {"FarAway", 600, 400, false, 0, 0},
    {"LeftOfTheWindowClampsToZero", -20, 10, true, 0, 4},
    {"BelowTheWindowClampsToZero", 30, -5, true, 12, 0},
    {"UpperLeftArea", 30, 120, true, 12, 50},
    {"BottomEdge", 100, 0, true, 42, 0},
};

class StampfieldStroke : public StampfieldScene, public ::testing::WithParamInterface<Stroke> {};

// One movement stamps once around the cell under the pointer, or not at all
// off the panel.
TEST_P(StampfieldStroke, StampsTheCellUnderThePointer)
{
    const Stroke& s = GetParam();
    PaintAt(s.x, s.up, 1);
    if (s.stamps) {
        EXPECT_EQ(Heights(), ExpectedAfterStamps(64, 64, s.column, s.row, 1));
    } else {
        EXPECT_EQ(Heights(), std::vector<float>(64 * 64, 0.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Displacement, StampfieldStroke, ::testing::ValuesIn(kStrokes),
                         [](const ::testing::TestParamInfo<Stroke>& param) { return std::string(param.param.name); });

// Map columns run to the right in the panel, rows upward: the brightest panel
// pixel after a stroke sits under the pointer.
TEST_F(StampfieldScene, PanelLightsUpUnderThePointer)
{
    const int pointers[][2] = {{75, 75}, {30, 120}, {120, 30}, {12, 12}};
    for (const auto& pointer : pointers) {
        SCOPED_TRACE("pointer " + std::to_string(pointer[0]) + ", " + std::to_string(pointer[1]));
        scene->Shutdown();
        ASSERT_TRUE(scene->Init());
        PaintAt(pointer[0], pointer[1], 40);
        RenderFrame();
        int bestX = -1;
        int bestY = -1;
        int best = -1;
        for (int y = 0; y < 146; ++y) {
            for (int x = 0; x < 146; ++x) {
                const Rgb p = Pixel(x, y);
                EXPECT_TRUE(p.r == p.g && p.g == p.b) << "panel pixel is not grey";
                if (p.r > best) {
                    best = p.r;
                    bestX = x;
                    bestY = y;
                }
            }
        }
        EXPECT_GT(best, 200);
        // The pointer's pixel row is up - 1 in GL's bottom-up rows.
        EXPECT_NEAR(bestX, pointer[0], 4);
        EXPECT_NEAR(bestY, pointer[1] - 1, 4);
        EXPECT_GT(Pixel(pointer[0], pointer[1] - 1).r, 200);
        const int farX = (pointer[0] + 73) % 146;
        const int farY = (pointer[1] - 1 + 73) % 146;
        EXPECT_TRUE(IsBlackish(Pixel(farX, farY))) << "far from the stroke the panel stays dark";
    }
}

// A stroke in the upper left of the panel (small u, large v) raises the grid at
// small x and large z, where it shows red; the mirror place stays blue.
TEST_F(StampfieldScene, GridRisesRedWhereThePanelWasPainted)
{
    PaintAt(30, 120, 40);  // map cell (12, 50): grid vertex i = 13, j = 51
    const int peak = 13 * kGridSide + 51;
    const Vector3& top = scene->grid->positions[peak];
    EXPECT_EQ(top.x, -5.0f + 10.0f * 13 / 64);
    EXPECT_EQ(top.z, -5.0f + 10.0f * 51 / 64);
    EXPECT_EQ(top.y, 5.0f);
    const std::uint8_t* colour = scene->grid->colours + 4 * peak;
    EXPECT_EQ(colour[0], 212);
    EXPECT_EQ(colour[1], 0);
    EXPECT_EQ(colour[2], 43);

    RenderFrame();
    int px = 0;
    int py = 0;
    Project(top.x, 4.0, top.z, &px, &py);  // a little below the tip, on the red slopes
    EXPECT_GT(CountNear(px, py, 6, IsGridRed), 10) << "at " << px << ", " << py;
    Project(top.x, 0.0, -top.z, &px, &py);
    EXPECT_EQ(CountNear(px, py, 6, IsGridRed), 0);
    EXPECT_GT(CountNear(px, py, 6, IsGridBlue), 60);
}

// Vertex (i, j) takes map column max(0, i - 1) and row max(0, j - 1): vertices
// 0 and 1 share the first cell, the last cell shows only at the last vertex.
TEST_F(StampfieldScene, EveryVertexFollowsItsCell)
{
    float* heights = scene->heightMap.heights;
    for (int n = 0; n < 64 * 64; ++n) {
        heights[n] = static_cast<float>((n * 37) % 257) / 256.0f;
    }
    heights[0] = 1.0f;
    scene->DisplaceGrid();
    const std::vector<Vector3> first(scene->grid->positions, scene->grid->positions + kGridSide * kGridSide);
    for (int i = 0; i < kGridSide; ++i) {
        for (int j = 0; j < kGridSide; ++j) {
            const int k = i * kGridSide + j;
            const int column = i > 0 ? i - 1 : 0;
            const int row = j > 0 ? j - 1 : 0;
            const float h = heights[row * 64 + column];
            const std::uint8_t* c = scene->grid->colours + 4 * k;
            ASSERT_EQ(scene->grid->positions[k].y, 5.0f * h) << "vertex " << i << ", " << j;
            const int red = static_cast<int>(212.5 * h);
            ASSERT_EQ(c[0], red);
            ASSERT_EQ(c[1], 0);
            ASSERT_EQ(c[2], 255 - red);
            ASSERT_EQ(c[3], 0);
        }
    }
    const std::uint8_t* full = scene->grid->colours;
    EXPECT_EQ(full[0], 212);
    EXPECT_EQ(full[2], 43);

    scene->DisplaceGrid();
    for (int k = 0; k < kGridSide * kGridSide; ++k) {
        ASSERT_EQ(scene->grid->positions[k].x, first[k].x);
        ASSERT_EQ(scene->grid->positions[k].y, first[k].y);
        ASSERT_EQ(scene->grid->positions[k].z, first[k].z);
    }
}

// The grid pass as each vertex would do it alone: map coordinates from its
// own x and z, one Sample, then its height and colour.
struct VertexResult {
    std::uint32_t yBits;
    std::uint8_t colour[4];
};

std::vector<VertexResult> SampledVertexByVertex(const Mesh& grid, const HeightMap& map)
{
    std::vector<VertexResult> out(static_cast<std::size_t>(kGridSide) * kGridSide);
    for (int k = 0; k < kGridSide * kGridSide; ++k) {
        const Vector3& p = grid.positions[k];
        const float u = static_cast<float>(p.x * static_cast<double>(0.1f) + 0.5f);
        const float v = static_cast<float>(p.z * static_cast<double>(0.1f) + 0.5f);
        const float h = map.Sample(u, v);
        const float y = static_cast<float>(5.0 * h);
        std::memcpy(&out[k].yBits, &y, sizeof y);
        const auto red = static_cast<std::uint8_t>(static_cast<int>(5.0 * h * 42.5) & 0xFF);
        out[k].colour[0] = red;
        out[k].colour[1] = 0;
        out[k].colour[2] = static_cast<std::uint8_t>(~red);
        out[k].colour[3] = grid.colours[4 * k + 3];
    }
    return out;
}

std::vector<VertexResult> WhatThePassWrote(const Mesh& grid)
{
    std::vector<VertexResult> out(static_cast<std::size_t>(kGridSide) * kGridSide);
    for (int k = 0; k < kGridSide * kGridSide; ++k) {
        std::memcpy(&out[k].yBits, &grid.positions[k].y, sizeof(float));
        std::memcpy(out[k].colour, grid.colours + 4 * k, 4);
    }
    return out;
}

// Heights of every kind: the ends of the range, the painted multiples of
// 1/256, the floats on either side of a step of the red byte (where a
// product rounded to a float would truncate to the next value), and any
// value in between.
float SomeHeight(std::mt19937& random)
{
    const float step = static_cast<float>(static_cast<double>(1 + random() % 212) / 212.5);
    switch (random() % 7) {
    case 0:
        return 0.0f;
    case 1:
        return 1.0f;
    case 2:
        return static_cast<float>(random() % 257) / 256.0f;
    case 3:
        return std::nextafter(step, 0.0f);
    case 4:
        return step;
    default:
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    }
}

// How the grid's positions are laid before the pass.
enum class Layout {
    AsBuilt,        // the plane Init builds: its edges sample just outside [0, 1]
    Stretched,      // 1.6 times as large and off centre: whole rows clamp to the edge cells
    OnCellEdges,    // every x and z on a cell boundary of the map
};

void Lay(Mesh& grid, Layout layout)
{
    for (int i = 0; i < kGridSide; ++i) {
        for (int j = 0; j < kGridSide; ++j) {
            Vector3& p = grid.positions[i * kGridSide + j];
            switch (layout) {
            case Layout::AsBuilt:
                break;
            case Layout::Stretched:
                p.x = p.x * 1.6f + 1.5f;
                p.z = p.z * 1.6f - 2.5f;
                break;
            case Layout::OnCellEdges:
                // u = c / 63 lands where column c begins.
                p.x = static_cast<float>(((i % 64) / 63.0 - 0.5) * 10.0);
                p.z = static_cast<float>(((63 - j % 64) / 63.0 - 0.5) * 10.0);
                break;
            }
        }
    }
}

// The pass finds each row's and column's cell once, yet must write exactly
// what sampling vertex by vertex writes, for any heights, with the plane's
// own coordinates (whose edges fall just outside the map), coordinates far
// outside it and coordinates on the cells' edges.
TEST_F(StampfieldScene, GridPassEqualsSamplingEachVertex)
{
    std::mt19937 random(20261220u);
    for (const Layout layout : {Layout::AsBuilt, Layout::Stretched, Layout::OnCellEdges}) {
        ASSERT_TRUE(Start());
        Lay(*scene->grid, layout);
        for (int map = 0; map < 8; ++map) {
            SCOPED_TRACE("layout " + std::to_string(static_cast<int>(layout)) + ", map " + std::to_string(map));
            float* heights = scene->heightMap.heights;
            for (int n = 0; n < 64 * 64; ++n) {
                heights[n] = SomeHeight(random);
            }
            // The alpha bytes are left as they were: mark them to see it.
            for (int k = 0; k < kGridSide * kGridSide; ++k) {
                scene->grid->colours[4 * k + 3] = static_cast<std::uint8_t>(k * 7);
            }
            const std::vector<VertexResult> expected = SampledVertexByVertex(*scene->grid, scene->heightMap);
            const std::vector<Vector3> before(scene->grid->positions, scene->grid->positions + kGridSide * kGridSide);
            scene->DisplaceGrid();
            const std::vector<VertexResult> written = WhatThePassWrote(*scene->grid);
            for (int k = 0; k < kGridSide * kGridSide; ++k) {
                ASSERT_EQ(written[k].yBits, expected[k].yBits) << "y of vertex " << k;
                ASSERT_EQ(std::memcmp(written[k].colour, expected[k].colour, 4), 0) << "colour of vertex " << k;
                const Vector3& p = scene->grid->positions[k];
                ASSERT_EQ(std::memcmp(&p.x, &before[k].x, sizeof(float)), 0) << "x of vertex " << k;
                ASSERT_EQ(std::memcmp(&p.z, &before[k].z, sizeof(float)), 0) << "z of vertex " << k;
            }
        }
    }

    // A map without heights samples 0 everywhere: a flat blue grid.
    scene->heightMap.Release();
    const std::vector<VertexResult> flat = SampledVertexByVertex(*scene->grid, scene->heightMap);
    scene->DisplaceGrid();
    const std::vector<VertexResult> written = WhatThePassWrote(*scene->grid);
    for (int k = 0; k < kGridSide * kGridSide; ++k) {
        ASSERT_EQ(written[k].yBits, flat[k].yBits) << "y of vertex " << k;
        ASSERT_EQ(std::memcmp(written[k].colour, flat[k].colour, 4), 0) << "colour of vertex " << k;
    }
}

// 25 degrees a second: 14.4 s is a whole turn, 3.6 s a quarter.
TEST_F(StampfieldScene, GridTurnsOnceIn14Point4Seconds)
{
    PaintAt(30, 120, 40);
    RenderFrame();
    const std::vector<std::uint8_t> still = frame.Bytes();

    auto differing = [&](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int count = 0;
        for (std::size_t n = 0; n < a.size(); n += 3) {
            if (std::abs(a[n] - b[n]) > 24 || std::abs(a[n + 2] - b[n + 2]) > 24) {
                ++count;
            }
        }
        return count;
    };

    scene->Advance(3.6);
    RenderFrame();
    EXPECT_GT(differing(still, frame.Bytes()), kWidth * kHeight / 50);

    scene->Advance(10.8);
    EXPECT_DOUBLE_EQ(scene->clock, 14.4);
    RenderFrame();
    EXPECT_LT(differing(still, frame.Bytes()), kWidth * kHeight / 500);
}

TEST_F(StampfieldScene, ResizeStoresAHeightOfZeroAsOne)
{
    scene->Resize(640, 0);
    EXPECT_EQ(scene->width, 640);
    EXPECT_EQ(scene->height, 1);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 1);
    scene->Render();  // a one-pixel-high frame still draws
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// What a frame leaves behind: the panel's state, ortho projection, plain texture.
TEST_F(StampfieldScene, RenderEndsInThePanelState)
{
    glEnable(GL_DEPTH_TEST);
    RenderFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.5f);
    EXPECT_FLOAT_EQ(colour[3], 0.5f);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), scene->heightMap.texture);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_REPLACE);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(projection[0], 2.0f / kWidth);
    EXPECT_FLOAT_EQ(projection[5], 2.0f / kHeight);
    EXPECT_FLOAT_EQ(projection[12], -1.0f);
    EXPECT_FLOAT_EQ(projection[13], -1.0f);
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(modelview[n], n % 5 == 0 ? 1.0f : 0.0f);
    }
}

TEST_F(StampfieldScene, ShutdownReleasesEverythingOnce)
{
    const GLuint texture = scene->heightMap.texture;
    EXPECT_TRUE(scene->Shutdown());
    EXPECT_EQ(scene->grid, nullptr);
    EXPECT_EQ(scene->overlay, nullptr);
    EXPECT_EQ(scene->heightMap.heights, nullptr);
    EXPECT_FALSE(glIsTexture(texture));
    running = false;  // shut down above: Stop only deletes, and the destructor finds nothing left
    Stop();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Without a current context Init stops at once and names why.
TEST(StampfieldInit, FailsWithoutAContextAndSaysWhy)
{
    ClearStartupFailure();
    DisplacementDemo* demo = new DisplacementDemo();
    EXPECT_FALSE(demo->Init());
    ASSERT_NE(StartupFailureReason(), nullptr);
    EXPECT_STREQ(StartupFailureReason(), kNoOpenGlContext);
    EXPECT_TRUE(StartupFailureIsTheDisplays()) << "the display's lack, not the scene's";
    EXPECT_EQ(demo->grid, nullptr);
    EXPECT_EQ(demo->heightMap.heights, nullptr);
    delete demo;
    ClearStartupFailure();
}

}  // namespace
