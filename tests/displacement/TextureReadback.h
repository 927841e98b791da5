// Reading textures back for the height-map tests.
#pragma once

#include "platform/GLee.h"

#include <vector>

// The texture currently bound to GL_TEXTURE_2D.
inline GLuint BoundTexture()
{
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return static_cast<GLuint>(name);
}

// Whether this OpenGL reads a texture's image back at all: WebGL cannot,
// and the browser build's OpenGL reports GL_INVALID_OPERATION for it.
inline bool TexturesReadBack()
{
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    return glGetError() == GL_NO_ERROR;
}

// Level 0 of the named texture as luminance floats, first row first; empty
// when the texture has no image of that size. Leaves the named texture bound.
inline std::vector<float> LuminanceImage(GLuint name, int width, int height)
{
    glBindTexture(GL_TEXTURE_2D, name);
    GLint w = 0;
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    if (w != width || h != height) {
        return {};
    }
    std::vector<float> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_FLOAT, texels.data());
    return texels;
}

inline GLint InternalFormat(GLuint name)
{
    glBindTexture(GL_TEXTURE_2D, name);
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    return format;
}
