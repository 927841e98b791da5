#include "platform/web/Backend.h"

#include <emscripten/emscripten.h>

#include <cstdint>

// Milliseconds of the page's clock (performance.now(), from the page's
// start) in 32 bits; the counter wraps after about 49.7 days.
DWORD timeGetTime()
{
    return static_cast<DWORD>(static_cast<std::uint64_t>(emscripten_get_now()));
}
