#include "platform/sdl/Backend.h"

// Milliseconds in 32 bits; the counter wraps after about 49.7 days.
DWORD timeGetTime()
{
    return static_cast<DWORD>(SDL_GetTicks());
}
