// Stampfield's second technique: the grid displaced on the GPU. A vertex
// shader reads each vertex's height from the map's floating-point texture
// and sets its y and its colour there, so a stroke only uploads the map.
// The float texture holds the heights exactly (multiples of 1/256, which an
// 8-bit texture cannot all hold), so the grid comes out as the CPU draws it.
#pragma once

#include "platform/GLee.h"

#include <vector>

class GpuDisplacement {
public:
    GpuDisplacement() = default;
    ~GpuDisplacement() = default;  // Release frees it, with the context current
    GpuDisplacement(const GpuDisplacement&) = delete;
    GpuDisplacement& operator=(const GpuDisplacement&) = delete;

    // Builds the shader program. cells holds, for every grid vertex in
    // order, the s and t of the centre of the map texel it shows;
    // heightTexture is the map's float texture, 0 when there is none. Null
    // on success; else why this OpenGL cannot, with nothing left made.
    const char* Create(std::vector<float> cells, GLuint heightTexture);
    bool Created() const { return program_ != 0; }

    // Around the grid's draws: the program in use with the height texture
    // bound and the cell array enabled; End leaves no program in use.
    void Begin(GLuint heightTexture) const;
    void End() const;

    // Filled cells take their colour from the height; lines take the
    // current colour.
    void ColourFromHeight(bool on) const;

    void Release();

private:
    GLuint program_ = 0;
    GLint colourFromHeight_ = -1;
    std::vector<float> cells_;
};
