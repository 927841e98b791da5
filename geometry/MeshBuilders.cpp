/*
 * Builds ready-to-draw meshes: a grid with computed indices and a four-corner fan. Both builders
 * check their arguments first, then get their arrays from NewMesh, which hands back either a
 * complete mesh or null, so the filling loops can write without testing each array. The vertex
 * limit follows from the 16-bit indices that Mesh stores.
 */
#include "geometry/MeshBuilders.h"

#include <new>

namespace {

// 16-bit indices address at most this many vertices.
constexpr std::int64_t kMaxIndexedVertices = 65536;

// A mesh with all its arrays, or null (nothing left allocated).
Mesh* NewMesh(GLenum mode, std::int32_t vertexCount, std::int32_t indexCount)
{
    // The nothrow form makes a failed allocation come back as null, like a missing array, instead
    // of as an exception.
    Mesh* mesh = new (std::nothrow) Mesh(mode, vertexCount, indexCount);
    if (mesh != nullptr && !mesh->HasArrays()) {
        DeleteMesh(&mesh);
    }
    return mesh;
}

void SetColour(Mesh* mesh, int vertex, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    std::uint8_t* colour = mesh->colours + 4 * vertex;
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
}

}  // namespace

Mesh* CreatePlane(float width, float depth, std::int32_t columns, std::int32_t rows)
{
    // Zero extents pass and give a flat, collapsed grid; zero cells are refused, which also keeps
    // the step divisions below from dividing by zero.
    if (width < 0 || depth < 0 || columns < 1 || rows < 1) {
        return nullptr;
    }
    // Counted in 64 bits so huge arguments cannot wrap before the check.
    const std::int64_t vertexCount = (std::int64_t{rows} + 1) * (std::int64_t{columns} + 1);
    // A grid of 255 x 255 cells has 256 x 256 = 65536 vertices and is accepted, its highest index
    // being 65535.
    if (vertexCount > kMaxIndexedVertices) {
        return nullptr;
    }
    // There are fewer cells than vertices, so after the check above this stays below 6 x 65536 =
    // 393216 and fits the 32-bit cast.
    const std::int64_t indexCount = 6 * std::int64_t{rows} * std::int64_t{columns};

    Mesh* mesh = NewMesh(GL_TRIANGLES, static_cast<std::int32_t>(vertexCount), static_cast<std::int32_t>(indexCount));
    if (mesh == nullptr) {
        return nullptr;
    }

    // Running sums in double precision, one step per row or column.
    const double stepX = 1.0 / rows;
    const double stepZ = 1.0 / columns;
    // Here k numbers the vertices, while index is the next free slot in the index array; they
    // advance at different rates.
    int k = 0;
    int index = 0;
    double u = 0.0;
    for (int i = 0; i <= rows; ++i) {
        // Shifting by half centres the grid: with width 4 and rows 2, u runs 0, 0.5, 1 and x runs
        // -2, 0, 2.
        const double x = (u - 0.5) * width;
        double v = 0.0;
        for (int j = 0; j <= columns; ++j) {
            mesh->positions[k].x = static_cast<float>(x);
            mesh->positions[k].y = 0.0f;
            mesh->positions[k].z = static_cast<float>((v - 0.5) * depth);
            SetColour(mesh, k, 0, 0, 0, 0);
            mesh->normals[k].x = 0.0f;
            mesh->normals[k].y = 1.0f;
            mesh->normals[k].z = 0.0f;
            mesh->texCoords[2 * k] = static_cast<float>(u);
            mesh->texCoords[2 * k + 1] = static_cast<float>(v);
            // The last vertex along either axis starts no cell, so rows x columns cells are
            // written, exactly filling the index array.
            if (i < rows && j < columns) {
                // Triangles P, Q, R and R, Q, S of the cell whose first corner is k.
                std::uint16_t* cell = mesh->indices + index;
                // Each step in x skips columns + 1 vertices and each step in z skips one. With
                // columns 2, the cell at k = 0 gets 0, 3, 1 and 1, 3, 4.
                cell[0] = static_cast<std::uint16_t>(k);
                cell[1] = static_cast<std::uint16_t>(k + columns + 1);
                cell[2] = static_cast<std::uint16_t>(k + 1);
                cell[3] = static_cast<std::uint16_t>(k + 1);
                cell[4] = static_cast<std::uint16_t>(k + columns + 1);
                cell[5] = static_cast<std::uint16_t>(k + columns + 2);
                index += 6;
            }
            v += stepZ;
            ++k;
        }
        u += stepX;
    }
    return mesh;
}

Mesh* CreateQuad(float width, float height)
{
    if (width < 0 || height < 0) {
        return nullptr;
    }
    // A fan shares its first vertex, so indices 0 to 3 make the triangles 0, 1, 2 and 0, 2, 3.
    Mesh* mesh = NewMesh(GL_TRIANGLE_FAN, 4, 4);
    if (mesh == nullptr) {
        return nullptr;
    }

    const float xs[4] = {0.0f, width, width, 0.0f};
    const float ys[4] = {0.0f, 0.0f, height, height};
    const float ss[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float ts[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const std::uint8_t rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 255}};
    for (int k = 0; k < 4; ++k) {
        mesh->positions[k].x = xs[k];
        mesh->positions[k].y = ys[k];
        mesh->positions[k].z = 0.0f;
        mesh->texCoords[2 * k] = ss[k];
        mesh->texCoords[2 * k + 1] = ts[k];
        SetColour(mesh, k, rgb[k][0], rgb[k][1], rgb[k][2], 0);
        mesh->normals[k].x = 0.0f;
        mesh->normals[k].y = 1.0f;
        mesh->normals[k].z = 0.0f;
        mesh->indices[k] = static_cast<std::uint16_t>(k);
    }
    return mesh;
}
