// Desktop GLSL as WebGL takes it.
#pragma once

#include <string>

// The source with a leading "#version 110" or "#version 120" line, which
// names a language WebGL does not have, replaced on the same line by the
// default float precision GLSL ES asks of a fragment shader: the
// compiler's line numbers still match the file's. Any other source comes
// back unchanged.
std::string WebGlslSource(const std::string& source);
