// One GLSL source file turned into a compiled shader object through the ARB
// shader-object entry points.
#pragma once

#include "platform/GLee.h"

// Creates a shader object of shaderType, hands it the text of the file at
// path and compiles it. Returns the handle, or 0 when the file cannot be
// used as a source (not a regular file, empty, over 1 MiB, holding a NUL
// byte) or the compile failed without a word in the compiler's log; then
// LastLoadFailure (assets/DataFile.h) says why.
//
// When infoLog and infoLogLength are both given, *infoLogLength is on entry
// the capacity of infoLog in bytes; the log is fetched into infoLog (at most
// that many bytes, NUL included) when it has text, and on return
// *infoLogLength holds the GL's log length minus one: 0 or -1 for an empty
// log, the full length even when only its first part fit. Callers judge a
// shader by the handle and the log length: a compile that failed with a log
// comes back with its handle and that log.
GLhandleARB LoadShader(GLenum shaderType, const char* path, char* infoLog, GLint* infoLogLength);

// True when the compiled shader object failed to compile and its log is
// empty, so the log alone would not show the failure.
bool CompileFailedWithoutLog(GLhandleARB shader);
