// Construction and release of the mesh record, without a GL context.
#include "geometry/Mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace {

static_assert(!std::is_copy_constructible<Mesh>::value, "a copy would share and double-free the arrays");
static_assert(!std::is_copy_assignable<Mesh>::value, "an assignment would share and double-free the arrays");
// Stride 0 tells GL that elements are tightly packed, so a Vector3 must be three 4-byte floats
// with no padding; the 12 * v byte counts below rely on the same size.
static_assert(sizeof(Vector3) == 12, "positions and normals are handed to GL with stride 0");

// Compares raw bytes, which is stricter than comparing floats: -0.0f would fail by its sign bit.
// With zero bytes it returns true without reading data, so empty arrays pass.
bool AllZero(const void* data, std::size_t bytes)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (std::size_t n = 0; n < bytes; ++n) {
        if (p[n] != 0) {
            return false;
        }
    }
    return true;
}

struct Counts {
    GLenum mode;
    int vertices;
    int indices;
};

class MeshConstruction : public ::testing::TestWithParam<Counts> {};

TEST_P(MeshConstruction, StoresCountsAndZeroFillsEveryArray)
{
    const Counts c = GetParam();
    Mesh* mesh = new Mesh(c.mode, c.vertices, c.indices);
    EXPECT_EQ(mesh->mode, c.mode);
    EXPECT_EQ(mesh->vertexCount, c.vertices);
    EXPECT_EQ(mesh->indexCount, c.indices);
    ASSERT_TRUE(mesh->HasArrays());
    const std::size_t v = static_cast<std::size_t>(c.vertices);
    // The factors are bytes per vertex, or per index for the last: 4225 vertices make 50700 bytes
    // of positions, and 24576 indices make 49152 bytes.
    EXPECT_TRUE(AllZero(mesh->positions, 12 * v));
    EXPECT_TRUE(AllZero(mesh->colours, 4 * v));
    EXPECT_TRUE(AllZero(mesh->normals, 12 * v));
    EXPECT_TRUE(AllZero(mesh->texCoords, 8 * v));
    EXPECT_TRUE(AllZero(mesh->indices, 2 * static_cast<std::size_t>(c.indices)));
    // Each array is its own block: writing the last element of one leaves the
    // first of the others untouched.
    if (c.vertices > 0) {
        // Without the guard, zero vertices would give index -1 here and wrap the unsigned 4 * v -
        // 1 below.
        mesh->positions[c.vertices - 1].z = 7.0f;
        mesh->colours[4 * v - 1] = 9;
        EXPECT_EQ(mesh->normals[0].x, 0.0f);
        EXPECT_EQ(mesh->texCoords[0], 0.0f);
    }
    DeleteMesh(&mesh);
    EXPECT_EQ(mesh, nullptr);
}

// Covers an empty mesh, a small fan, a 64 x 64 cell grid with six indices a cell, and vertices
// without indices.
INSTANTIATE_TEST_SUITE_P(Mesh, MeshConstruction,
                         ::testing::Values(Counts{GL_TRIANGLES, 0, 0}, Counts{GL_TRIANGLE_FAN, 4, 4},
                                           Counts{GL_TRIANGLES, 65 * 65, 6 * 64 * 64},
                                           Counts{GL_LINES, 3, 0}));

TEST(DeleteMesh, SecondCallAndNullsAreHarmless)
{
    Mesh* mesh = new Mesh(GL_TRIANGLES, 3, 3);
    DeleteMesh(&mesh);
    EXPECT_EQ(mesh, nullptr);
    DeleteMesh(&mesh);  // the pointer is null now
    EXPECT_EQ(mesh, nullptr);
    DeleteMesh(nullptr);  // no owner at all
}

}  // namespace
