#include "demos/displacement/HeightMap.h"

#include <climits>
#include <cstdlib>

namespace {

// The brush, 9 rows of 9 digits; symmetric about its centre row and column.
const char kBrush[] = "003333300033555330335575533355797553357999753355797553335575533033555330003333300";
constexpr int kBrushSize = 9;
constexpr int kBrushReach = 4;

bool FloatTexturesOffered()
{
    return GLeeEnabled("GL_ATI_texture_float");
}

}  // namespace

HeightMap::HeightMap() : heights(nullptr), width(0), height(0), byteSize(0), texture(0), floatTexture(0) {}

HeightMap::~HeightMap()
{
    Release();
}

bool HeightMap::Create(int width_, int height_)
{
    width = width_;
    height = height_;
    // A size the byte count cannot hold is refused rather than wrapped.
    if (width <= 0 || height <= 0 || width > INT_MAX / 4 / height) {
        byteSize = 0;
        return false;
    }
    byteSize = width * height * 4;
    heights = static_cast<float*>(std::calloc(static_cast<std::size_t>(byteSize), 1));
    if (heights == nullptr) {
        return false;
    }
    glGenTextures(1, &texture);
    if (FloatTexturesOffered()) {
        glGenTextures(1, &floatTexture);
    }
    return true;
}

void HeightMap::Release()
{
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    if (FloatTexturesOffered() && floatTexture != 0) {
        glDeleteTextures(1, &floatTexture);
        floatTexture = 0;
    }
    if (heights != nullptr) {
        std::free(heights);
        heights = nullptr;
    }
}

void HeightMap::Bind(bool useFloat)
{
    const bool offered = FloatTexturesOffered();
    if (useFloat && !offered) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, useFloat ? floatTexture : texture);
}

void HeightMap::Upload()
{
    // An empty map has no image to send; sending none would show undefined texels.
    if (heights == nullptr) {
        return;
    }
    Bind(false);
    glTexImage2D(GL_TEXTURE_2D, 0, 1, width, height, 0, GL_LUMINANCE, GL_FLOAT, heights);
    if (FloatTexturesOffered()) {
        Bind(true);
        glTexImage2D(GL_TEXTURE_2D, 0, kLuminanceFloat32Ati, width, height, 0, GL_LUMINANCE, GL_FLOAT, heights);
    }
}

void HeightMap::Stamp(float u, float v)
{
    if (heights == nullptr) {
        return;
    }
    const int centreColumn = CellAt(width, Clamp01(u));
    const int centreRow = CellAt(height, Clamp01(v));
    for (int k = 0; k < kBrushSize; ++k) {
        const int row = centreRow - kBrushReach + k;
        if (row < 0 || row >= height) {
            continue;
        }
        for (int j = 0; j < kBrushSize; ++j) {
            const int column = centreColumn - kBrushReach + j;
            if (column < 0 || column >= width) {
                continue;
            }
            const int digit = kBrush[kBrushSize * k + j] - '0';
            // The digit times 0.8 held as a float (a hair above 0.8), exact in
            // double precision and truncated: 3, 5, 7 and 9 give 2, 4, 5 and 7.
            // The step over 256 adds exactly, so heights stay multiples of 1/256.
            const int step = static_cast<int>(digit * static_cast<double>(0.8f));
            float& cell = heights[row * width + column];
            cell = Clamp01(static_cast<float>(cell + step * 0.00390625));
        }
    }
}
