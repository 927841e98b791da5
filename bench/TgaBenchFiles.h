// The 512 x 512 TGA files the reader is timed on, written once per run.
#pragma once

#include <string>
#include <vector>

struct TgaBenchFile {
    std::string name;  // e.g. "rgb24_raw"
    std::string path;
    int bitsPerPixel;
    bool runLength;
};

// Writes the four files (24 and 32 bits, uncompressed and run-length
// encoded) into a fresh folder under the temporary directory and returns
// them; empty when a file cannot be written. The folder is removed at exit.
std::vector<TgaBenchFile> WriteTgaBenchFiles();
