/*
 * Compiles stb_image into this file, cut down to its TGA decoder working from memory, and wraps
 * it.
 */
#include "fuzz/StbReference.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#include <stb/stb_image.h>

bool StbDecodeTga(const std::uint8_t* data, std::size_t size, int* width, int* height, int* channels,
                  std::vector<std::uint8_t>* pixels)
{
    // The decoder takes the length as an int.
    if (size > 0x7FFFFFFF) {
        return false;
    }
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), width, height, channels, 0);
    if (decoded == nullptr) {
        return false;
    }
    // Widening the first factor keeps the product from overflowing int.
    pixels->assign(decoded, decoded + static_cast<std::size_t>(*width) * *height * *channels);
    stbi_image_free(decoded);
    return true;
}
