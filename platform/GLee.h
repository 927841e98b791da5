// OpenGL for the whole project: libepoxy's header first (it resolves every
// entry point itself), then GLU, plus the two extension-loader queries the
// scenes make at start-up. In a browser the entry points are the page's
// own, emscripten's OpenGL emulation over WebGL with the web backend's
// additions (platform/web/gl/): every one is declared, as there is nothing
// to resolve.
#pragma once

#ifdef _WIN32
// Windows' GLU header is written against <windows.h>'s calling conventions.
#include "platform/Win32.h"
#endif

#ifdef __EMSCRIPTEN__
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
// Every shader source passes through the web backend on its way to WebGL,
// by the core entry point as by the ARB one (web/gl/ArbShaderObjects.cpp):
// a desktop "#version" line gives way to what GLSL ES needs.
void WebGlShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length);
#define glShaderSource WebGlShaderSource
#else
#include <epoxy/gl.h>
#endif
#include <GL/glu.h>

// True exactly when an OpenGL context is current and reports an extension
// string; every scene's Init begins with it.
bool GLeeInit();

// Whether the current context offers the named extension, for example
// "GL_ATI_texture_float", or, for a name "GL_VERSION_M_N" such as
// "GL_VERSION_1_3", whether its OpenGL version is at least M.N. False when
// no context is current.
bool GLeeEnabled(const char* extensionName);

// The current context's renderer, as GL_RENDERER names it ("llvmpipe (LLVM
// 15.0.6, 256 bits)"; in a browser the one under WebGL where the browser
// tells); "" when no context is current. For telling a software renderer,
// whose "GPU" time is time on the CPU.
const char* GLeeRenderer();
