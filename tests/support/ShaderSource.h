// Shader sources as the tests and benchmarks change them.
#pragma once

#include <string>

// The source with one more line placed after its #version line, which must
// stay first; at the very start when it has none.
inline std::string WithLineAfterVersion(const std::string& source, const std::string& line)
{
    std::size_t at = 0;
    if (source.compare(0, 8, "#version") == 0) {
        const std::size_t end = source.find('\n');
        at = end == std::string::npos ? source.size() : end + 1;
    }
    std::string inserted = line + "\n";
    if (at == source.size() && at > 0 && source.back() != '\n') {
        inserted = "\n" + inserted;
    }
    return source.substr(0, at) + inserted + source.substr(at);
}
