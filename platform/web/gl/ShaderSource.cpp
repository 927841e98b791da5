/*
 * Locates a leading version directive by position, accepts it only when its number is 110 or 120
 * with nothing but a // comment behind it, and splices the precision statement over that span.
 */
#include "platform/web/gl/ShaderSource.h"

std::string WebGlslSource(const std::string& source)
{
    // Only blank space may come before the directive.
    const std::size_t start = source.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || source.compare(start, 8, "#version") != 0) {
        return source;
    }
    std::size_t end = source.find('\n', start);
    if (end == std::string::npos) {
        end = source.size();
    }
    if (end > start && source[end - 1] == '\r') {
        --end;  // the line keeps its own ending
    }
    // "#version 120", perhaps with a comment after the number.
    const std::string rest = source.substr(start + 8, end - start - 8);
    const std::size_t numberStart = rest.find_first_not_of(" \t");
    // Zero means text runs straight on from the directive, as in "#version120", so no number was
    // separated from it.
    if (numberStart == std::string::npos || numberStart == 0) {
        return source;
    }
    std::size_t numberEnd = rest.find_first_of(" \t/", numberStart);
    if (numberEnd == std::string::npos) {
        numberEnd = rest.size();
    }
    const std::string number = rest.substr(numberStart, numberEnd - numberStart);
    const std::size_t after = rest.find_first_not_of(" \t", numberEnd);
    const bool onlyComment = after == std::string::npos || rest.compare(after, 2, "//") == 0;
    if ((number != "110" && number != "120") || !onlyComment) {
        return source;
    }
    // Blank lines before the directive and the line ending after it both stay, so "\n#version
    // 120\r\n" still spans two lines.
    return source.substr(0, start) + "precision highp float;" + source.substr(end);
}
