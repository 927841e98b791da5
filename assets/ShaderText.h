// Shader source text as the programs and their tools vary it: one line of
// the caller's placed after the #version line, such as the #define that
// chooses a section of a source.
#pragma once

#include <string>

// The source with one more line placed after its #version line, which must
// stay first; at the very start when it has none.
std::string WithLineAfterVersion(const std::string& source, const std::string& line);
