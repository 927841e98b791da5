/*
 * Reads whole files into memory and builds paths under two base folders, each taken from an
 * environment variable or else from a macro the build must define. Text is read through the byte
 * reader, so a file that cannot be opened gives an empty result either way, the same as an empty
 * file.
 */
#include "testkit/Files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#ifndef VELKOR_DEFAULT_PROGRAM_DIR
#error "VELKOR_DEFAULT_PROGRAM_DIR must name the build's program folder"
#endif
#ifndef VELKOR_DEFAULT_SOURCE_DIR
#error "VELKOR_DEFAULT_SOURCE_DIR must name the source tree"
#endif

namespace {

std::string FromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value != nullptr && value[0] != '\0' ? value : fallback;
}

}  // namespace

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path)
{
    const Bytes bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string ProgramDir()
{
    return FromEnvironment("VELKOR_PROGRAM_DIR", VELKOR_DEFAULT_PROGRAM_DIR);
}

std::string ProgramPath(const std::string& name)
{
    return ProgramDir() + "/" + name;
}

std::string SourcePath(const std::string& relative)
{
    return FromEnvironment("VELKOR_SOURCE_DIR", VELKOR_DEFAULT_SOURCE_DIR) + "/" + relative;
}
