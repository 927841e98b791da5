#include "platform/ShaderCache.h"

#include <cstdlib>

void CompileShadersAfresh()
{
    // Left alone when the user has chosen otherwise.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}
