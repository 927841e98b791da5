// gluPerspective and gluLookAt in a browser. Emscripten's emulation has
// both, but its gluLookAt hands its arguments to the matrix library in the
// wrong order, and both replace the current matrix where GLU multiplies it.
// These build the matrices GLU documents and multiply the current one by
// them, with the arithmetic of the desktop's GLU: the perspective in double
// precision, the view frame in single precision.
#include "platform/GLee.h"

#include <cmath>

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    const double halfAngle = fovy / 2.0 * 3.14159265358979323846 / 180.0;
    const double depth = zFar - zNear;
    const double sine = std::sin(halfAngle);
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0) {
        return;  // no such projection: the matrix is left as it is
    }
    const double cotangent = std::cos(halfAngle) / sine;
    // Column by column.
    const GLdouble m[16] = {
        cotangent / aspect, 0.0, 0.0, 0.0,
        0.0, cotangent, 0.0, 0.0,
        0.0, 0.0, -(zFar + zNear) / depth, -1.0,
        0.0, 0.0, -2.0 * zNear * zFar / depth, 0.0,
    };
    glMultMatrixd(m);
}

namespace {

void Normalise(GLfloat v[3])
{
    const GLfloat length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0f) {
        return;
    }
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

void Cross(const GLfloat a[3], const GLfloat b[3], GLfloat out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ)
{
    GLfloat forward[3] = {static_cast<GLfloat>(centerX - eyeX), static_cast<GLfloat>(centerY - eyeY),
                          static_cast<GLfloat>(centerZ - eyeZ)};
    const GLfloat up[3] = {static_cast<GLfloat>(upX), static_cast<GLfloat>(upY), static_cast<GLfloat>(upZ)};
    Normalise(forward);
    // The side vector, then the true up from it, both at right angles to
    // the view direction.
    GLfloat side[3];
    Cross(forward, up, side);
    Normalise(side);
    GLfloat trueUp[3];
    Cross(side, forward, trueUp);
    // Rows s, u and -f, column by column.
    const GLfloat m[16] = {
        side[0], trueUp[0], -forward[0], 0.0f,
        side[1], trueUp[1], -forward[1], 0.0f,
        side[2], trueUp[2], -forward[2], 0.0f,
        0.0f, 0.0f, 0.0f, 1.0f,
    };
    glMultMatrixf(m);
    glTranslated(-eyeX, -eyeY, -eyeZ);
}
