// The ARB shader-object entry points (GL_ARB_shader_objects,
// GL_ARB_vertex_shader), which WebGL does not have, over the core ones it
// does. Shaders and programs share one name space in emscripten's GL, as
// ARB handles do, so a handle tells which kind of object it names. A
// source's desktop "#version" line gives way to what GLSL ES needs
// (ShaderSource.h), whichever entry point hands it over.
#include "platform/GLee.h"
#include "platform/web/gl/ShaderSource.h"

#include <string>

// The emulation's own glShaderSource, which GLee.h points the programs'
// calls past.
#undef glShaderSource

namespace {

bool IsShader(GLhandleARB object)
{
    return object != 0 && glIsShader(object) == GL_TRUE;
}

bool IsProgram(GLhandleARB object)
{
    return object != 0 && glIsProgram(object) == GL_TRUE;
}

}  // namespace

GLhandleARB glCreateShaderObjectARB(GLenum shaderType)
{
    return glCreateShader(shaderType);
}

void WebGlShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length)
{
    if (count < 0 || string == nullptr) {
        glShaderSource(shader, count, string, length);  // the GL's own error
        return;
    }
    std::string source;
    for (GLsizei i = 0; i < count; ++i) {
        if (string[i] == nullptr) {
            continue;
        }
        if (length != nullptr && length[i] >= 0) {
            source.append(string[i], static_cast<std::size_t>(length[i]));
        } else {
            source.append(string[i]);
        }
    }
    const std::string web = WebGlslSource(source);
    const GLchar* text = web.c_str();
    const GLint size = static_cast<GLint>(web.size());
    glShaderSource(shader, 1, &text, &size);
}

void glShaderSourceARB(GLhandleARB shader, GLsizei count, const GLcharARB** string, const GLint* length)
{
    WebGlShaderSource(shader, count, string, length);
}

void glCompileShaderARB(GLhandleARB shader)
{
    glCompileShader(shader);
}

GLhandleARB glCreateProgramObjectARB()
{
    return glCreateProgram();
}

void glAttachObjectARB(GLhandleARB program, GLhandleARB shader)
{
    glAttachShader(program, shader);
}

void glDetachObjectARB(GLhandleARB program, GLhandleARB shader)
{
    glDetachShader(program, shader);
}

void glLinkProgramARB(GLhandleARB program)
{
    glLinkProgram(program);
}

void glValidateProgramARB(GLhandleARB program)
{
    glValidateProgram(program);
}

void glUseProgramObjectARB(GLhandleARB program)
{
    glUseProgram(program);
}

void glDeleteObjectARB(GLhandleARB object)
{
    if (IsProgram(object)) {
        glDeleteProgram(object);
    } else if (IsShader(object)) {
        glDeleteShader(object);
    }
    // 0 is ignored, as ARB asks; an unknown name is no object to delete.
}

// The ARB query names are the core ones' values, bar the object's type.
void glGetObjectParameterivARB(GLhandleARB object, GLenum pname, GLint* params)
{
    if (params == nullptr) {
        return;
    }
    if (IsShader(object)) {
        if (pname == GL_OBJECT_TYPE_ARB) {
            *params = GL_SHADER_OBJECT_ARB;
        } else if (pname == GL_OBJECT_SUBTYPE_ARB) {
            glGetShaderiv(object, GL_SHADER_TYPE, params);
        } else {
            glGetShaderiv(object, pname, params);
        }
    } else if (IsProgram(object)) {
        if (pname == GL_OBJECT_TYPE_ARB) {
            *params = GL_PROGRAM_OBJECT_ARB;
        } else {
            glGetProgramiv(object, pname, params);
        }
    }
    // No such object: nothing to report, and params stay as they were.
}

void glGetObjectParameterfvARB(GLhandleARB object, GLenum pname, GLfloat* params)
{
    if (params == nullptr) {
        return;
    }
    GLint value = 0;
    glGetObjectParameterivARB(object, pname, &value);
    *params = static_cast<GLfloat>(value);
}

void glGetInfoLogARB(GLhandleARB object, GLsizei maxLength, GLsizei* length, GLcharARB* infoLog)
{
    if (IsShader(object)) {
        glGetShaderInfoLog(object, maxLength, length, infoLog);
    } else if (IsProgram(object)) {
        glGetProgramInfoLog(object, maxLength, length, infoLog);
    } else if (length != nullptr) {
        *length = 0;
    }
}

void glGetAttachedObjectsARB(GLhandleARB program, GLsizei maxCount, GLsizei* count, GLhandleARB* objects)
{
    glGetAttachedShaders(program, maxCount, count, objects);
}

void glGetShaderSourceARB(GLhandleARB shader, GLsizei maxLength, GLsizei* length, GLcharARB* source)
{
    glGetShaderSource(shader, maxLength, length, source);
}

GLint glGetAttribLocationARB(GLhandleARB program, const GLcharARB* name)
{
    return glGetAttribLocation(program, name);
}

void glBindAttribLocationARB(GLhandleARB program, GLuint index, const GLcharARB* name)
{
    glBindAttribLocation(program, index, name);
}

GLint glGetUniformLocationARB(GLhandleARB program, const GLcharARB* name)
{
    return glGetUniformLocation(program, name);
}

void glUniform1iARB(GLint location, GLint v0)
{
    glUniform1i(location, v0);
}

void glUniform1fARB(GLint location, GLfloat v0)
{
    glUniform1f(location, v0);
}

void glUniform2fARB(GLint location, GLfloat v0, GLfloat v1)
{
    glUniform2f(location, v0, v1);
}

void glUniform3fARB(GLint location, GLfloat v0, GLfloat v1, GLfloat v2)
{
    glUniform3f(location, v0, v1, v2);
}

void glUniform4fARB(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3)
{
    glUniform4f(location, v0, v1, v2, v3);
}

void glUniform3fvARB(GLint location, GLsizei count, const GLfloat* value)
{
    glUniform3fv(location, count, value);
}

void glUniformMatrix4fvARB(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)
{
    glUniformMatrix4fv(location, count, transpose, value);
}

void glEnableVertexAttribArrayARB(GLuint index)
{
    glEnableVertexAttribArray(index);
}

void glDisableVertexAttribArrayARB(GLuint index)
{
    glDisableVertexAttribArray(index);
}

void glVertexAttribPointerARB(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                              const void* pointer)
{
    glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

void glVertexAttrib3fARB(GLuint index, GLfloat x, GLfloat y, GLfloat z)
{
    glVertexAttrib3f(index, x, y, z);
}
