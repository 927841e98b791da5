// The height map on a real context that offers GL_ATI_texture_float (Mesa
// does): brush arithmetic, sampling, clamping, both textures and release.
#include "demos/displacement/HeightMap.h"
#include "testkit/GlTestWindow.h"
#include "tests/displacement/BrushExpectation.h"
#include "tests/displacement/TextureReadback.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kCells = 64;

std::vector<float> Heights(const HeightMap& map)
{
    return std::vector<float>(map.heights, map.heights + map.width * map.height);
}

class HeightMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Open(64, 64));
        ASSERT_TRUE(GLeeInit());
    }

    float At(int column, int row) const { return map.heights[row * map.width + column]; }

    GlTestWindow window;
    HeightMap map;
};

TEST_F(HeightMapTest, CreateGivesZeroHeightsAndTextureNames)
{
    ASSERT_TRUE(map.Create(kCells, kCells));
    ASSERT_NE(map.heights, nullptr);
    EXPECT_EQ(map.width, kCells);
    EXPECT_EQ(map.height, kCells);
    EXPECT_EQ(map.byteSize, kCells * kCells * 4);
    EXPECT_NE(map.texture, 0u);
    EXPECT_EQ(map.floatTexture != 0u, GLeeEnabled("GL_ATI_texture_float"));
    EXPECT_EQ(Heights(map), std::vector<float>(kCells * kCells, 0.0f));
    for (float u : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) {
        EXPECT_EQ(map.Sample(u, 1.0f - u), 0.0f);
    }
}

struct SampleCase {
    float u, v;
    int column, row;
};

// Each cell holds its own number, so a sample names the cell it read.
TEST_F(HeightMapTest, SampleReadsTheCellNearestBelowWithClamping)
{
    ASSERT_TRUE(map.Create(kCells, kCells));
    for (int n = 0; n < kCells * kCells; ++n) {
        map.heights[n] = static_cast<float>(n) / (kCells * kCells);
    }
    const SampleCase cases[] = {
        {0.5f, 0.5f, 31, 31},  // 63 x 0.5 = 31.5, truncated
        {1.0f, 1.0f, 63, 63},  {-3.0f, 7.0f, 0, 63}, {0.0f, 0.0f, 0, 0},   {0.999f, 0.0f, 62, 0},
        {0.2f, 0.8f, 12, 50},  {1e9f, -1e9f, 63, 0}, {NAN, 0.5f, 0, 31},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE("u " + std::to_string(c.u) + ", v " + std::to_string(c.v));
        EXPECT_EQ(map.Sample(c.u, c.v), At(c.column, c.row));
    }
}

struct StampCase {
    const char* name;
    int width, height;
    float u, v;
    int column, row;  // the centre the stamp must land on
};

// Cells beyond the edges are skipped, never wrapped; coordinates outside
// [0, 1] act as the nearest edge.
const StampCase kStamps[] = {
    {"Inside", kCells, kCells, 0.5f, 0.5f, 31, 31},
    {"LowCorner", kCells, kCells, 0.0f, 0.0f, 0, 0},
    {"HighCorner", kCells, kCells, 1.0f, 1.0f, 63, 63},
    {"OutsideClamps", kCells, kCells, -3.0f, 7.0f, 0, 63},
    {"NearLeftEdge", kCells, kCells, 0.04f, 0.5f, 2, 31},
    {"OneColumn", 1, 5, 0.9f, 0.5f, 0, 2},
    {"OneRow", 7, 1, 0.5f, 0.3f, 3, 0},
};

class HeightMapStamp : public HeightMapTest, public ::testing::WithParamInterface<StampCase> {};

TEST_P(HeightMapStamp, AddsTheBrushAroundTheCentre)
{
    const StampCase& c = GetParam();
    ASSERT_TRUE(map.Create(c.width, c.height));
    map.Stamp(c.u, c.v);
    EXPECT_EQ(Heights(map), ExpectedAfterStamps(c.width, c.height, c.column, c.row, 1));
    map.Stamp(c.u, c.v);
    EXPECT_EQ(Heights(map), ExpectedAfterStamps(c.width, c.height, c.column, c.row, 2));
}

INSTANTIATE_TEST_SUITE_P(HeightMap, HeightMapStamp, ::testing::ValuesIn(kStamps),
                         [](const ::testing::TestParamInfo<StampCase>& param) { return std::string(param.param.name); });

// Stamp(0, 0) reaches only grid rows and columns 0 to 4, from brush rows and
// columns 4 to 8; the rest of the brush falls off the map.
TEST_F(HeightMapTest, CornerStampTouchesOnlyItsFiveByFiveCells)
{
    ASSERT_TRUE(map.Create(kCells, kCells));
    map.Stamp(0.0f, 0.0f);
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            const float expected = row <= 4 && column <= 4 ? StepOf(kBrushRows[row + 4][column + 4]) / 256.0f : 0.0f;
            ASSERT_EQ(At(column, row), expected) << "column " << column << ", row " << row;
        }
    }
    EXPECT_EQ(At(0, 0), 7.0f / 256);
}

TEST_F(HeightMapTest, WholeStampAdds235Over256)
{
    ASSERT_TRUE(map.Create(kCells, kCells));
    map.Stamp(0.5f, 0.5f);
    double total = 0.0;
    for (float h : Heights(map)) {
        total += h;
    }
    EXPECT_EQ(total, 235.0 / 256.0);
}

// The centre gains 7/256 a stamp and reaches exactly 1.0 at the 37th; it stays
// there while the cells around it go on rising to 1.0, and zero digits add nothing.
TEST_F(HeightMapTest, CentreReachesOneAtThe37thStampAndStaysClamped)
{
    ASSERT_TRUE(map.Create(kCells, kCells));
    for (int n = 1; n <= 36; ++n) {
        map.Stamp(0.5f, 0.5f);
    }
    EXPECT_EQ(At(31, 31), 252.0f / 256);
    map.Stamp(0.5f, 0.5f);
    EXPECT_EQ(At(31, 31), 1.0f);
    for (int n = 38; n <= 140; ++n) {
        map.Stamp(0.5f, 0.5f);
        ASSERT_EQ(At(31, 31), 1.0f) << "stamp " << n;
    }
    EXPECT_EQ(Heights(map), ExpectedAfterStamps(kCells, kCells, 31, 31, 140));
    int zeros = 0;
    for (int k = 0; k < 9; ++k) {
        for (int j = 0; j < 9; ++j) {
            const float h = At(27 + j, 27 + k);
            if (kBrushRows[k][j] == '0') {
                EXPECT_EQ(h, 0.0f);
                ++zeros;
            } else {
                EXPECT_EQ(h, 1.0f);
            }
        }
    }
    EXPECT_EQ(zeros, 12);
}

// Every height stays an exact multiple of 1/256 whatever the stamps overlap.
TEST_F(HeightMapTest, OverlappingStampsKeepHeightsOnTheGrid)
{
    ASSERT_TRUE(map.Create(kCells, kCells));
    for (int n = 0; n < 400; ++n) {
        map.Stamp(static_cast<float>(n % 17) / 40.0f, static_cast<float>(n % 11) / 30.0f);
    }
    for (float h : Heights(map)) {
        ASSERT_GE(h, 0.0f);
        ASSERT_LE(h, 1.0f);
        ASSERT_EQ(h * 256.0f, std::floor(h * 256.0f));
    }
}

struct BadSize {
    int width, height;
};

// Sizes that give no usable grid or whose byte count does not fit an int.
TEST_F(HeightMapTest, CreateRefusesUnusableSizes)
{
    const BadSize sizes[] = {{0, 64}, {64, 0}, {-1, 4}, {4, -1}, {INT_MAX, 2}, {65536, 65536}, {1 << 15, 1 << 14}};
    for (const BadSize& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        HeightMap refused;
        EXPECT_FALSE(refused.Create(s.width, s.height));
        EXPECT_EQ(refused.heights, nullptr);
        EXPECT_EQ(refused.texture, 0u);
        EXPECT_EQ(refused.floatTexture, 0u);
        EXPECT_EQ(refused.Sample(0.5f, 0.5f), 0.0f);
        refused.Stamp(0.5f, 0.5f);
        refused.Upload();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

class HeightMapFloat : public HeightMapTest {
protected:
    void SetUp() override
    {
        HeightMapTest::SetUp();
        if (!GLeeEnabled("GL_ATI_texture_float")) {
            GTEST_SKIP() << "this OpenGL offers no GL_ATI_texture_float";
        }
        ASSERT_TRUE(map.Create(kCells, kCells));
    }
};

// Both textures get the whole grid, row 0 first; the float one keeps every
// height exactly and stays bound.
TEST_F(HeightMapFloat, UploadFillsBothTextures)
{
    if (!TexturesReadBack()) {
        GTEST_SKIP() << "this OpenGL cannot read a texture back (WebGL)";
    }
    ASSERT_NE(map.floatTexture, 0u);
    map.Stamp(0.0f, 0.0f);
    for (int n = 0; n < 20; ++n) {
        map.Stamp(0.7f, 0.2f);
    }
    map.Upload();
    EXPECT_EQ(BoundTexture(), map.floatTexture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(InternalFormat(map.floatTexture), kLuminanceFloat32Ati);
    EXPECT_EQ(LuminanceImage(map.floatTexture, kCells, kCells), Heights(map));

    const std::vector<float> plain = LuminanceImage(map.texture, kCells, kCells);
    ASSERT_EQ(plain.size(), static_cast<std::size_t>(kCells * kCells));
    for (int n = 0; n < kCells * kCells; ++n) {
        ASSERT_NEAR(plain[n], map.heights[n], 0.5 / 255 + 1e-6) << "texel " << n;
    }
    EXPECT_GT(plain[0], 0.02f);  // the corner stamp sits in the first texels
}

// A stamp shows in the textures only after the next upload.
TEST_F(HeightMapFloat, StampsShowAfterTheNextUpload)
{
    if (!TexturesReadBack()) {
        GTEST_SKIP() << "this OpenGL cannot read a texture back (WebGL)";
    }
    map.Upload();
    map.Stamp(0.5f, 0.5f);
    EXPECT_EQ(LuminanceImage(map.floatTexture, kCells, kCells), std::vector<float>(kCells * kCells, 0.0f));
    map.Upload();
    EXPECT_EQ(LuminanceImage(map.floatTexture, kCells, kCells), Heights(map));
}

TEST_F(HeightMapFloat, BindChoosesEitherTexture)
{
    map.Bind(true);
    EXPECT_EQ(BoundTexture(), map.floatTexture);
    map.Bind(false);
    EXPECT_EQ(BoundTexture(), map.texture);
}

TEST_F(HeightMapFloat, ReleaseDeletesBothNamesAndIsSafeTwice)
{
    map.Upload();
    const GLuint plain = map.texture;
    const GLuint floating = map.floatTexture;
    map.Release();
    EXPECT_FALSE(glIsTexture(plain));
    EXPECT_FALSE(glIsTexture(floating));
    EXPECT_EQ(map.texture, 0u);
    EXPECT_EQ(map.floatTexture, 0u);
    EXPECT_EQ(map.heights, nullptr);
    EXPECT_EQ(map.width, kCells);  // the size outlives the release
    EXPECT_EQ(map.byteSize, kCells * kCells * 4);
    map.Release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(HeightMapTest, ReleaseOfANeverCreatedMapDoesNothing)
{
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    HeightMap empty;
    empty.Release();
    empty.Release();
    EXPECT_TRUE(glIsTexture(other));
    EXPECT_EQ(empty.heights, nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &other);
}

}  // namespace
