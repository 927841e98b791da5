/*
 * Sizes a heap buffer from the object's reported log length, fetches the log into it and writes it
 * to stderr.
 */
#include "demos/parallax/InfoLog.h"

#include <cstdio>
#include <new>

GLint InfoLogLength(GLhandleARB object)
{
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    // The GL's count includes the terminator: 0 and 1 both give 0, 20 gives 19.
    return length > 1 ? length - 1 : 0;
}

void PrintInfoLog(GLhandleARB object, const char* what)
{
    const GLint length = InfoLogLength(object) + 1;
    if (length <= 1) {
        return;
    }
    char* log = new (std::nothrow) char[static_cast<std::size_t>(length)];
    if (log == nullptr) {
        return;
    }
    GLsizei written = 0;
    glGetInfoLogARB(object, length, &written, log);
    // Keeps the terminator's index within 0 to length - 1.
    if (written < 0 || written >= length) {
        written = length - 1;
    }
    log[written] = '\0';
    std::fprintf(stderr, "%s:\n%s%s", what, log, (written > 0 && log[written - 1] == '\n') ? "" : "\n");
    delete[] log;
}
