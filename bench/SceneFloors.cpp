/*
 * Draws two reference frames that do the GL work of a scene with less of the scene's own cost. For
 * the first, Start copies two meshes into static buffers, and Render then draws from those buffers
 * alone, so later changes to the mesh arrays do not show. The second keeps only clears, a
 * read-back and a texture upload. Every call needs the GL context current, and neither Render
 * swaps the buffers.
 */
#include "bench/SceneFloors.h"

bool StampfieldFloor::Send(const Mesh* mesh, Buffers& buffers)
{
    // Checked before any buffer is made, so a mesh without arrays leaves the names at zero and
    // Release has nothing to delete.
    if (mesh == nullptr || !mesh->HasArrays()) {
        return false;
    }
    const auto vertices = static_cast<GLsizeiptr>(mesh->vertexCount);
    GLuint names[4];
    glGenBuffers(4, names);
    buffers.positions = names[0];
    buffers.colours = names[1];
    buffers.texCoords = names[2];
    buffers.indices = names[3];
    glBindBuffer(GL_ARRAY_BUFFER, buffers.positions);
    glBufferData(GL_ARRAY_BUFFER, vertices * static_cast<GLsizeiptr>(sizeof(Vector3)), mesh->positions, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.colours);
    glBufferData(GL_ARRAY_BUFFER, vertices * 4, mesh->colours, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.texCoords);
    glBufferData(GL_ARRAY_BUFFER, vertices * 2 * static_cast<GLsizeiptr>(sizeof(float)), mesh->texCoords,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    // Two bytes an index, which must match the GL_UNSIGNED_SHORT in Draw.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indexCount) * 2, mesh->indices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    buffers.mode = mesh->mode;
    buffers.indexCount = mesh->indexCount;
    // An error still pending from earlier GL calls also gives false here.
    return glGetError() == GL_NO_ERROR;
}

bool StampfieldFloor::Start(const DisplacementDemo& scene)
{
    // A second Start would otherwise lose the names of the buffers already sent.
    Release();
    // Borrowed from the scene, so Release leaves it alone.
    heightTexture_ = scene.heightMap.texture;
    return Send(scene.grid, grid_) && Send(scene.overlay, panel_);
}

void StampfieldFloor::Release()
{
    for (Buffers* buffers : {&grid_, &panel_}) {
        const GLuint names[4] = {buffers->positions, buffers->colours, buffers->texCoords, buffers->indices};
        // The four names are generated together, so the first stands for all of them.
        if (names[0] != 0) {
            glDeleteBuffers(4, names);
        }
        *buffers = Buffers();
    }
}

// As Mesh::Draw chooses the arrays and the primitive, from the buffers.
void StampfieldFloor::Draw(const Buffers& buffers, bool wireframe, bool colours, bool texCoords)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.positions);
    // With a buffer bound, the null pointer is an offset of zero into it. The call records that
    // buffer, so binding another one afterwards does no harm.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    if (colours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.colours);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    if (texCoords) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.texCoords);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GLenum primitive = buffers.mode;
    if (wireframe) {
        primitive = buffers.mode == GL_TRIANGLES ? GL_LINES : GL_LINE_STRIP;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    glDrawElements(primitive, buffers.indexCount, GL_UNSIGNED_SHORT, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void StampfieldFloor::Render(double clock, int width, int height) const
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glNormal3f(0.0f, 1.0f, 0.0f);
    DisplacementDemo::BeginGrid(width, height, clock);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    Draw(grid_, false, true, false);
    // Set after the filled pass, because drawing with a colour array leaves the current colour
    // undefined.
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    Draw(grid_, true, false, false);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, heightTexture_);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    Draw(panel_, false, true, true);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    Draw(panel_, true, false, false);
}

void MirrorcopyFloor::Render()
{
    // Set every frame, since the previous one ended with the other clear colour.
    glClearColor(1.0f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The vector has no room for row padding, so kCopySide * 3 must be a multiple of the pack
    // alignment.
    glReadPixels(0, 0, kCopySide, kCopySide, GL_RGB, GL_UNSIGNED_BYTE, copy_.data());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kCopySide, kCopySide, 0, GL_RGB, GL_UNSIGNED_BYTE, copy_.data());
    glClearColor(0.7f, 0.3f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
