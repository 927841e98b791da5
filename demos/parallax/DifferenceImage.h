// Brightfold's difference image on the screen: a picture of the window's
// size, made on the CPU (DifferenceHeat, WallMetrics.h), kept in a texture
// and drawn over the whole window in place of the wall until the next one.
#pragma once

#include "platform/GLee.h"

#include <cstdint>

class DifferenceImage {
public:
    DifferenceImage() = default;
    ~DifferenceImage() = default;  // the texture goes in Release, with the context current
    DifferenceImage(const DifferenceImage&) = delete;
    DifferenceImage& operator=(const DifferenceImage&) = delete;

    // Takes width x height pixels, r, g, b, a, bottom row first, into the
    // texture, which grows to hold them (a power of two each way, as OpenGL
    // 1.1 wants), on the active texture unit, whose binding it leaves as it
    // found it. False when the texture cannot be made that large; nothing
    // is drawn then.
    bool Take(const std::uint8_t* pixels, int width, int height);
    bool Ready() const { return texture_ != 0 && width_ > 0; }

    // The picture over the window, one texel a pixel, with the fixed
    // function and no blending: the shader program must be 0, unit 0 active.
    // Leaves unit 0's texture binding, the matrices and the matrix mode
    // (GL_MODELVIEW) as it found them, 2D texturing and face culling
    // disabled, the vertex and texture-coordinate arrays disabled.
    void Draw(int width, int height);

    // Deletes the texture; the context must be current.
    void Release();

private:
    GLuint texture_ = 0;
    int textureWidth_ = 0, textureHeight_ = 0;
    int width_ = 0, height_ = 0;  // of the last picture taken
};
