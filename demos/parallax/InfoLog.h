// A shader or program object's info log, whole, on stderr.
#pragma once

#include "platform/GLee.h"

// Prints the object's whole info log under the heading `what`, so a refused
// source shows every line of what the compiler said, not only the part that
// fits a fixed log buffer. Nothing when the log is empty.
void PrintInfoLog(GLhandleARB object, const char* what);

// The length of the object's info log without its terminator: 0 when empty.
GLint InfoLogLength(GLhandleARB object);
