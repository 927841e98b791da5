// A framebuffer object that draws into a texture, with a depth renderbuffer
// of its own: through OpenGL 3.0 or GL_ARB_framebuffer_object where offered,
// else through GL_EXT_framebuffer_object.
#pragma once

#include "platform/GLee.h"

class TextureTarget {
public:
    TextureTarget() = default;
    ~TextureTarget() = default;  // Release frees it, with the context current
    TextureTarget(const TextureTarget&) = delete;
    TextureTarget& operator=(const TextureTarget&) = delete;

    // Whether the current context offers framebuffer objects at all.
    static bool Offered();

    // Attaches level 0 of the texture, which must have an image of
    // width x height, and a depth buffer of that size. Null on success;
    // else why not, with nothing left made.
    const char* Create(GLuint texture, int width, int height);
    bool Created() const { return framebuffer_ != 0; }

    // Draws into the texture from now on; Unbind goes back to the window.
    void Bind() const;
    void Unbind() const;

    void Release();

private:
    bool ext_ = false;
    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
};
