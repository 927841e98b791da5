// Layouts of the plane and quad builders, checked without a GL context.
#include "geometry/MeshBuilders.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Reads the name field of whichever case struct it is given, so accepted and rejected planes share
// one namer. GoogleTest needs these names unique within a suite and made of letters, digits and
// underscores.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

// The fields stand in CreatePlane's argument order. Rows divide the width along x and columns
// divide the depth along z, so swapping the two counts turns the vertex order around.
struct PlaneCase {
    const char* name;
    float width;
    float depth;
    int columns;
    int rows;
};

// Accepted grids, from the single cell to the largest 16-bit indices allow.
const PlaneCase kPlanes[] = {
    {"SingleCell", 1, 1, 1, 1},      {"StampfieldGrid", 10, 10, 64, 64}, {"UnevenCounts", 2, 4, 1, 3},
    {"ZeroExtents", 0, 0, 1, 1},     {"LargestSquare", 1, 1, 255, 255},  {"LargestStrip", 3, 1, 32767, 1},
};

// Builds a fresh mesh for each test and case and deletes it afterwards, so the tests below only
// read it.
class PlaneLayout : public ::testing::TestWithParam<PlaneCase> {
protected:
    void SetUp() override
    {
        const PlaneCase& c = GetParam();
        mesh = CreatePlane(c.width, c.depth, c.columns, c.rows);
        // A fatal failure here keeps the test body from running, which lets the tests use mesh
        // without a null check.
        ASSERT_NE(mesh, nullptr);
    }
    void TearDown() override { DeleteMesh(&mesh); }

    Mesh* mesh = nullptr;
};

TEST_P(PlaneLayout, CountsAndMode)
{
    const PlaneCase& c = GetParam();
    EXPECT_EQ(mesh->mode, static_cast<GLenum>(GL_TRIANGLES));
    // A cell grid has one more vertex than cells in each direction. Both largest cases reach 65536
    // vertices, 256 x 256 and 2 x 32768, so their last index is 65535, the top of the 16-bit
    // range.
    EXPECT_EQ(mesh->vertexCount, (c.rows + 1) * (c.columns + 1));
    // Two separate triangles a cell, three indices each: 64 x 64 cells give 24576 indices.
    EXPECT_EQ(mesh->indexCount, 6 * c.rows * c.columns);
    EXPECT_TRUE(mesh->HasArrays());
}

// Rows follow x (the fourth argument), vertices within a row follow z, and the
// fractions are running sums in double precision stored as floats.
TEST_P(PlaneLayout, VerticesFollowRunningSums)
{
    const PlaneCase& c = GetParam();
    // Grows with the larger extent but never falls below 1e-5: the 10 x 10 grid is allowed 1e-4.
    const double tolerance = 1e-5 * std::fmax(1.0, std::fmax(c.width, c.depth));
    // u and v must be added up step by step here too. Computing i / rows instead could round
    // differently and break the exact comparisons below.
    double u = 0.0;
    int k = 0;
    for (int i = 0; i <= c.rows; ++i) {
        // The z fraction starts again in each row, while k runs on through the whole mesh.
        double v = 0.0;
        for (int j = 0; j <= c.columns; ++j, ++k) {
            const Vector3& p = mesh->positions[k];
            ASSERT_EQ(p.x, static_cast<float>((u - 0.5) * c.width)) << "vertex " << k;
            ASSERT_EQ(p.y, 0.0f);
            ASSERT_EQ(p.z, static_cast<float>((v - 0.5) * c.depth)) << "vertex " << k;
            // Compares with the directly divided fraction, which doesn't depend on the running
            // sum, so drift over many steps would show up here.
            ASSERT_NEAR(p.x, c.width * (static_cast<double>(i) / c.rows - 0.5), tolerance);
            ASSERT_NEAR(p.z, c.depth * (static_cast<double>(j) / c.columns - 0.5), tolerance);
            ASSERT_EQ(mesh->texCoords[2 * k], static_cast<float>(u));
            ASSERT_EQ(mesh->texCoords[2 * k + 1], static_cast<float>(v));
            ASSERT_EQ(mesh->normals[k].x, 0.0f);
            ASSERT_EQ(mesh->normals[k].y, 1.0f);
            ASSERT_EQ(mesh->normals[k].z, 0.0f);
            for (int b = 0; b < 4; ++b) {
                ASSERT_EQ(mesh->colours[4 * k + b], 0) << "vertex " << k;
            }
            v += 1.0 / c.columns;
        }
        u += 1.0 / c.rows;
    }
}

// Each cell P(i,j), Q(i+1,j), R(i,j+1), S(i+1,j+1) gives P, Q, R and R, Q, S,
// cells in vertex order, every index inside the mesh.
TEST_P(PlaneLayout, CellsInVertexOrder)
{
    const PlaneCase& c = GetParam();
    // Adding stride to an index moves one row along x, adding 1 moves one vertex along z. With 1
    // column and 3 rows the stride is 2, and cell (1, 0) gives 2, 4, 3, 3, 4, 5.
    const int stride = c.columns + 1;
    int n = 0;
    for (int i = 0; i < c.rows; ++i) {
        for (int j = 0; j < c.columns; ++j) {
            const int p = i * stride + j;
            const int expected[6] = {p, p + stride, p + 1, p + 1, p + stride, p + stride + 1};
            for (int e : expected) {
                ASSERT_EQ(mesh->indices[n], e) << "index " << n;
                ASSERT_LT(mesh->indices[n], mesh->vertexCount);
                ++n;
            }
        }
    }
    // The loop stops at the cells it expects, so this catches surplus indices at the end.
    EXPECT_EQ(n, mesh->indexCount);
}

// The front side (counter-clockwise) faces -y although the normals point +y.
TEST_P(PlaneLayout, FrontFacesDown)
{
    const PlaneCase& c = GetParam();
    // With a zero extent the cross product is 0 and the strict comparison below would fail.
    if (c.width == 0 || c.depth == 0) {
        GTEST_SKIP() << "degenerate triangles have no winding";
    }
    for (int n = 0; n < mesh->indexCount; n += 3) {
        const Vector3& a = mesh->positions[mesh->indices[n]];
        const Vector3& b = mesh->positions[mesh->indices[n + 1]];
        const Vector3& d = mesh->positions[mesh->indices[n + 2]];
        // y component of (b - a) x (d - a): negative means counter-clockwise seen from -y.
        const double crossY = double(b.z - a.z) * (d.x - a.x) - double(b.x - a.x) * (d.z - a.z);
        // In the single cell, the first triangle 0, 2, 1 has b - a = (1, 0, 0) and d - a = (0, 0,
        // 1), which gives 0 x 0 - 1 x 1 = -1.
        ASSERT_LT(crossY, 0.0) << "triangle " << n / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Builders, PlaneLayout, ::testing::ValuesIn(kPlanes),
                         CaseName<PlaneCase>);

TEST(PlaneExamples, SingleCellVerticesAndIndices)
{
    Mesh* mesh = CreatePlane(1, 1, 1, 1);
    ASSERT_NE(mesh, nullptr);
    // Each entry is x, z, u, v. Vertex 1 differs from vertex 0 in z, not x, which pins down the
    // row direction.
    const float expected[4][5] = {
        {-0.5f, -0.5f, 0, 0}, {-0.5f, 0.5f, 0, 1}, {0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(mesh->positions[k].x, expected[k][0]);
        EXPECT_EQ(mesh->positions[k].z, expected[k][1]);
        EXPECT_EQ(mesh->texCoords[2 * k], expected[k][2]);
        EXPECT_EQ(mesh->texCoords[2 * k + 1], expected[k][3]);
    }
    const std::vector<int> indices(mesh->indices, mesh->indices + mesh->indexCount);
    EXPECT_EQ(indices, (std::vector<int>{0, 2, 1, 1, 2, 3}));
    DeleteMesh(&mesh);
}

TEST(PlaneExamples, UnevenCountsPutRowsAlongX)
{
    Mesh* mesh = CreatePlane(2, 4, 1, 3);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertexCount, 8);
    // (i / 3 - 0.5) x 2 for i from 0 to 3. The thirds have no exact binary form, hence the
    // tolerance; z uses only the fractions 0 and 1 and is compared exactly.
    const double rowsX[4] = {-1.0, -1.0 / 3.0, 1.0 / 3.0, 1.0};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 2; ++j) {
            EXPECT_NEAR(mesh->positions[2 * i + j].x, rowsX[i], 1e-6);
            EXPECT_EQ(mesh->positions[2 * i + j].z, j == 0 ? -2.0f : 2.0f);
        }
    }
    DeleteMesh(&mesh);
}

TEST(PlaneExamples, ZeroExtentsPutEveryVertexAtTheOrigin)
{
    Mesh* mesh = CreatePlane(0, 0, 1, 1);
    ASSERT_NE(mesh, nullptr);
    for (int k = 0; k < mesh->vertexCount; ++k) {
        EXPECT_EQ(mesh->positions[k].x, 0.0f);
        EXPECT_EQ(mesh->positions[k].y, 0.0f);
        EXPECT_EQ(mesh->positions[k].z, 0.0f);
    }
    DeleteMesh(&mesh);
}

struct RejectedPlane {
    const char* name;
    float width;
    float depth;
    int columns;
    int rows;
};

// Each entry breaks a limit on an extent or a count. 46341 is the smallest number whose square,
// 2147488281, exceeds INT_MAX, and INT_MAX + 1 vertices in a row already overflow an int.
const RejectedPlane kRejectedPlanes[] = {
    {"NegativeWidth", -1, 1, 1, 1},
    {"NegativeDepth", 1, -0.5f, 1, 1},
    {"NoColumns", 1, 1, 0, 1},
    {"NoRows", 1, 1, 1, 0},
    {"NegativeColumns", 1, 1, -3, 4},
    {"NegativeRows", 1, 1, 4, -3},
    // One vertex too many for 16-bit indices: 256 x 257.
    {"JustTooManyVertices", 1, 1, 255, 256},
    {"TooManyInAStrip", 1, 1, 65535, 1},
    {"TooManyInAColumn", 1, 1, 1, 65535},
    // Counts whose products do not fit in 32 bits.
    {"CountsOverflow", 1, 1, INT_MAX, INT_MAX},
    {"ColumnsOverflow", 1, 1, INT_MAX, 1},
    {"RowsOverflowCells", 1, 1, 46341, 46341},
};

// Needs no mesh member or clean-up, since a refused plane returns nothing to delete.
class PlaneRejected : public ::testing::TestWithParam<RejectedPlane> {};

TEST_P(PlaneRejected, ReturnsNull)
{
    const RejectedPlane& c = GetParam();
    EXPECT_EQ(CreatePlane(c.width, c.depth, c.columns, c.rows), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Builders, PlaneRejected, ::testing::ValuesIn(kRejectedPlanes),
                         CaseName<RejectedPlane>);

TEST(Quad, CornersColoursAndFan)
{
    Mesh* mesh = CreateQuad(150, 150);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    ASSERT_EQ(mesh->vertexCount, 4);
    ASSERT_EQ(mesh->indexCount, 4);
    // Position, texture coordinates and colour of one corner. The fourth colour byte is left out
    // because it is 0 at every corner.
    struct Corner {
        float x, y, s, t;
        int r, g, b;
    };
    const Corner corners[4] = {
        {0, 0, 0, 0, 255, 0, 0}, {150, 0, 1, 0, 0, 255, 0}, {150, 150, 1, 1, 0, 0, 255}, {0, 150, 0, 1, 255, 0, 255}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("vertex " + std::to_string(k));
        EXPECT_EQ(mesh->positions[k].x, corners[k].x);
        EXPECT_EQ(mesh->positions[k].y, corners[k].y);
        EXPECT_EQ(mesh->positions[k].z, 0.0f);
        EXPECT_EQ(mesh->texCoords[2 * k], corners[k].s);
        EXPECT_EQ(mesh->texCoords[2 * k + 1], corners[k].t);
        EXPECT_EQ(mesh->colours[4 * k], corners[k].r);
        EXPECT_EQ(mesh->colours[4 * k + 1], corners[k].g);
        EXPECT_EQ(mesh->colours[4 * k + 2], corners[k].b);
        EXPECT_EQ(mesh->colours[4 * k + 3], 0);
        EXPECT_EQ(mesh->normals[k].x, 0.0f);
        EXPECT_EQ(mesh->normals[k].y, 1.0f);
        EXPECT_EQ(mesh->normals[k].z, 0.0f);
        // Indices 0 to 3 in order make the fan's triangles 0, 1, 2 and 0, 2, 3, so the corners
        // must run around the edge.
        EXPECT_EQ(mesh->indices[k], k);
    }
    DeleteMesh(&mesh);
}

TEST(Quad, ZeroExtentsAcceptedNegativeRejected)
{
    Mesh* flat = CreateQuad(0, 0);
    ASSERT_NE(flat, nullptr);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(flat->positions[k].x, 0.0f);
        EXPECT_EQ(flat->positions[k].y, 0.0f);
    }
    DeleteMesh(&flat);
    // One side is negative at a time, so a check on only one argument would fail here.
    EXPECT_EQ(CreateQuad(-1, 5), nullptr);
    EXPECT_EQ(CreateQuad(5, -1), nullptr);
}

}  // namespace
