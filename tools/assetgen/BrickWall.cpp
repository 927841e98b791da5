// The wall is laid out in texel units on a torus of size x size texels, so
// every feature (bricks, joints, noise) repeats exactly at the image edges.
#include "tools/assetgen/BrickWall.h"

#include "tools/assetgen/Noise.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBricksPerRow = 5;
constexpr int kRows = 12;            // even, so the running bond repeats
constexpr float kJoint = 8.0f;       // mortar joint width in texels
constexpr float kBevel = 4.5f;       // width of a brick's rounded shoulder
constexpr float kCorner = 3.0f;      // corner radius

struct Colour {
    float r, g, b;
};

Colour Scale(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Colour Mix(Colour a, Colour b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float Smooth(float t) { t = Clamp01(t); return t * t * (3.0f - 2.0f * t); }

std::uint8_t ToByte(float v)
{
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// Everything the two images need at one texel.
struct Sample {
    float height;
    Colour colour;
};

struct Brick {
    int row;
    int column;          // 0 .. kBricksPerRow - 1, wrapped
    float localX;        // from the brick cell's centre, texels
    float localY;
};

class Wall {
public:
    Wall(int size, std::uint32_t seed)
        : extent_(static_cast<float>(size)), seed_(seed),
          rowHeight_(extent_ / kRows), brickWidth_(extent_ / kBricksPerRow)
    {
    }

    Sample At(float u, float v) const;

private:
    Brick Locate(float u, float v) const;
    Colour BrickTint(const Brick& brick) const;
    float Fbm(std::uint32_t salt, float u, float v, int period, int octaves, float gain = 0.5f) const
    {
        return PeriodicFbm(seed_ + salt, u, v, extent_, period, octaves, gain);
    }

    float extent_;
    std::uint32_t seed_;
    float rowHeight_;
    float brickWidth_;
};

Brick Wall::Locate(float u, float v) const
{
    Brick brick;
    brick.row = std::min(kRows - 1, static_cast<int>(v / rowHeight_));
    // Running bond: odd rows shift by half a brick, each row a little more or less.
    float shift = (brick.row % 2 == 1) ? brickWidth_ * 0.5f : 0.0f;
    shift += (Unit(seed_ + 17u, brick.row) - 0.5f) * 10.0f;
    float shifted = u + shift;
    if (shifted < 0.0f) {
        shifted += extent_;
    }
    const int cell = static_cast<int>(std::floor(shifted / brickWidth_));
    brick.column = cell % kBricksPerRow;
    brick.localX = shifted - (static_cast<float>(cell) + 0.5f) * brickWidth_;
    brick.localY = v - (static_cast<float>(brick.row) + 0.5f) * rowHeight_;
    return brick;
}

Colour Wall::BrickTint(const Brick& brick) const
{
    static const Colour kPalette[] = {
        {0.58f, 0.23f, 0.16f},  // common red
        {0.66f, 0.31f, 0.19f},  // orange red
        {0.50f, 0.25f, 0.17f},  // brown red
        {0.62f, 0.27f, 0.20f},  // red
        {0.36f, 0.17f, 0.14f},  // over-fired, dark
        {0.70f, 0.50f, 0.34f},  // buff, the odd one out
    };
    static const float kWeights[] = {0.28f, 0.22f, 0.2f, 0.16f, 0.09f, 0.05f};
    float pick = Unit(seed_ + 101u, brick.row, brick.column);
    int index = 0;
    while (index < 5 && pick >= kWeights[index]) {
        pick -= kWeights[index];
        ++index;
    }
    const float brightness = 0.86f + 0.26f * Unit(seed_ + 102u, brick.row, brick.column);
    const float warmth = (Unit(seed_ + 103u, brick.row, brick.column) - 0.5f) * 0.08f;
    Colour c = Scale(kPalette[index], brightness);
    c.r += warmth;
    c.b -= warmth * 0.5f;
    return c;
}

Sample Wall::At(float u, float v) const
{
    const Brick brick = Locate(u, v);
    const std::int32_t r = brick.row;
    const std::int32_t c = brick.column;

    // Signed distance to the brick's outline (negative inside), a rounded
    // box a little different for every brick, with a ragged, chipped edge.
    const float halfW = brickWidth_ * 0.5f - kJoint * 0.5f + (Unit(seed_ + 201u, r, c) - 0.5f) * 3.0f;
    const float halfH = rowHeight_ * 0.5f - kJoint * 0.5f + (Unit(seed_ + 202u, r, c) - 0.5f) * 2.0f;
    const float cx = (Unit(seed_ + 203u, r, c) - 0.5f) * 2.0f;
    const float cy = (Unit(seed_ + 204u, r, c) - 0.5f) * 1.5f;
    const float qx = std::fabs(brick.localX - cx) - (halfW - kCorner);
    const float qy = std::fabs(brick.localY - cy) - (halfH - kCorner);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    float distance = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - kCorner;
    distance += Fbm(1u, u, v, 32, 3) * 2.2f;
    const float chip = Fbm(2u, u, v, 16, 2);
    distance += std::max(0.0f, chip - 0.35f) * 14.0f;

    // Brick faces: flat at 1, worn a little, some bricks set back or tilted,
    // with small pits from the firing.
    const float recess = Unit(seed_ + 205u, r, c) * 0.07f;
    const float slope = (Unit(seed_ + 206u, r, c) - 0.5f) * brick.localX / halfW +
                        (Unit(seed_ + 207u, r, c) - 0.5f) * brick.localY / halfH;
    const float tilt = 0.06f * (0.5f + 0.5f * std::max(-1.0f, std::min(1.0f, slope)));
    const float wear = 0.5f + 0.5f * Fbm(3u, u, v, 16, 4);
    const float grain = 0.5f + 0.5f * Fbm(4u, u, v, 128, 2);
    const float pitNoise = Fbm(5u, u, v, 64, 2);
    const float pit = Smooth((pitNoise - 0.5f) * 6.0f);
    const float face = 1.0f - recess - tilt - 0.08f * wear - 0.03f * grain - 0.22f * pit;

    // Mortar: deep, sandy, a little uneven along the joint.
    const float sand = Unit(seed_ + 6u, static_cast<int>(u), static_cast<int>(v));
    const float grit = 0.5f + 0.5f * Fbm(13u, u, v, 128, 2);
    const float mortar = 0.10f + 0.07f * (0.5f + 0.5f * Fbm(7u, u, v, 32, 3)) + 0.03f * grit + 0.02f * sand;

    const float inside = Clamp01(-distance / kBevel);
    const float shoulder = inside * (2.0f - inside);
    Sample sample;
    sample.height = mortar + (face - mortar) * shoulder;

    // Colour of the brick: its tint, mottled, grained, flecked, darker in
    // the pits and towards the worn shoulder.
    Colour brickColour = BrickTint(brick);
    brickColour = Scale(brickColour, 0.84f + 0.3f * (0.5f + 0.5f * Fbm(8u, u + 37.0f * c, v + 53.0f * r, 8, 4)));
    brickColour = Scale(brickColour, 0.9f + 0.2f * grain);
    brickColour = Scale(brickColour, 0.93f + 0.14f * Unit(seed_ + 9u, static_cast<int>(u), static_cast<int>(v)));
    const float fleck = Fbm(10u, u, v, 128, 1);
    if (fleck > 0.6f) {
        brickColour = Mix(brickColour, Colour{0.16f, 0.10f, 0.08f}, Smooth((fleck - 0.6f) * 6.0f) * 0.6f);
    } else if (fleck < -0.66f) {
        brickColour = Mix(brickColour, Colour{0.80f, 0.70f, 0.55f}, Smooth((-fleck - 0.66f) * 6.0f) * 0.4f);
    }
    // Kiln flash: one end of some bricks fired darker.
    const float flashSide = Unit(seed_ + 104u, r, c) < 0.5f ? -1.0f : 1.0f;
    const float flash = Unit(seed_ + 105u, r, c) * Smooth(0.5f + 0.5f * flashSide * brick.localX / halfW);
    brickColour = Mix(brickColour, Scale(brickColour, 0.55f), flash * 0.6f);
    brickColour = Scale(brickColour, 1.0f - 0.45f * pit);
    brickColour = Scale(brickColour, 0.78f + 0.22f * Smooth(inside * 1.5f));

    // Colour of the mortar: pale grey-beige, sandy, shadowed next to the bricks.
    Colour mortarColour{0.60f, 0.57f, 0.51f};
    mortarColour = Scale(mortarColour, 0.85f + 0.2f * (0.5f + 0.5f * Fbm(11u, u, v, 16, 3)));
    mortarColour = Scale(mortarColour, 0.84f + 0.16f * sand + 0.14f * grit);
    const float nearBrick = Clamp01((distance) / (kJoint * 0.5f));
    mortarColour = Scale(mortarColour, 0.62f + 0.38f * Smooth(nearBrick));

    // Soot and weathering over the whole wall.
    const float soot = 0.5f + 0.5f * Fbm(12u, u, v, 4, 3);
    const float weather = 0.82f + 0.18f * Smooth(soot * 1.4f);

    sample.colour = Scale(Mix(mortarColour, brickColour, Smooth(inside * 1.6f)), weather);
    return sample;
}

}  // namespace

WallImages BuildBrickWall(int size, std::uint32_t seed)
{
    WallImages images;
    if (size <= 0 || size % 64 != 0) {
        return images;
    }
    images.size = size;
    const Wall wall(size, seed);
    const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    std::vector<float> height(count);
    images.color.resize(count * 4);
    // Row j is t = (j + 0.5) / size: the first row is the bottom of the picture.
    for (int j = 0; j < size; ++j) {
        for (int x = 0; x < size; ++x) {
            const Sample s = wall.At(static_cast<float>(x) + 0.5f, static_cast<float>(j) + 0.5f);
            const std::size_t i = static_cast<std::size_t>(j) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x);
            height[i] = Clamp01(s.height);
            std::uint8_t* out = images.color.data() + i * 4;
            out[0] = ToByte(s.colour.r);
            out[1] = ToByte(s.colour.g);
            out[2] = ToByte(s.colour.b);
            out[3] = 255;
        }
    }

    // Stretch the heights so the highest brick face is exactly 1 (255).
    const float highest = *std::max_element(height.begin(), height.end());
    if (highest > 0.0f) {
        for (float& h : height) {
            h /= highest;
        }
    }

    // Normals by central differences over the wrapped height field.
    images.normBump.resize(count * 4);
    const auto at = [&](int x, int j) {
        x = (x + size) % size;
        j = (j + size) % size;
        return height[static_cast<std::size_t>(j) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
    };
    for (int j = 0; j < size; ++j) {
        for (int x = 0; x < size; ++x) {
            const float dhds = (at(x + 1, j) - at(x - 1, j)) * 0.5f * kReliefDepth;
            const float dhdt = (at(x, j + 1) - at(x, j - 1)) * 0.5f * kReliefDepth;
            const float nx = -dhds;
            const float ny = -dhdt;
            const float length = std::sqrt(nx * nx + ny * ny + 1.0f);
            const std::size_t i = static_cast<std::size_t>(j) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x);
            std::uint8_t* out = images.normBump.data() + i * 4;
            out[0] = ToByte(nx / length * 0.5f + 0.5f);
            out[1] = ToByte(ny / length * 0.5f + 0.5f);
            out[2] = ToByte(1.0f / length * 0.5f + 0.5f);
            out[3] = ToByte(height[i]);
        }
    }
    return images;
}
