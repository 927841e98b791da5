#pragma once

// Mesa answers a GLSL source it has seen compile before from its disk cache,
// with an empty compiler log, so a source with warnings would pass on every
// start but the first. This turns the cache off for the process; call it
// before the first window is created. It costs start-up time (the software
// renderer's own shaders are then built afresh too), so only programs that
// judge compiler logs call it.
void CompileShadersAfresh();
