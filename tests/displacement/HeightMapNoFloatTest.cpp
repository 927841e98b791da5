// The height map on a real context without GL_ATI_texture_float: Mesa is told
// to hide the extension by the environment the test starts with (see
// CMakeLists.txt), so GLeeEnabled really answers false.
#include "demos/displacement/HeightMap.h"
#include "testkit/GlTestWindow.h"
#include "tests/displacement/TextureReadback.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kCells = 64;

class HeightMapNoFloat : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Open(64, 64));
        ASSERT_TRUE(GLeeInit());
        ASSERT_FALSE(GLeeEnabled("GL_ATI_texture_float")) << "the extension could not be hidden";
        ASSERT_TRUE(map.Create(kCells, kCells));
        glGenTextures(1, &other);
        glBindTexture(GL_TEXTURE_2D, other);  // a name exists once bound
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    void TearDown() override { glDeleteTextures(1, &other); }

    GlTestWindow window;
    HeightMap map;
    GLuint other = 0;
};

TEST_F(HeightMapNoFloat, OnlyThePlainTextureExists)
{
    EXPECT_NE(map.texture, 0u);
    EXPECT_EQ(map.floatTexture, 0u);
}

// One upload, into the plain texture, which stays bound.
TEST_F(HeightMapNoFloat, UploadFillsThePlainTextureOnly)
{
    for (int n = 0; n < 30; ++n) {
        map.Stamp(0.25f, 0.75f);
    }
    glBindTexture(GL_TEXTURE_2D, other);
    map.Upload();
    EXPECT_EQ(BoundTexture(), map.texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<float> plain = LuminanceImage(map.texture, kCells, kCells);
    ASSERT_EQ(plain.size(), static_cast<std::size_t>(kCells * kCells));
    for (int n = 0; n < kCells * kCells; ++n) {
        ASSERT_NEAR(plain[n], map.heights[n], 0.5 / 255 + 1e-6) << "texel " << n;
    }
    EXPECT_TRUE(LuminanceImage(other, kCells, kCells).empty()) << "no image reached any other texture";
}

// Without the extension Bind(true) binds nothing: the previous texture stays.
TEST_F(HeightMapNoFloat, BindFollowsTheTable)
{
    glBindTexture(GL_TEXTURE_2D, other);
    map.Bind(true);
    EXPECT_EQ(BoundTexture(), other);
    map.Bind(false);
    EXPECT_EQ(BoundTexture(), map.texture);
    map.Bind(true);
    EXPECT_EQ(BoundTexture(), map.texture);
}

// Release deletes the one plain name; a float name is only ever deleted where
// the extension exists.
TEST_F(HeightMapNoFloat, ReleaseDeletesOneName)
{
    const GLuint plain = map.texture;
    map.floatTexture = other;
    map.Release();
    EXPECT_FALSE(glIsTexture(plain));
    EXPECT_TRUE(glIsTexture(other));
    EXPECT_EQ(map.floatTexture, other);
    map.floatTexture = 0;
    map.Release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
