/* Preloaded into a program by the start-up benchmark. It answers the
 * start-up question at once (the Escape answer: No, windowed) and, at the
 * first buffer swap, writes the monotonic time in nanoseconds to the file
 * descriptor named by VELKOR_FIRST_FRAME_FD. The program itself is unchanged. */
#define _GNU_SOURCE
#include <SDL.h>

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

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static void (*real)(SDL_Window*) = NULL;
    static int reported = 0;
    if (real == NULL) {
        real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    }
    real(window);
    if (!reported) {
        reported = 1;
        const char* fd = getenv("VELKOR_FIRST_FRAME_FD");
        if (fd != NULL) {
            struct timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            char line[64];
            int length = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
            if (write(atoi(fd), line, (size_t)length) < 0) {
                perror("first-frame shim");
            }
        }
    }
}
