// stb_image as an independent reference for the fuzz target: the same TGA
// bytes decoded by a well-kept reader, for comparison with ours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes a TGA held in memory into r, g, b (, a) bytes, top row first, with
// the file's own channel count. False when stb_image refuses it.
bool StbDecodeTga(const std::uint8_t* data, std::size_t size, int* width, int* height, int* channels,
                  std::vector<std::uint8_t>* pixels);
