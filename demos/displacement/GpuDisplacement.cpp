#include "demos/displacement/GpuDisplacement.h"

#include <cstdio>

namespace {

// The grid's attribute of map cells, bound to a location of its own.
constexpr GLuint kCellAttribute = 1;

// y = 5 h and the colour from blue (0) to red (1): red = 5 h x 42.5
// truncated, blue its complement, each times 1/255 as the GL scales the
// byte colours of the CPU technique (a division can round the other way).
// Heights are multiples of 1/256, so 5 h and 212.5 h are exact in single
// precision, as on the CPU: every vertex gets the CPU's position and colour.
// What the rasteriser makes of them may still differ in the last bit of a
// rare pixel (the shader's interpolation is not the fixed function's).
const char* const kVertexShader = R"(#version 110
uniform sampler2D heights;
uniform float colourFromHeight;
attribute vec2 cell;
void main()
{
    float h = texture2DLod(heights, cell, 0.0).r;
    vec4 position = vec4(gl_Vertex.x, 5.0 * h, gl_Vertex.z, 1.0);
    gl_Position = gl_ModelViewProjectionMatrix * position;
    float red = floor(h * 212.5);
    vec4 heightColour = vec4(red, 0.0, 255.0 - red, 0.0) * (1.0 / 255.0);
    gl_FrontColor = mix(gl_Color, heightColour, colourFromHeight);
}
)";

const char* const kFragmentShader = R"(#version 110
void main()
{
    gl_FragColor = gl_Color;
}
)";

// A compiled shader whose log is empty, or 0 with its log on stderr: as at
// the programs' start, a log with any text at all refuses the shader.
GLuint Compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    if (shader == 0) {
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    GLint logLength = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (compiled == GL_TRUE && logLength <= 1) {
        return shader;
    }
    char log[1024] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "Stampfield: the GPU displacement shader was refused:\n%s\n", log);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

const char* GpuDisplacement::Create(std::vector<float> cells, GLuint heightTexture)
{
    Release();
    if (!GLeeEnabled("GL_VERSION_2_0")) {
        return "needs OpenGL 2.0 shaders";
    }
    if (heightTexture == 0) {
        return "no float textures here";
    }
    GLint vertexUnits = 0;
    glGetIntegerv(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, &vertexUnits);
    if (vertexUnits < 1) {
        return "no vertex texture units";
    }
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    if (fragment == 0) {
        if (vertex != 0) {
            glDeleteShader(vertex);
        }
        return "its shader did not compile";
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glBindAttribLocation(program_, kCellAttribute, "cell");
    glLinkProgram(program_);
    // Attached, the shaders go with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        Release();
        return "its shaders did not link";
    }
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "heights"), 0);
    colourFromHeight_ = glGetUniformLocation(program_, "colourFromHeight");
    glUseProgram(0);

    // A float texture is read texel for texel: no filtering between cells.
    glBindTexture(GL_TEXTURE_2D, heightTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    cells_ = std::move(cells);
    return nullptr;
}

void GpuDisplacement::Begin(GLuint heightTexture) const
{
    glUseProgram(program_);
    glBindTexture(GL_TEXTURE_2D, heightTexture);
    glEnableVertexAttribArray(kCellAttribute);
    glVertexAttribPointer(kCellAttribute, 2, GL_FLOAT, GL_FALSE, 0, cells_.data());
}

void GpuDisplacement::ColourFromHeight(bool on) const
{
    glUniform1f(colourFromHeight_, on ? 1.0f : 0.0f);
}

void GpuDisplacement::End() const
{
    glDisableVertexAttribArray(kCellAttribute);
    glUseProgram(0);
}

void GpuDisplacement::Release()
{
    if (program_ != 0) {
        glDeleteProgram(program_);
        program_ = 0;
    }
    colourFromHeight_ = -1;
    cells_.clear();
}
