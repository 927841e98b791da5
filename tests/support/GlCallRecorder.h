// Records the OpenGL calls a real frame makes on a real context, in order
// and with their arguments, and passes every one on to the GL. libepoxy
// calls the GL through one function pointer per entry point (epoxy's gl*
// names are those pointers); the recorder puts a recording function in each
// pointer of the list below and calls on through the pointer it replaced.
// GLU's and GLUT's drawing calls are taken on their way to those libraries
// too (Linux: this program's own definitions of them, which call on to the
// libraries'), so a scene's frame reads as its source does.
#pragma once

#include <string>
#include <vector>

// The entry points recorded: every gl* function the scenes, the meshes and
// the overlay call. A test reads the sources and fails on a call missing here.
#define VELKOR_RECORDED_GL(X)                                                                                 \
    X(glActiveTexture) X(glAttachObjectARB) X(glAttachShader) X(glBeginQuery) X(glBindAttribLocation)         \
    X(glBindAttribLocationARB)                                                                                \
    X(glBindFramebuffer) X(glBindFramebufferEXT) X(glBindRenderbuffer) X(glBindRenderbufferEXT)               \
    X(glBindTexture) X(glBlendFunc) X(glCheckFramebufferStatus) X(glCheckFramebufferStatusEXT) X(glClear)    \
    X(glClearColor) X(glColor3f) X(glColor4f) X(glColor4fv) X(glColorPointer) X(glCompileShader)            \
    X(glCopyTexSubImage2D) X(glCreateProgram) X(glCreateProgramObjectARB) X(glCreateShader)                 \
    X(glDeleteFramebuffers) X(glDeleteFramebuffersEXT) X(glDeleteObjectARB) X(glDeleteProgram)              \
    X(glDeleteQueries) X(glDeleteRenderbuffers) X(glDeleteRenderbuffersEXT) X(glDeleteShader)               \
    X(glDeleteTextures) X(glDisable) X(glDisableClientState) X(glDisableVertexAttribArray) X(glDrawArrays)  \
    X(glDrawElements) X(glEnable) X(glEnableClientState) X(glEnableVertexAttribArray)                       \
    X(glEnableVertexAttribArrayARB) X(glEndQuery) X(glFinish) X(glFramebufferRenderbuffer)                  \
    X(glFramebufferRenderbufferEXT) X(glFramebufferTexture2D) X(glFramebufferTexture2DEXT)                  \
    X(glGenFramebuffers) X(glGenFramebuffersEXT) X(glGenQueries) X(glGenRenderbuffers)                      \
    X(glGenRenderbuffersEXT) X(glGenTextures) X(glGetAttribLocationARB) X(glGetError) X(glGetInfoLogARB)    \
    X(glGetIntegerv) X(glGetObjectParameterivARB) X(glGetProgramiv) X(glGetQueryObjectiv)                   \
    X(glGetQueryObjectui64v) X(glGetShaderInfoLog) X(glGetShaderiv) X(glGetUniformLocation)                 \
    X(glGetUniformLocationARB) X(glIsEnabled) X(glLinkProgram) X(glLinkProgramARB) X(glLoadIdentity)        \
    X(glMaterialf) X(glMaterialfv) X(glMatrixMode) X(glNormal3f) X(glNormalPointer) X(glOrtho)              \
    X(glPolygonOffset) X(glPopMatrix) X(glPushMatrix) X(glRasterPos2f) X(glReadPixels)                      \
    X(glRenderbufferStorage) X(glRenderbufferStorageEXT) X(glRotatef) X(glShaderSource)                     \
    X(glTexCoordPointer) X(glTexEnvi) X(glTexImage2D) X(glTexParameteri) X(glTexSubImage2D) X(glTranslatef) \
    X(glUniform1f) X(glUniform1fARB) X(glUniform1i) X(glUniform1iARB) X(glUniform3fARB) X(glUseProgram)     \
    X(glUseProgramObjectARB) X(glVertexAttribPointer) X(glVertexAttribPointerARB) X(glVertexPointer)        \
    X(glViewport)

// GLU's and GLUT's calls that are recorded as one call each.
#define VELKOR_RECORDED_GLU_GLUT(X) \
    X(gluLookAt) X(gluPerspective) X(glutBitmapCharacter) X(glutSolidDodecahedron) X(glutSolidTeapot) X(glutInit)

namespace glrecord {

// Starts recording afresh (installing the recorders the first time);
// Stop ends it, the recorders staying in place and passing calls on.
void Start();
void Stop();

// The calls since Start, one string each, such as
// "glClear(16640)", "glClearColor(1, 0.5, 0.5, 1)", "glReadPixels(0, 0,
// 256, 256, 6407, 5121, 0x55d0c2a4e040)": integers in decimal, floats and
// doubles exactly (the shortest text that reads back as the same number),
// pointers in hex or "null", names (glGetUniformLocationARB's, say) in
// double quotes, and the four values behind the pointer of glMaterialfv,
// glColor4fv and glLightfv as "{1, 1, 1, 1}".
const std::vector<std::string>& Calls();

// The same text for an expected call, from the same formatting.
template <class... A>
std::string Call(const char* name, A... args);

// Empty when the two lists are equal; else where they first differ, with
// the calls around it, for a failure message.
std::string FirstDifference(const std::vector<std::string>& actual, const std::vector<std::string>& expected);

// Every name the recorder takes, GL, GLU and GLUT.
std::vector<std::string> RecordedNames();

// --- formatting, shared by the recorder and Call ---
std::string Argument(const char* function, int value);
std::string Argument(const char* function, unsigned int value);
std::string Argument(const char* function, long value);
std::string Argument(const char* function, unsigned long value);
std::string Argument(const char* function, long long value);
std::string Argument(const char* function, unsigned long long value);
std::string Argument(const char* function, short value);
std::string Argument(const char* function, unsigned short value);
std::string Argument(const char* function, signed char value);
std::string Argument(const char* function, unsigned char value);
std::string Argument(const char* function, char value);
std::string Argument(const char* function, float value);
std::string Argument(const char* function, double value);
std::string Argument(const char* function, const float* values);
std::string Argument(const char* function, const char* text);
std::string Argument(const char* function, const void* pointer);
std::string Argument(const char* function, std::nullptr_t);

template <class... A>
std::string Call(const char* name, A... args)
{
    std::string text = name;
    text += '(';
    bool first = true;
    ((text += (first ? "" : ", ") + Argument(name, args), first = false), ...);
    text += ')';
    return text;
}

}  // namespace glrecord
