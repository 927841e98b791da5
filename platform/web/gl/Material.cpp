// glMaterialf, which emscripten's emulation leaves out: the one-value form
// of the glMaterialfv it has (GL_SHININESS is the value it takes).
#include "platform/GLee.h"

void glMaterialf(GLenum face, GLenum pname, GLfloat param)
{
    const GLfloat value[4] = {param, 0.0f, 0.0f, 0.0f};
    glMaterialfv(face, pname, value);
}
