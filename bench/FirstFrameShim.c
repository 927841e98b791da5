/* Preloaded into a program by the start-up benchmark and the web benchmark.
 * It answers the start-up question at once (the Escape answer: No,
 * windowed) and, at the first buffer swap, writes the monotonic time in
 * nanoseconds to the file descriptor named by VELKOR_FIRST_FRAME_FD. With
 * VELKOR_FRAME_RATE_FD set it also counts the swaps from
 * VELKOR_FRAME_RATE_WARMUP_MS after the first one for VELKOR_FRAME_RATE_MS,
 * writes "FRAMES NANOSECONDS" there once and asks the program to close
 * (SIGTERM, which the layer turns into closing the window). The program
 * itself is unchanged.
 *
 * On X11 the layer swaps with glXSwapBuffers through libepoxy, whose entry
 * points are pointers it resolves on first use, so a preloaded function of
 * that name is never called: the shim puts its own function in libepoxy's
 * pointer instead. Elsewhere SDL swaps, and SDL_GL_SwapWindow is caught. */
#define _GNU_SOURCE
#include <SDL.h>
#include <epoxy/glx.h>

#include <dlfcn.h>
#include <signal.h>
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

static long long Now(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static long long MillisecondsFrom(const char* name, long long fallback)
{
    const char* value = getenv(name);
    return value != NULL && atoll(value) > 0 ? atoll(value) : fallback;
}

/* Every swap: the frame count over the measured span, reported once. */
static void CountFrame(void)
{
    static long long first = 0;
    static long long start = 0;
    static long long frames = 0;
    static int reported = 0;
    const char* fd = getenv("VELKOR_FRAME_RATE_FD");
    if (fd == NULL || reported) {
        return;
    }
    const long long now = Now();
    if (first == 0) {
        first = now;
        return;
    }
    if (start == 0) {
        if (now - first >= MillisecondsFrom("VELKOR_FRAME_RATE_WARMUP_MS", 1000) * 1000000LL) {
            start = now;
        }
        return;
    }
    ++frames;
    if (now - start >= MillisecondsFrom("VELKOR_FRAME_RATE_MS", 3000) * 1000000LL) {
        reported = 1;
        char line[64];
        int length = snprintf(line, sizeof line, "%lld %lld\n", frames, now - start);
        if (write(atoi(fd), line, (size_t)length) < 0) {
            perror("frame-rate shim");
        }
        raise(SIGTERM);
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
    CountFrame();
}

/* libepoxy's own value of the pointer: a stub that resolves the real
 * function on its first call and stores it in the pointer. The stub calls
 * whatever the pointer then holds, so the shim puts the stub back before
 * calling it, and from the second frame on the program calls the real
 * function directly. */
static PFNGLXSWAPBUFFERSPROC EpoxySwap = NULL;

static PFNGLXSWAPBUFFERSPROC RealSwap = NULL;

/* Counting every frame needs the pointer kept: once libepoxy's stub has
 * resolved the real function (and stored it), the shim keeps that one and
 * puts itself back. */
static void CountingGlxSwap(Display* display, GLXDrawable drawable)
{
    RealSwap(display, drawable);
    CountFrame();
}

static void FirstGlxSwap(Display* display, GLXDrawable drawable)
{
    epoxy_glXSwapBuffers = EpoxySwap;
    EpoxySwap(display, drawable);
    ReportFirstFrame();
    if (getenv("VELKOR_FRAME_RATE_FD") != NULL) {
        RealSwap = epoxy_glXSwapBuffers;
        epoxy_glXSwapBuffers = CountingGlxSwap;
        CountFrame();
    }
}

__attribute__((constructor)) static void CatchFirstGlxSwap(void)
{
    EpoxySwap = epoxy_glXSwapBuffers;
    epoxy_glXSwapBuffers = FirstGlxSwap;
}
