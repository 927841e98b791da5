// Whole files as bytes, and where the build and the source tree are.
#pragma once

#include "tools/assetgen/TgaWriter.h"  // WriteBytes

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The whole file, or empty when it cannot be read.
Bytes ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);

// The folder the programs and their data files are built into: the test
// harness names it in VELKOR_PROGRAM_DIR, else the one this build made.
std::string ProgramDir();
std::string ProgramPath(const std::string& name);

// A path inside the source tree, from VELKOR_SOURCE_DIR or this build's.
std::string SourcePath(const std::string& relative);
