// Mesh::Draw in a real context: the client-array state it leaves, what it
// sends, and the wireframe rule, seen in the pixels it draws.
#include "geometry/MeshBuilders.h"
#include "testkit/GlTestWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kSize = 100;

class MeshDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Open(kSize, kSize));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override { DeleteMesh(&mesh); }

    // Looks down the y axis at the XZ plane: x to the right, z toward the bottom
    // of the window; the square from -0.6 to 0.6 fills the window.
    void LookDownOnXZ()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.6, 0.6, -0.6, 0.6, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90, 1, 0, 0);
    }

    // Window pixel of a plane or view coordinate in [-0.6, 0.6].
    static int PixelOf(double coordinate) { return static_cast<int>((coordinate + 0.6) / 1.2 * kSize); }

    // Whether a lit pixel lies within two pixels of the given one along x or y.
    bool LitNearColumn(int x, int y) const
    {
        for (int dx = -2; dx <= 2; ++dx) {
            if (window.BackPixel(x + dx, y).r > 128) {
                return true;
            }
        }
        return false;
    }
    bool LitNearRow(int x, int y) const
    {
        for (int dy = -2; dy <= 2; ++dy) {
            if (window.BackPixel(x, y + dy).r > 128) {
                return true;
            }
        }
        return false;
    }

    GlTestWindow window;
    Mesh* mesh = nullptr;
};

struct Flags {
    bool normals;
    bool colours;
    bool texCoords;
};

class MeshDrawState : public MeshDraw, public ::testing::WithParamInterface<Flags> {};

// Whatever was enabled before, Draw leaves exactly the arrays it sent enabled
// and pointing into this mesh; positions are always among them.
TEST_P(MeshDrawState, LeavesTheSentArraysEnabled)
{
    const Flags f = GetParam();
    mesh = CreatePlane(1, 1, 1, 1);
    ASSERT_NE(mesh, nullptr);
    for (bool before : {false, true}) {
        SCOPED_TRACE(before ? "all arrays enabled before" : "all arrays disabled before");
        const GLenum arrays[4] = {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY};
        for (GLenum a : arrays) {
            if (before) {
                glEnableClientState(a);
            } else {
                glDisableClientState(a);
            }
        }
        mesh->Draw(false, f.normals, f.colours, f.texCoords);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_EQ(glIsEnabled(GL_COLOR_ARRAY) == GL_TRUE, f.colours);
        EXPECT_EQ(glIsEnabled(GL_NORMAL_ARRAY) == GL_TRUE, f.normals);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY) == GL_TRUE, f.texCoords);

        void* pointer = nullptr;
        glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
        EXPECT_EQ(pointer, static_cast<void*>(mesh->positions));
        if (f.colours) {
            glGetPointerv(GL_COLOR_ARRAY_POINTER, &pointer);
            EXPECT_EQ(pointer, static_cast<void*>(mesh->colours));
        }
        if (f.normals) {
            glGetPointerv(GL_NORMAL_ARRAY_POINTER, &pointer);
            EXPECT_EQ(pointer, static_cast<void*>(mesh->normals));
        }
        if (f.texCoords) {
            glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);
            EXPECT_EQ(pointer, static_cast<void*>(mesh->texCoords));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mesh, MeshDrawState,
                         ::testing::Values(Flags{false, false, false}, Flags{true, false, true},
                                           Flags{false, true, false}, Flags{false, true, true},
                                           Flags{true, true, true}));

// With no arrays asked for, positions still go and the current colour fills.
TEST_F(MeshDraw, PositionsAreSentWithAllFlagsOff)
{
    mesh = CreatePlane(1, 1, 1, 1);
    ASSERT_NE(mesh, nullptr);
    LookDownOnXZ();
    glColor4f(1, 0, 0, 1);
    mesh->Draw(false, false, false, false);
    EXPECT_TRUE(Near(window.BackPixel(kSize / 2, kSize / 2), Rgb{255, 0, 0}, 2));
    EXPECT_TRUE(Near(window.BackPixel(2, 2), Rgb{0, 0, 0}, 0)) << "outside the plane";
}

// A fresh mesh's colour array is all zero, and it overrides the current colour.
TEST_F(MeshDraw, FreshColoursDrawBlack)
{
    mesh = CreatePlane(1, 1, 1, 1);
    ASSERT_NE(mesh, nullptr);
    LookDownOnXZ();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    mesh->Draw(false, false, true, false);
    EXPECT_TRUE(Near(window.BackPixel(kSize / 2, kSize / 2), Rgb{0, 0, 0}, 0));
}

// Texture coordinates go only when asked for: without them every vertex uses
// the current coordinate (0, 0), the left texel.
TEST_F(MeshDraw, TexCoordsFollowTheirFlag)
{
    mesh = CreateQuad(1, 1);
    ASSERT_NE(mesh, nullptr);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const unsigned char texels[6] = {255, 0, 0, 0, 255, 0};  // red, green
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glTexCoord2f(0, 0);

    mesh->Draw(false, false, false, true);
    EXPECT_TRUE(Near(window.BackPixel(20, 50), Rgb{255, 0, 0}, 2));
    EXPECT_TRUE(Near(window.BackPixel(80, 50), Rgb{0, 255, 0}, 2));

    glClear(GL_COLOR_BUFFER_BIT);
    mesh->Draw(false, false, false, false);
    EXPECT_TRUE(Near(window.BackPixel(20, 50), Rgb{255, 0, 0}, 2));
    EXPECT_TRUE(Near(window.BackPixel(80, 50), Rgb{255, 0, 0}, 2));

    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &name);
}

// A triangle list as lines over its own indices: every interior grid line,
// the borders at x = +w/2 and z = -d/2, not those at x = -w/2 and z = +d/2.
TEST_F(MeshDraw, WireframePlaneShowsTwoBordersAndTheInterior)
{
    mesh = CreatePlane(1, 1, 2, 2);
    ASSERT_NE(mesh, nullptr);
    LookDownOnXZ();
    glColor4f(1, 1, 1, 1);
    mesh->Draw(true, false, false, false);

    // Seen from above, world z = +c shows at window y = -c (bottom-up pixels).
    const int betweenLines = PixelOf(0.25);
    struct Line {
        const char* name;
        double at;
        bool alongZ;  // a line of constant x runs along z
        bool shown;
    };
    const Line lines[] = {
        {"x = -0.5", -0.5, true, false}, {"x = 0", 0.0, true, true},   {"x = +0.5", 0.5, true, true},
        {"z = -0.5", -0.5, false, true}, {"z = 0", 0.0, false, true},  {"z = +0.5", 0.5, false, false},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        if (line.alongZ) {
            EXPECT_EQ(LitNearColumn(PixelOf(line.at), betweenLines), line.shown);
        } else {
            EXPECT_EQ(LitNearRow(betweenLines, PixelOf(-line.at)), line.shown);
        }
    }
    // Segments join index pairs only: no diagonal crosses a cell.
    for (double x : {-0.25, 0.25}) {
        for (double z : {-0.25, 0.25}) {
            SCOPED_TRACE("cell centre " + std::to_string(x) + ", " + std::to_string(z));
            EXPECT_FALSE(LitNearColumn(PixelOf(x), PixelOf(-z)));
            EXPECT_FALSE(LitNearRow(PixelOf(x), PixelOf(-z)));
        }
    }
}

// Any other mode becomes one open line strip: a fan's bottom, right and top
// sides, but not the left side back to the first vertex.
TEST_F(MeshDraw, WireframeFanIsAnOpenStrip)
{
    mesh = CreateQuad(1, 1);
    ASSERT_NE(mesh, nullptr);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.1, 1.1, -0.1, 1.1, -1, 1);
    glColor4f(1, 1, 1, 1);
    mesh->Draw(true, false, false, false);

    auto pixel = [](double c) { return static_cast<int>((c + 0.1) / 1.2 * kSize); };
    const int middle = pixel(0.5);
    EXPECT_TRUE(LitNearRow(middle, pixel(0.0))) << "bottom";
    EXPECT_TRUE(LitNearColumn(pixel(1.0), middle)) << "right";
    EXPECT_TRUE(LitNearRow(middle, pixel(1.0))) << "top";
    EXPECT_FALSE(LitNearColumn(pixel(0.0), middle)) << "left";
    EXPECT_FALSE(LitNearRow(middle, middle)) << "nothing crosses the inside";
}

// An empty mesh draws zero indices without an error.
TEST_F(MeshDraw, EmptyMeshDrawsNothing)
{
    mesh = new Mesh(GL_TRIANGLES, 0, 0);
    mesh->Draw(false, true, true, true);
    mesh->Draw(true, false, false, false);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
}

// Edits to the arrays show at the next Draw with no further call.
TEST_F(MeshDraw, ArrayEditsShowAtTheNextDraw)
{
    mesh = CreatePlane(1, 1, 1, 1);
    ASSERT_NE(mesh, nullptr);
    LookDownOnXZ();
    for (int k = 0; k < mesh->vertexCount; ++k) {
        mesh->colours[4 * k + 1] = 255;
    }
    mesh->Draw(false, false, true, false);
    EXPECT_TRUE(Near(window.BackPixel(kSize / 2, kSize / 2), Rgb{0, 255, 0}, 2));
}

}  // namespace
