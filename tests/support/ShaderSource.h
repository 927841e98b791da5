// Shader sources as the tests and benchmarks change them: the programs' own
// WithLineAfterVersion, so that a test's variant of a source is the very
// text a program makes of it.
#pragma once

#include "assets/ShaderText.h"
