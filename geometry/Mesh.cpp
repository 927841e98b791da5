/*
 * Holds a mesh's vertex and index arrays in plain C memory and draws them through the
 * fixed-function client arrays. The constructor may leave some arrays null, so HasArrays tells
 * whether all were allocated, while Draw checks each pointer for itself. Ownership ends in the
 * destructor, which DeleteMesh reaches through the owner's pointer.
 */
#include "geometry/Mesh.h"

#include <cstdlib>

namespace {

// One zero-filled block of count elements, or null. A zero count still gets
// a block, so an empty mesh has all its arrays.
void* ZeroedArray(std::int32_t count, std::size_t elementSize)
{
    // Cast to size_t, a negative count would turn into an enormous one.
    if (count < 0) {
        return nullptr;
    }
    const std::size_t elements = count > 0 ? static_cast<std::size_t>(count) : 1;
    return std::calloc(elements, elementSize);
}

}  // namespace

Mesh::Mesh(GLenum mode_, std::int32_t vertexCount_, std::int32_t indexCount_)
    : mode(mode_), vertexCount(vertexCount_), indexCount(indexCount_)
{
    positions = static_cast<Vector3*>(ZeroedArray(vertexCount, sizeof(Vector3)));
    colours = static_cast<std::uint8_t*>(ZeroedArray(vertexCount, 4));
    normals = static_cast<Vector3*>(ZeroedArray(vertexCount, sizeof(Vector3)));
    texCoords = static_cast<float*>(ZeroedArray(vertexCount, 2 * sizeof(float)));
    indices = static_cast<std::uint16_t*>(ZeroedArray(indexCount, sizeof(std::uint16_t)));
}

Mesh::~Mesh()
{
    // Freeing null does nothing, so a partly allocated mesh can be destroyed too.
    std::free(positions);
    std::free(colours);
    std::free(normals);
    std::free(texCoords);
    std::free(indices);
}

bool Mesh::HasArrays() const
{
    return positions != nullptr && colours != nullptr && normals != nullptr && texCoords != nullptr &&
           indices != nullptr;
}

void Mesh::Draw(bool wireframe, bool useNormals, bool useColours, bool useTexCoords) const
{
    // Client state outlives a draw. Without this reset, an array enabled by an earlier mesh would
    // still be read here, through a pointer that may since have been freed.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);

    if (positions != nullptr) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions);
    }
    if (colours != nullptr && useColours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    }
    if (normals != nullptr && useNormals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, normals);
    }
    if (texCoords != nullptr && useTexCoords) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    }

    GLenum primitive = mode;
    if (wireframe) {
        // GL_LINES takes the indices two by two, so six indices give three separate lines; a strip
        // joins each index to the one before, so four give three joined lines.
        primitive = mode == GL_TRIANGLES ? GL_LINES : GL_LINE_STRIP;
    }
    // Without an index array there is nothing to read the draw from.
    if (indices != nullptr) {
        glDrawElements(primitive, indexCount, GL_UNSIGNED_SHORT, indices);
    }
}

void DeleteMesh(Mesh** mesh)
{
    if (mesh == nullptr || *mesh == nullptr) {
        return;
    }
    delete *mesh;
    *mesh = nullptr;
}
