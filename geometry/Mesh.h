// An indexed mesh drawn from client-side vertex arrays with one glDrawElements.
// The arrays stay in client memory, so edits to them show at the next Draw.
#pragma once

#include "geometry/Vector3.h"
#include "platform/GLee.h"

#include <cstdint>

class Mesh {
public:
    // Allocates the five arrays and fills every byte with zero. An array that
    // cannot be allocated (or a negative count) leaves that array null.
    Mesh(GLenum mode, std::int32_t vertexCount, std::int32_t indexCount);
    ~Mesh();

    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // True when all five arrays exist.
    bool HasArrays() const;

    // Positions are always sent; the flags choose the other arrays. Wireframe
    // draws the same indices as lines: GL_LINES for a triangle list, one
    // GL_LINE_STRIP for any other mode. The enabled arrays stay enabled.
    void Draw(bool wireframe, bool useNormals, bool useColours, bool useTexCoords) const;

    GLenum mode;
    std::int32_t vertexCount;
    std::int32_t indexCount;
    Vector3* positions;
    std::uint8_t* colours;  // r, g, b, a per vertex
    Vector3* normals;
    float* texCoords;       // s, t per vertex
    std::uint16_t* indices;
};

// Destroys the mesh the owner's pointer holds and nulls the pointer; ignores
// a null address or a null pointer, so a second call is harmless.
void DeleteMesh(Mesh** mesh);
