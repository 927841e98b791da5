// Shader loader: the whole file as one source string, compiled through the
// ARB shader-object entry points, and the length of the compiler's log.
#include "assets/LoadShader.h"

#include <climits>
#include <cstdio>
#include <new>

namespace {

// Byte length of the file from the current position's point of view, or -1
// when the stream cannot be measured.
long FileLength(std::FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0) {
        return -1;
    }
    return end;
}

}  // namespace

GLhandleARB LoadShader(GLenum shaderType, const char* path, char* infoLog, GLint* infoLogLength)
{
    if (path == nullptr) {
        return 0;
    }
    // Text mode, as the sources are text; on Linux it translates nothing,
    // and the count handed to the GL is whatever was actually delivered.
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        return 0;
    }
    const long length = FileLength(file);
    if (length <= 0 || length > INT_MAX - 1) {
        std::fclose(file);
        return 0;
    }
    char* source = new (std::nothrow) char[static_cast<std::size_t>(length) + 1];
    if (source == nullptr) {
        std::fclose(file);
        return 0;
    }
    const std::size_t count = std::fread(source, 1, static_cast<std::size_t>(length), file);
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) {
        delete[] source;
        return 0;
    }
    source[count] = '\0';

    const GLhandleARB handle = glCreateShaderObjectARB(shaderType);
    const GLcharARB* sources[1] = {source};
    const GLint lengths[1] = {static_cast<GLint>(count)};
    glShaderSourceARB(handle, 1, sources, lengths);
    glCompileShaderARB(handle);
    delete[] source;

    if (infoLog != nullptr && infoLogLength != nullptr) {
        const GLint capacity = *infoLogLength;
        GLint logLength = 0;
        glGetObjectParameterivARB(handle, GL_OBJECT_INFO_LOG_LENGTH_ARB, &logLength);
        if (logLength > 1) {
            GLsizei written = 0;
            glGetInfoLogARB(handle, capacity, &written, infoLog);
        }
        *infoLogLength = logLength - 1;
    }
    return handle;
}
