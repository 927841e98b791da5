// A grid of heights in [0, 1] painted with a fixed 9 x 9 brush, mirrored into
// a plain luminance texture and, where GL_ATI_texture_float is offered, a
// floating-point one. Stamp and Sample work on memory alone; the rest needs
// the OpenGL context current.
#pragma once

#include "platform/GLee.h"

class HeightMap {
public:
    HeightMap();
    ~HeightMap();

    HeightMap(const HeightMap&) = delete;
    HeightMap& operator=(const HeightMap&) = delete;

    // Zero heights and texture names without images. False, allocating
    // nothing, when the size is not positive or the heights cannot be allocated.
    bool Create(int width, int height);

    // Deletes the texture names and frees the heights; safe on an empty map
    // and when called twice.
    void Release();

    // Binds the plain texture, or the float one; binds nothing for the float
    // texture when the extension is missing.
    void Bind(bool useFloat);

    // Sends the whole grid to the plain texture and, with the extension, to
    // the float texture, which is then left bound.
    void Upload();

    // Adds the brush around the cell nearest below (u, v), clamped to [0, 1].
    void Stamp(float u, float v);

    // The height of the cell nearest below (u, v), clamped to [0, 1]. Kept
    // inline: the grid pass samples once for each of its 4,225 vertices.
    float Sample(float u, float v) const
    {
        if (heights == nullptr) {
            return 0.0f;
        }
        return heights[CellAt(height, Clamp01(v)) * width + CellAt(width, Clamp01(u))];
    }

    // A coordinate clamped to [0, 1]; NaN counts as below 0, so it can never
    // make a cell index.
    static float Clamp01(float value)
    {
        if (!(value >= 0.0f)) {
            return 0.0f;
        }
        return value > 1.0f ? 1.0f : value;
    }

    // The cell nearest below a clamped coordinate along a side of count
    // cells. An int times a float is exact in double precision, so the
    // truncation sees the true product; a float product could round up onto
    // the next whole number and so pick the next cell.
    static int CellAt(int count, float coordinate)
    {
        return static_cast<int>(static_cast<double>(count - 1) * static_cast<double>(coordinate));
    }

    float* heights;       // row-major, width x height; null when empty
    int width;            // columns
    int height;           // rows
    int byteSize;         // width x height x 4
    GLuint texture;       // plain texture, 0 when none
    GLuint floatTexture;  // float texture, 0 when none
};

// Internal format of the floating-point luminance texture.
constexpr GLint kLuminanceFloat32Ati = 0x8818;
