/*
 * What freeglut's drawing and font files need of the rest of freeglut, in a
 * browser: its state and structure records, its two message functions, the
 * OpenGL 2.0 entry points of its shader path, and glutInit. The programs
 * call no GLUT window or event function, so there is never a current GLUT
 * window, the shapes draw through OpenGL 1.1 vertex arrays, and glutInit
 * only marks GLUT as started.
 */
#include <GL/freeglut.h>
#include "fg_internal.h"
#include "fg_gl2.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

SFG_State fgState;         /* not started, no OpenGL 2.0 drawing */
SFG_Structure fgStructure; /* no windows, no current window */

/* Named by the shader path, which runs only for a current window that set
   shader attributes: never, here. */
FGH_PFNGLGENBUFFERSPROC fghGenBuffers;
FGH_PFNGLDELETEBUFFERSPROC fghDeleteBuffers;
FGH_PFNGLBINDBUFFERPROC fghBindBuffer;
FGH_PFNGLBUFFERDATAPROC fghBufferData;
FGH_PFNGLENABLEVERTEXATTRIBARRAYPROC fghEnableVertexAttribArray;
FGH_PFNGLDISABLEVERTEXATTRIBARRAYPROC fghDisableVertexAttribArray;
FGH_PFNGLVERTEXATTRIBPOINTERPROC fghVertexAttribPointer;

static void Say(const char* kind, const char* fmt, va_list arguments)
{
    fprintf(stderr, "freeglut%s: ", kind);
    vfprintf(stderr, fmt, arguments);
    fprintf(stderr, "\n");
}

/* freeglut's own ends the program, as this one does. */
void fgError(const char* fmt, ...)
{
    va_list arguments;
    va_start(arguments, fmt);
    Say(" error", fmt, arguments);
    va_end(arguments);
    exit(1);
}

void fgWarning(const char* fmt, ...)
{
    va_list arguments;
    va_start(arguments, fmt);
    Say(" warning", fmt, arguments);
    va_end(arguments);
}

void FGAPIENTRY glutInit(int* argc, char** argv)
{
    (void)argc;
    (void)argv;
    fgState.Initialised = GL_TRUE;
    fgState.HasOpenGL20 = GL_FALSE;
}
