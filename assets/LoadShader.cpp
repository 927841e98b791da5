// Shader loader: the whole file as one source string, compiled through the
// ARB shader-object entry points, and the length of the compiler's log.
#include "assets/LoadShader.h"

#include "assets/DataFile.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Far beyond any real shader; a larger source only ties the compiler up for
// minutes or exhausts its memory.
constexpr long kMaxSourceBytes = 1024 * 1024;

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

// Mesa's shader cache answers a source it has compiled cleanly before
// without compiling it, and with an empty log, so a source with warnings
// would pass on every run but the first. A copy of the source with a
// trailing comment that no run repeats cannot be in the cache: compiled
// first, its log is the source's true log. When that log is empty the
// unchanged source is compiled for use, which the cache may answer; when it
// has text the copy itself is kept, so the object handed back holds the
// whole log. Returns the shader object to use.
GLhandleARB CompileWithTrueLog(GLenum shaderType, const GLcharARB* source, GLint count)
{
    static unsigned calls = 0;
    char tag[96];
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    const int tagLength = std::snprintf(tag, sizeof tag, "\n// compiled afresh %lld.%lld.%u\n",
                                        static_cast<long long>(wall), static_cast<long long>(steady), ++calls);

    const GLhandleARB probe = glCreateShaderObjectARB(shaderType);
    const GLcharARB* probeSources[2] = {source, tag};
    const GLint probeLengths[2] = {count, tagLength};
    glShaderSourceARB(probe, 2, probeSources, probeLengths);
    glCompileShaderARB(probe);
    GLint logLength = 0;
    glGetObjectParameterivARB(probe, GL_OBJECT_INFO_LOG_LENGTH_ARB, &logLength);
    if (logLength > 1) {
        return probe;
    }
    glDeleteObjectARB(probe);

    const GLhandleARB handle = glCreateShaderObjectARB(shaderType);
    const GLcharARB* sources[1] = {source};
    const GLint lengths[1] = {count};
    glShaderSourceARB(handle, 1, sources, lengths);
    glCompileShaderARB(handle);
    return handle;
}

// The source text of the file, NUL-terminated, in a buffer the caller frees
// with delete[]; *count is the number of bytes read. Null when the file
// cannot be used as a source, with the reason kept for LastLoadFailure: not
// a regular file, empty, over kMaxSourceBytes, or holding a NUL byte (which
// would end the text early for the GL, or make a source of nothing).
char* ReadSourceFile(const char* path, std::size_t* count)
{
    // Text mode, as the sources are text; on Linux it translates nothing,
    // and the count handed to the GL is whatever was actually delivered.
    std::FILE* file = OpenDataFile(path, true);
    if (file == nullptr) {
        return nullptr;
    }
    const long length = FileLength(file);
    if (length < 0) {
        SetLoadFailure("cannot be measured");
    } else if (length == 0) {
        SetLoadFailure("is empty");
    } else if (length > kMaxSourceBytes) {
        SetLoadFailure("is %ld bytes long, more than the 1 MiB (%ld bytes) a shader source may have", length,
                       kMaxSourceBytes);
    }
    if (length <= 0 || length > kMaxSourceBytes) {
        std::fclose(file);
        return nullptr;
    }
    char* source = new (std::nothrow) char[static_cast<std::size_t>(length) + 1];
    if (source == nullptr) {
        SetLoadFailure("cannot be held in memory");
        std::fclose(file);
        return nullptr;
    }
    *count = std::fread(source, 1, static_cast<std::size_t>(length), file);
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) {
        SetLoadFailure("could not be read to its end");
        delete[] source;
        return nullptr;
    }
    const void* nul = std::memchr(source, '\0', *count);
    if (nul != nullptr) {
        SetLoadFailure("holds a NUL byte (at byte %ld), which is no part of a shader source",
                       static_cast<long>(static_cast<const char*>(nul) - source));
        delete[] source;
        return nullptr;
    }
    source[*count] = '\0';
    return source;
}

}  // namespace

bool CompileFailedWithoutLog(GLhandleARB shader)
{
    GLint compiled = GL_FALSE;
    GLint logLength = 0;
    glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    glGetObjectParameterivARB(shader, GL_OBJECT_INFO_LOG_LENGTH_ARB, &logLength);
    return compiled == GL_FALSE && logLength <= 1;
}

bool ReadShaderSource(const char* path, std::string& text)
{
    ClearLoadFailure();
    std::size_t count = 0;
    char* source = ReadSourceFile(path, &count);
    if (source == nullptr) {
        return false;
    }
    text.assign(source, count);
    delete[] source;
    return true;
}

GLhandleARB CompileShaderSource(GLenum shaderType, const std::string& text, char* infoLog, GLint* infoLogLength)
{
    ClearLoadFailure();
    const GLhandleARB handle = CompileWithTrueLog(shaderType, text.data(), static_cast<GLint>(text.size()));

    // A failure the log does not show would otherwise pass as a clean compile.
    if (handle != 0 && CompileFailedWithoutLog(handle)) {
        glDeleteObjectARB(handle);
        SetLoadFailure("did not compile, and the compiler gave no log");
        return 0;
    }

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

GLhandleARB LoadShader(GLenum shaderType, const char* path, char* infoLog, GLint* infoLogLength)
{
    std::string text;
    if (!ReadShaderSource(path, text)) {
        return 0;
    }
    return CompileShaderSource(shaderType, text, infoLog, infoLogLength);
}
