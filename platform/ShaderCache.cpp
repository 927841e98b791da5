#include "platform/ShaderCache.h"

#include <cstdlib>

void CompileShadersAfresh()
{
    // Left alone when the user has chosen otherwise.
#ifdef _WIN32
    if (std::getenv("MESA_SHADER_CACHE_DISABLE") == nullptr) {
        _putenv_s("MESA_SHADER_CACHE_DISABLE", "true");
    }
#else
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
#endif
}
