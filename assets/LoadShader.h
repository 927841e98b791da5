// One GLSL source file turned into a compiled shader object through the ARB
// shader-object entry points.
#pragma once

#include "platform/GLee.h"

#include <string>

// Creates a shader object of shaderType, hands it the text of the file at
// path and compiles it. Returns the handle of a source that compiled, or
// that failed with a word in the compiler's log, or 0 when:
//   - path is null, or the file cannot be opened;
//   - it is not a regular file (a FIFO, a device, a socket, a directory),
//     refused without waiting on it;
//   - its length cannot be measured, it is empty, or it is over 1 MiB;
//   - no memory can be had for its text, or reading it fails;
//   - it holds a NUL byte;
//   - it did not compile and the compiler's log is empty;
// in these cases the log arguments are left alone and LastLoadFailure
// (assets/DataFile.h) says why; and when
//   - the GL makes no shader object (an unknown shaderType, say), with the
//     log length then given as for an empty log.
//
// When infoLog and infoLogLength are both given, *infoLogLength is on entry
// the capacity of infoLog in bytes; the log is fetched into infoLog (at most
// that many bytes, NUL included) when it has text, and on return
// *infoLogLength holds the GL's log length minus one: 0 or -1 for an empty
// log, the full length even when only its first part fit. Callers judge a
// shader by the handle and the log length: a compile that failed with a log
// comes back with its handle and that log.
//
// The log is the compiler's true log on every run, also where a shader
// cache would answer a source it has seen before with an empty one. A
// shader whose log has text comes back as a compile of the file's text
// followed by a comment of the loader's own; one with an empty log holds
// exactly the file's text.
GLhandleARB LoadShader(GLenum shaderType, const char* path, char* infoLog, GLint* infoLogLength);

// True when the compiled shader object failed to compile and its log is
// empty, so the log alone would not show the failure.
bool CompileFailedWithoutLog(GLhandleARB shader);

// The two halves of LoadShader, for a caller that keeps a source's text to
// compile variants of it later (with a line after its #version, say).
//
// The file's text with the checks LoadShader makes of it; false, with
// LastLoadFailure saying why, in the cases above where it returns 0 before
// compiling.
bool ReadShaderSource(const char* path, std::string& text);
// Compiles the text as LoadShader compiles a file's, with the same true log,
// the same refusal of a failure without a log and the same log arguments.
GLhandleARB CompileShaderSource(GLenum shaderType, const std::string& text, char* infoLog, GLint* infoLogLength);
