/* Preloaded into a program by the start-up benchmark. It answers the
 * start-up question at once (the Escape answer: No, windowed) and, at the
 * first buffer swap, writes the monotonic time in nanoseconds to the file
 * descriptor named by VELKOR_FIRST_FRAME_FD. The program itself is unchanged.
 *
 * On X11 the layer swaps with glXSwapBuffers through libepoxy, whose entry
 * points are pointers it resolves on first use, so a preloaded function of
 * that name is never called: the shim puts its own function in libepoxy's
 * pointer instead. Elsewhere SDL swaps, and SDL_GL_SwapWindow is caught. */
#define _GNU_SOURCE
#include <SDL.h>
#include <epoxy/glx.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

int SDL_ShowMessageBox(const SDL_MessageBoxData* data, int* buttonid)
{
    int answer = -1;
    for (int i = 0; data != NULL && i < data->numbuttons; ++i) {
        if (data->buttons[i].flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) {
            answer = data->buttons[i].buttonid;
        }
    }
    if (buttonid != NULL) {
        *buttonid = answer;
    }
    return 0;
}

static void ReportFirstFrame(void)
{
    static int reported = 0;
    if (reported) {
        return;
    }
    reported = 1;
    const char* fd = getenv("VELKOR_FIRST_FRAME_FD");
    if (fd == NULL) {
        return;
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    int length = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    if (write(atoi(fd), line, (size_t)length) < 0) {
        perror("first-frame shim");
    }
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static void (*real)(SDL_Window*) = NULL;
    if (real == NULL) {
        real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    }
    real(window);
    ReportFirstFrame();
}

/* libepoxy's own value of the pointer: a stub that resolves the real
 * function on its first call and stores it in the pointer. The stub calls
 * whatever the pointer then holds, so the shim puts the stub back before
 * calling it, and from the second frame on the program calls the real
 * function directly. */
static PFNGLXSWAPBUFFERSPROC EpoxySwap = NULL;

static void FirstGlxSwap(Display* display, GLXDrawable drawable)
{
    epoxy_glXSwapBuffers = EpoxySwap;
    EpoxySwap(display, drawable);
    ReportFirstFrame();
}

__attribute__((constructor)) static void CatchFirstGlxSwap(void)
{
    EpoxySwap = epoxy_glXSwapBuffers;
    epoxy_glXSwapBuffers = FirstGlxSwap;
}
