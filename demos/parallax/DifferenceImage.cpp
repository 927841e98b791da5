/*
 * Keeps one texture that is created on the first Take, grows when a picture needs more room and is
 * reused otherwise. Take fills its lower-left part and records the picture's size; Draw shows just
 * that part, and does nothing until a Take has succeeded.
 */
#include "demos/parallax/DifferenceImage.h"

namespace {

// The smallest power of two not below size: 640 gives 1024, 512 stays 512, and 1 or less gives 1.
// The cap at 2^30 stops the doubling before it overflows an int.
int PowerOfTwoFrom(int size)
{
    int power = 1;
    while (power < size && power < (1 << 30)) {
        power *= 2;
    }
    return power;
}

}  // namespace

bool DifferenceImage::Take(const std::uint8_t* pixels, int width, int height)
{
    // Makes Ready() false before any early return, so a failed Take also drops the previous
    // picture.
    width_ = 0;
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    // Starts at 0, so a query that writes nothing refuses every size.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const int wantWidth = PowerOfTwoFrom(width);
    const int wantHeight = PowerOfTwoFrom(height);
    if (wantWidth > largest || wantHeight > largest) {
        return false;
    }
    if (texture_ == 0) {
        glGenTextures(1, &texture_);
        if (texture_ == 0) {
            return false;
        }
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Each side grows on its own and never shrinks: a 1024 x 512 texture asked for 512 x 1024
    // becomes 1024 x 1024.
    if (wantWidth > textureWidth_ || wantHeight > textureHeight_) {
        textureWidth_ = wantWidth > textureWidth_ ? wantWidth : textureWidth_;
        textureHeight_ = wantHeight > textureHeight_ ? wantHeight : textureHeight_;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth_, textureHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // One texel a pixel: nearest, no mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // Texels outside width x height are undefined or left from an earlier picture; Draw's texture
    // coordinates stop short of them.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    width_ = width;
    height_ = height;
    return true;
}

void DifferenceImage::Draw(int width, int height)
{
    if (!Ready() || width <= 0 || height <= 0) {
        return;
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);

    // The picture's pixels over the window's, from the bottom-left corner.
    const float x1 = static_cast<float>(width_);
    const float y1 = static_cast<float>(height_);
    // The used share of the texture: 640 pixels in 1024 texels end at s = 0.625.
    const float s1 = static_cast<float>(width_) / static_cast<float>(textureWidth_);
    const float t1 = static_cast<float>(height_) / static_cast<float>(textureHeight_);
    const float quad[6][4] = {{0, 0, 0, 0},   {x1, 0, s1, 0},   {x1, y1, s1, t1},
                              {0, 0, 0, 0},   {x1, y1, s1, t1}, {0, y1, 0, t1}};

    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    // Resize sets the perspective only when the size changes, so the projection must be saved here
    // and restored below.
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Arrays left enabled by other drawing would be read here through their own pointers.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), &quad[0][0]);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), &quad[0][2]);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // The pointers lead into quad, which is gone once Draw returns, so neither array may stay
    // enabled.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The images' texture environment, which Init set on this unit.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void DifferenceImage::Release()
{
    if (texture_ != 0) {
        glDeleteTextures(1, &texture_);
        texture_ = 0;
    }
    // Zero sizes make the next Take allocate storage for its new texture name; with the old sizes
    // it could skip glTexImage2D.
    textureWidth_ = textureHeight_ = 0;
    width_ = height_ = 0;
}
