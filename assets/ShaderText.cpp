/*
 * Finds one insertion offset, then rebuilds the source around the added line.
 */
#include "assets/ShaderText.h"

std::string WithLineAfterVersion(const std::string& source, const std::string& line)
{
    std::size_t at = 0;
    if (source.compare(0, 8, "#version") == 0) {
        const std::size_t end = source.find('\n');
        at = end == std::string::npos ? source.size() : end + 1;
    }
    std::string inserted = line + "\n";
    // A source of just "#version 120" has no newline, so the added line would otherwise run into
    // the directive.
    if (at == source.size() && at > 0 && source.back() != '\n') {
        inserted = "\n" + inserted;
    }
    return source.substr(0, at) + inserted + source.substr(at);
}
