// The gaps of emscripten's OpenGL emulation that the web backend closes
// (platform/web/gl/GlFixes.js, platform/web/gl/*.cpp), each on a real WebGL
// context in headless Chromium: what the programs call draws and reads
// back as it does on the desktop's OpenGL.
#include "demos/displacement/HeightMap.h"
#include "platform/GLee.h"
#include "testkit/GlTestWindow.h"

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 64;

class GlGaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Open(kSize, kSize));
        ASSERT_TRUE(GLeeInit());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override
    {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
    }

    // A quad from x0 to x1 across the whole height, from client arrays.
    void Quad(float x0, float x1, bool withTexCoords = false)
    {
        const GLfloat positions[] = {x0, -1.0f, 0.0f, x1, -1.0f, 0.0f, x1, 1.0f, 0.0f, x0, 1.0f, 0.0f};
        const GLfloat texCoords[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
        const GLushort indices[] = {0, 1, 2, 0, 2, 3};
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions);
        if (withTexCoords) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
    }

    Rgb Centre() const { return window.BackPixel(kSize / 2, kSize / 2); }

    GlTestWindow window;
};

// The view matrix the GLU documentation gives, computed here in double
// precision, column by column.
std::vector<double> LookAt(const double eye[3], const double centre[3], const double up[3])
{
    double f[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& v : f) v /= fl;
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
    const double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double& v : s) v /= sl;
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    std::vector<double> m = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
    for (int r = 0; r < 3; ++r) {
        m[12 + r] = -(m[r] * eye[0] + m[4 + r] * eye[1] + m[8 + r] * eye[2]);
    }
    return m;
}

struct LookAtCase {
    double eye[3], centre[3], up[3];
};

// gluLookAt builds that matrix (the emulation handed its arguments to the
// matrix library in the wrong order) and multiplies the current matrix by
// it, as gluPerspective does its own (the emulation replaced it).
TEST_F(GlGaps, GluMatricesAreTheDocumentedOnesMultipliedIn)
{
    const LookAtCase cases[] = {
        {{0.0, -1.8, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 1.0}},   // Brightfold's start
        {{0.0, 12.0, 14.0}, {-1.5, 0.0, 0.0}, {0.0, 1.0, 0.0}}, // Stampfield's
        {{0.0, 0.0, 5.0}, {0.0, 0.0, 0.0}, {0.0, 1.0, 0.0}},    // Mirrorcopy's copy pass
        {{1.0, 2.0, 3.0}, {-2.0, 0.5, 1.0}, {0.3, 1.0, -0.2}},
    };
    for (const LookAtCase& c : cases) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(c.eye[0], c.eye[1], c.eye[2], c.centre[0], c.centre[1], c.centre[2], c.up[0], c.up[1], c.up[2]);
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        const std::vector<double> expected = LookAt(c.eye, c.centre, c.up);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(m[i], expected[i], 1e-5) << "element " << i << " for the eye at " << c.eye[0] << ", "
                                                  << c.eye[1] << ", " << c.eye[2];
        }
    }

    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    gluLookAt(1.0, 2.0, 5.0, 1.0, 2.0, 0.0, 0.0, 1.0, 0.0);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_NEAR(m[12], 0.0f, 1e-6);
    EXPECT_NEAR(m[13], 0.0f, 1e-6);
    EXPECT_NEAR(m[14], -2.0f, 1e-6) << "the translation and the view, multiplied";

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(2.0f, 2.0f, 2.0f);
    gluPerspective(90.0, 2.0, 1.0, 3.0);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_NEAR(m[0], 2.0f * 1.0f / 2.0f, 1e-6);    // 2 x cot(45) / aspect
    EXPECT_NEAR(m[5], 2.0f, 1e-6);
    EXPECT_NEAR(m[10], 2.0f * -2.0f, 1e-6);          // 2 x -(3 + 1) / (3 - 1)
    EXPECT_NEAR(m[11], -1.0f, 1e-6);                 // the scale leaves w alone
    EXPECT_NEAR(m[14], 2.0f * -3.0f, 1e-6);          // 2 x -2 x 3 x 1 / 2
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The default light shines along the view axis: a square facing it is lit
// by the diffuse term, one facing away only by the ambient one. Without a
// normal array the current normal is every vertex's.
TEST_F(GlGaps, NormalOutsideBeginIsTheCurrentNormal)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glNormal3f(0.0f, 0.0f, 1.0f);
    Quad(-1.0f, 1.0f);
    const Rgb facing = Centre();
    glClear(GL_COLOR_BUFFER_BIT);
    glNormal3f(0.0f, 0.0f, -1.0f);
    Quad(-1.0f, 1.0f);
    const Rgb away = Centre();
    EXPECT_NEAR(facing.r, 214, 3) << "0.04 ambient + 0.8 diffuse";
    EXPECT_NEAR(away.r, 10, 3) << "0.04 ambient alone";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// glMaterialf sets the shininess the highlight is raised to: with the
// normal tilted from the half vector (cos 0.8) a shininess of 1 adds 0.8
// of white, one of 50 next to nothing.
TEST_F(GlGaps, MaterialfSetsTheShininess)
{
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glNormal3f(0.6f, 0.0f, 0.8f);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 1.0f);
    Quad(-1.0f, 1.0f);
    const Rgb dull = Centre();
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50.0f);
    Quad(-1.0f, 1.0f);
    const Rgb shiny = Centre();
    EXPECT_EQ(dull.r, 255);
    EXPECT_NEAR(shiny.r, 173, 3) << "0.04 ambient + 0.8 x 0.8 diffuse";
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Texture name 0 is a texture: it takes an image, draws with it, and is
// bound again where a bound texture is deleted.
TEST_F(GlGaps, NameZeroIsATexture)
{
    const GLubyte red[] = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
    const GLubyte green[] = {0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0};
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, red);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    Quad(-1.0f, 1.0f, true);
    EXPECT_TRUE(Near(Centre(), Rgb{255, 0, 0}, 1));

    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, green);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    Quad(-1.0f, 1.0f, true);
    EXPECT_TRUE(Near(Centre(), Rgb{0, 255, 0}, 1));
    glDeleteTextures(1, &other);
    Quad(-1.0f, 1.0f, true);
    EXPECT_TRUE(Near(Centre(), Rgb{255, 0, 0}, 1)) << "name 0 is bound again, with its image";
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// GL_RGB pixels come back three bytes each, every row starting at the
// pack alignment; the padding between rows is left alone.
TEST_F(GlGaps, ReadPixelsGivesRgbRowsAtThePackAlignment)
{
    glClearColor(1.0f, 0.0f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    for (const GLint alignment : {1, 4, 8}) {
        SCOPED_TRACE("alignment " + std::to_string(alignment));
        const int stride = (3 * 3 + alignment - 1) / alignment * alignment;
        std::vector<GLubyte> bytes(static_cast<std::size_t>(stride) * 2 + 16, 0xEE);
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        glReadPixels(10, 20, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                const GLubyte* p = bytes.data() + row * stride + column * 3;
                EXPECT_EQ(p[0], 255);
                EXPECT_EQ(p[1], 0);
                EXPECT_EQ(p[2], 51);
            }
            for (int pad = 9; pad < stride && row == 0; ++pad) {
                EXPECT_EQ(bytes[static_cast<std::size_t>(pad)], 0xEE) << "padding byte " << pad;
            }
        }
        EXPECT_EQ(bytes[static_cast<std::size_t>(stride) + 9], 0xEE) << "past the last row";
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// An 8-bit format named by its component count and given floats stores
// them as OpenGL does, clamped and rounded to 1/255; the height map's
// luminance texture shows its heights so.
TEST_F(GlGaps, FloatPixelsOfAnEightBitFormatAreConverted)
{
    const GLfloat texels[4] = {0.0f, 0.25f, 1.0f, 2.0f};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, 1, 4, 1, 0, GL_LUMINANCE, GL_FLOAT, texels);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    Quad(-1.0f, 1.0f, true);
    const int expected[4] = {0, 64, 255, 255};
    for (int i = 0; i < 4; ++i) {
        const Rgb c = window.BackPixel(kSize / 8 + i * kSize / 4, kSize / 2);
        EXPECT_EQ(c.r, expected[i]) << "texel " << i;
        EXPECT_EQ(c.g, expected[i]) << "texel " << i;
    }

    HeightMap map;
    ASSERT_TRUE(map.Create(64, 64));
    for (int n = 0; n < 30; ++n) {
        map.Stamp(0.5f, 0.5f);
    }
    map.Upload();
    map.Bind(false);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    Quad(-1.0f, 1.0f, true);
    for (const int cell : {0, 28, 31, 34}) {
        const int grey = static_cast<int>(std::lround(map.heights[cell * 64 + cell] * 255.0f));
        EXPECT_NEAR(window.BackPixel(cell, cell).r, grey, 1) << "cell " << cell;
    }
    EXPECT_GT(window.BackPixel(31, 31).r, 200);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

GLhandleARB Compile(GLenum type, const char* source)
{
    const GLhandleARB shader = glCreateShaderObjectARB(type);
    glShaderSourceARB(shader, 1, &source, nullptr);
    glCompileShaderARB(shader);
    return shader;
}

const char kVertex[] =
    "#version 120\n"
    "attribute vec3 colour;\n"
    "varying vec3 shade;\n"
    "void main()\n"
    "{\n"
    "    shade = colour;\n"
    "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "}\n";

const char kFragment[] =
    "#version 120\n"
    "uniform vec3 tint;\n"
    "varying vec3 shade;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = vec4(shade * tint, 1.0);\n"
    "}\n";

// The ARB shader objects over the core ones: desktop sources ("#version
// 120") compile with an empty log, the objects say which kind they are, a
// log's length counts its terminator, the uniforms and the deletions reach
// the right objects; and a generic attribute read from client memory, which
// WebGL itself refuses, colours the vertices.
TEST_F(GlGaps, ArbShaderObjectsAndClientSideAttributes)
{
    const GLhandleARB vertex = Compile(GL_VERTEX_SHADER_ARB, kVertex);
    const GLhandleARB fragment = Compile(GL_FRAGMENT_SHADER_ARB, kFragment);
    GLint value = -1;
    for (const GLhandleARB shader : {vertex, fragment}) {
        glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &value);
        EXPECT_EQ(value, GL_TRUE);
        glGetObjectParameterivARB(shader, GL_OBJECT_INFO_LOG_LENGTH_ARB, &value);
        EXPECT_EQ(value, 0) << "an empty log";
        glGetObjectParameterivARB(shader, GL_OBJECT_TYPE_ARB, &value);
        EXPECT_EQ(value, GL_SHADER_OBJECT_ARB);
    }
    glGetObjectParameterivARB(fragment, GL_OBJECT_SUBTYPE_ARB, &value);
    EXPECT_EQ(value, GL_FRAGMENT_SHADER_ARB);

    const GLhandleARB broken = Compile(GL_FRAGMENT_SHADER_ARB, "void main() { gl_FragColor = nothing; }\n");
    glGetObjectParameterivARB(broken, GL_OBJECT_COMPILE_STATUS_ARB, &value);
    EXPECT_EQ(value, GL_FALSE);
    GLint logLength = 0;
    glGetObjectParameterivARB(broken, GL_OBJECT_INFO_LOG_LENGTH_ARB, &logLength);
    std::vector<char> log(static_cast<std::size_t>(logLength) + 8, '\0');
    GLsizei written = 0;
    glGetInfoLogARB(broken, static_cast<GLsizei>(log.size()), &written, log.data());
    EXPECT_GT(written, 0);
    EXPECT_EQ(logLength, written + 1) << log.data();
    glDeleteObjectARB(broken);
    EXPECT_FALSE(glIsShader(broken));

    const GLhandleARB program = glCreateProgramObjectARB();
    glAttachObjectARB(program, vertex);
    glAttachObjectARB(program, fragment);
    glLinkProgramARB(program);
    glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &value);
    ASSERT_EQ(value, GL_TRUE);
    glGetObjectParameterivARB(program, GL_OBJECT_TYPE_ARB, &value);
    EXPECT_EQ(value, GL_PROGRAM_OBJECT_ARB);
    glUseProgramObjectARB(program);
    glUniform3fARB(glGetUniformLocationARB(program, "tint"), 1.0f, 0.5f, 1.0f);
    GLfloat tint[3] = {0.0f, 0.0f, 0.0f};
    glGetUniformfv(program, glGetUniformLocationARB(program, "tint"), tint);
    EXPECT_EQ(tint[1], 0.5f);

    const GLfloat colours[4][3] = {{1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    const GLint location = glGetAttribLocationARB(program, "colour");
    ASSERT_GE(location, 0);
    glEnableVertexAttribArrayARB(static_cast<GLuint>(location));
    glVertexAttribPointerARB(static_cast<GLuint>(location), 3, GL_FLOAT, GL_FALSE, 0, colours);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a client-side array is taken";
    Quad(-1.0f, 1.0f);
    EXPECT_TRUE(Near(Centre(), Rgb{255, 128, 0}, 2)) << Centre().r << " " << Centre().g << " " << Centre().b;
    glDisableVertexAttribArrayARB(static_cast<GLuint>(location));
    glUseProgramObjectARB(0);

    glDeleteObjectARB(program);
    glDeleteObjectARB(vertex);
    glDeleteObjectARB(fragment);
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_FALSE(glIsShader(vertex));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A bitmap lands at the raster position, less its origin, in the colour
// current when the position was set, rows bottom first and bits most
// significant first; a position outside the clip volume draws nothing.
// GLUT's bitmap font draws through it, and its solids through vertex arrays.
TEST_F(GlGaps, BitmapsAndGlutShapes)
{
    const GLubyte rows[2] = {0xB1, 0x7E};  // 10110001, then 01111110 above it
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glColor3f(1.0f, 1.0f, 0.0f);
    glRasterPos2f(0.0f, 0.0f);           // window (32, 32)
    glColor3f(0.0f, 0.0f, 1.0f);         // too late for this position
    glBitmap(8, 2, 2.0f, 1.0f, 8.0f, 0.0f, rows);
    for (int row = 0; row < 2; ++row) {
        for (int bit = 0; bit < 8; ++bit) {
            const bool set = ((rows[row] >> (7 - bit)) & 1) != 0;
            const Rgb c = window.BackPixel(30 + bit, 31 + row);
            EXPECT_EQ(Near(c, Rgb{255, 255, 0}, 0), set) << "bit " << bit << " of row " << row;
            if (!set) {
                EXPECT_TRUE(Near(c, Rgb{0, 0, 0}, 0));
            }
        }
    }
    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos2f(0.0f, 2.0f);           // outside: no raster position
    glBitmap(8, 2, 0.0f, 0.0f, 0.0f, 0.0f, rows);
    EXPECT_EQ(window.ReadBack(0, 40, kSize, kSize - 40).Count([](const Rgb& c) { return c.r != 0; }), 0);

    glClear(GL_COLOR_BUFFER_BIT);
    char name[] = "gaps";
    char* arguments[] = {name, nullptr};
    int count = 1;
    glutInit(&count, arguments);
    glRasterPos2f(-0.9f, -0.5f);
    glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, 'W');
    const int lit = window.ReadBack(0, 0, kSize, kSize).Count([](const Rgb& c) { return Near(c, Rgb{255, 255, 255}, 0); });
    EXPECT_GT(lit, 20) << "the W";
    EXPECT_LT(lit, 300);

    // Lit from the front, the sides facing the viewer bright, the depth
    // test keeping them over the far ones.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    auto isLit = [](const Rgb& c) { return c.r > 20; };
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSolidTeapot(0.5);
    const int teapot = window.ReadBack(0, 0, kSize, kSize).Count(isLit);
    EXPECT_GT(teapot, 400) << "about 1.5 x 0.8 of a 0.5 teapot's units";
    EXPECT_LT(teapot, 1400);
    EXPECT_GT(window.BackPixel(kSize / 2, kSize / 2).r, 150) << "its front faces the light";
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glScalef(0.3f, 0.3f, 0.3f);
    glutSolidDodecahedron();
    const int dodecahedron = window.ReadBack(0, 0, kSize, kSize).Count(isLit);
    EXPECT_GT(dodecahedron, 500) << "about a 0.3 x 1.7 disc";
    EXPECT_LT(dodecahedron, 1300);
    glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Draws from client arrays copy the vertices their indices name: more
// indices than vertices read nothing past the arrays, and a second draw
// from the same arrays that reaches further than the first gets its
// vertices too.
TEST_F(GlGaps, IndexedDrawsFromClientArraysReachEveryVertexTheyName)
{
    const GLfloat positions[] = {-1.0f, -1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f, -1.0f, 1.0f, 0.0f,
                                 0.0f,  -1.0f, 0.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f,  1.0f, 0.0f};
    GLubyte colours[8][4];
    for (int v = 0; v < 8; ++v) {
        const GLubyte left[4] = {255, 0, 0, 255};
        const GLubyte right[4] = {0, 0, 255, 255};
        std::memcpy(colours[v], v < 4 ? left : right, 4);
    }
    const GLushort leftQuad[] = {0, 1, 2, 0, 2, 3};
    const GLushort rightQuad[] = {4, 5, 6, 4, 6, 7};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, leftQuad);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, rightQuad);
    EXPECT_TRUE(Near(window.BackPixel(16, 32), Rgb{255, 0, 0}, 1));
    EXPECT_TRUE(Near(window.BackPixel(48, 32), Rgb{0, 0, 255}, 1));

    // Twelve indices over four vertices at the very end of their blocks.
    glClear(GL_COLOR_BUFFER_BIT);
    auto* heapPositions = new GLfloat[12];
    auto* heapColours = new GLubyte[16];
    std::memcpy(heapPositions, positions, sizeof(GLfloat) * 12);
    std::memcpy(heapColours, colours, 16);
    const GLushort twice[] = {0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3};
    glVertexPointer(3, GL_FLOAT, 0, heapPositions);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, heapColours);
    glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, twice);
    EXPECT_TRUE(Near(window.BackPixel(16, 32), Rgb{255, 0, 0}, 1));
    EXPECT_TRUE(Near(window.BackPixel(48, 32), Rgb{0, 0, 0}, 0));
    delete[] heapPositions;
    delete[] heapColours;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The buffer a double-buffered context draws into and reads from is its
// back buffer; the desktop-only pixel-store settings keep their defaults,
// and the client attribute stack saves and restores the alignments.
TEST_F(GlGaps, BuffersAndPixelStoreSettings)
{
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_BACK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glReadBuffer(GL_FRONT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));

    for (const GLenum setting : {GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS,
                                 GL_UNPACK_SKIP_PIXELS, GL_PACK_ROW_LENGTH}) {
        glPixelStorei(setting, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "setting 0x" << std::hex << setting;
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE)) << "cannot be honoured";

    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPopClientAttrib();
    GLint unpack = 0;
    GLint pack = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    EXPECT_EQ(unpack, 2);
    EXPECT_EQ(pack, 8);
    glPopClientAttrib();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

// Whether the page's WebGL context lists the named WebGL extension.
EM_JS(int, WebGlLists, (const char* name), {
    return (GLctx.getSupportedExtensions() || []).indexOf(UTF8ToString(name)) >= 0 ? 1 : 0;
});

// A desktop extension that a WebGL extension makes true is offered exactly
// where the browser lists that one (SwiftShader lists both).
TEST_F(GlGaps, DesktopExtensionsAreOfferedWhereTheBrowserHasThem)
{
    const struct {
        const char* desktop;
        const char* webgl;
    } pairs[] = {
        {"GL_ATI_texture_float", "OES_texture_float"},
        {"GL_ARB_timer_query", "EXT_disjoint_timer_query"},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(GLeeEnabled(pair.desktop), WebGlLists(pair.webgl) != 0) << pair.desktop;
    }
    EXPECT_TRUE(GLeeEnabled("GL_EXT_framebuffer_object"));
}

// A GL_ATI_texture_float format holds floats as given, past 1.0 as well:
// the texels, scaled by half, come out as 0, 0.25, 0.5 and 1. A float
// texture takes only float pixels of its own base format, and the intensity
// formats, which WebGL lacks, are refused; the texture keeps its image.
TEST_F(GlGaps, AtiFloatFormatsAreFloatTextures)
{
    if (!GLeeEnabled("GL_ATI_texture_float")) {
        GTEST_SKIP() << "this browser offers no OES_texture_float";
    }
    const GLfloat texels[4] = {0.0f, 0.5f, 1.0f, 2.0f};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_FLOAT32_ATI, 4, 1, 0, GL_LUMINANCE, GL_FLOAT, texels);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const GLubyte bytes[4] = {};
    const struct {
        GLint internalFormat;
        GLenum format;
        GLenum type;
        const void* pixels;
        GLenum error;
    } refused[] = {
        {GL_LUMINANCE_FLOAT32_ATI, GL_LUMINANCE, GL_UNSIGNED_BYTE, bytes, GL_INVALID_OPERATION},
        {GL_LUMINANCE_FLOAT16_ATI, GL_RGBA, GL_FLOAT, texels, GL_INVALID_OPERATION},
        {GL_INTENSITY_FLOAT32_ATI, GL_LUMINANCE, GL_FLOAT, texels, GL_INVALID_ENUM},
    };
    for (const auto& r : refused) {
        glTexImage2D(GL_TEXTURE_2D, 0, r.internalFormat, r.format == GL_RGBA ? 1 : 4, 1, 0, r.format, r.type, r.pixels);
        EXPECT_EQ(glGetError(), r.error) << std::hex << r.internalFormat;
    }

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    Quad(-1.0f, 1.0f, true);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const int expected[4] = {0, 64, 128, 255};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(window.BackPixel(kSize / 8 + i * kSize / 4, kSize / 2).r, expected[i], 1) << "texel " << i;
    }
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Timer queries over EXT_disjoint_timer_query: GL_TIME_ELAPSED alone, and a
// result that is not there yet (WebGL gives none before the browser's next
// turn) is GL_INVALID_OPERATION in a build that cannot wait for it, the
// output left as it was. (The programs wait, through Asyncify; the
// scene-keys suite reads the figures.)
TEST_F(GlGaps, TimerQueriesTimeElapsedAndNeverHang)
{
    if (!GLeeEnabled("GL_ARB_timer_query")) {
        GTEST_SKIP() << "this browser offers no EXT_disjoint_timer_query";
    }
    GLuint query = 0;
    glGenQueries(1, &query);
    ASSERT_NE(query, 0u);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    glBeginQuery(GL_TIME_ELAPSED, query + 100);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION)) << "no query of that name";

    glBeginQuery(GL_TIME_ELAPSED, query);
    Quad(-1.0f, 1.0f);
    glEndQuery(GL_TIME_ELAPSED);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint available = -1;
    glGetQueryObjectiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
    EXPECT_EQ(available, GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLuint64 nanoseconds = 12345;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    EXPECT_EQ(nanoseconds, 12345u);
    glDeleteQueries(1, &query);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
