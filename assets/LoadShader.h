// One GLSL source file turned into a compiled shader object through the ARB
// shader-object entry points.
#pragma once

#include "platform/GLee.h"

// Creates a shader object of shaderType, hands it the text of the file at
// path and compiles it. Returns the handle, whether or not the source
// compiled, or 0 when:
//   - path is null, or the file cannot be opened;
//   - its length cannot be measured, or it is empty;
//   - it is longer than the GL's int count of characters can hold;
//   - no memory can be had for its text, or reading it fails (a folder);
// in these cases the log arguments are left alone; and when
//   - the GL makes no shader object (an unknown shaderType, say), with the
//     log length then given as for an empty log.
//
// When infoLog and infoLogLength are both given, *infoLogLength is on entry
// the capacity of infoLog in bytes; the log is fetched into infoLog (at most
// that many bytes, NUL included) when it has text, and on return
// *infoLogLength holds the GL's log length minus one: 0 or -1 for an empty
// log, the full length even when only its first part fit. The compile status
// is not queried; callers judge a shader by the handle and the log length.
//
// The log is the compiler's true log on every run, also where a shader
// cache would answer a source it has seen before with an empty one. A
// shader whose log has text comes back as a compile of the file's text
// followed by a comment of the loader's own; one with an empty log holds
// exactly the file's text.
GLhandleARB LoadShader(GLenum shaderType, const char* path, char* infoLog, GLint* infoLogLength);
