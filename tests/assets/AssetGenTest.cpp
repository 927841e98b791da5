// The generated parallax textures: the files beside the programs, read back
// through the TGA reader's two paths, equal to what the generator draws, the
// same on every run, and a sound normal-and-height image.
#include "assets/TgaImage.h"
#include "testkit/Files.h"
#include "testkit/TempFolder.h"
#include "tools/assetgen/BrickWall.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/TgaWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef VELKOR_ASSETGEN
#error "VELKOR_ASSETGEN must name the generator program"
#endif

namespace {

constexpr int kSize = 512;
const char kColourName[] = "parallax_color_texture.tga";
const char kNormBumpName[] = "parallax_normbump_texture.tga";

// The generator writing into a folder, run through the shell with both
// paths quoted whole; 0 when it succeeded.
int RunGenerator(const std::string& folder)
{
    const auto quoted = [](const std::string& text) {
#ifdef _WIN32
        return "\"" + text + "\"";
#else
        std::string out = "'";
        for (const char c : text) {
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return out + "'";
#endif
    };
    const std::string command = quoted(VELKOR_ASSETGEN) + " " + quoted(folder);
#ifdef _WIN32
    return std::system(("\"" + command + "\"").c_str());  // cmd strips one pair of outer quotes
#else
    return std::system(command.c_str());
#endif
}

const WallImages& Wall()
{
    static const WallImages wall = BuildBrickWall(kWallSize, kWallSeed);
    return wall;
}

Bytes Loaded(const std::string& path)
{
    TgaImage image;
    if (!image.Load(path.c_str())) {
        ADD_FAILURE() << "cannot load " << path;
        return {};
    }
    EXPECT_EQ(image.width, kSize);
    EXPECT_EQ(image.height, kSize);
    EXPECT_EQ(image.bitsPerPixel, 32);
    EXPECT_EQ(image.format, ImageFormat::Rgba);
    EXPECT_EQ(image.dataSize, static_cast<std::uint32_t>(kSize * kSize * 4));
    return Bytes(image.pixels, image.pixels + image.dataSize);
}

// Channel c of texel (x, j), wrapping around the edges; j = 0 is the bottom row.
int At(const Bytes& rgba, int x, int j, int c)
{
    x = (x + kSize) % kSize;
    j = (j + kSize) % kSize;
    return rgba[static_cast<std::size_t>((j * kSize + x) * 4 + c)];
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(a.size());
    mb /= static_cast<double>(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
}

TEST(ParallaxTextures, FilesTakeBothDecoderPaths)
{
    const Bytes colour = ReadBytes(ProgramPath(kColourName));
    const Bytes normBump = ReadBytes(ProgramPath(kNormBumpName));
    ASSERT_GE(colour.size(), 18u);
    ASSERT_GE(normBump.size(), 18u);
    // Colour: run-length true colour, top row first.
    EXPECT_EQ(colour[2], 10);
    EXPECT_EQ(colour[16], 32);
    EXPECT_EQ(colour[17] & 0x20, 0x20);
    // Normal and height: uncompressed true colour, bottom row first.
    EXPECT_EQ(normBump[2], 2);
    EXPECT_EQ(normBump[16], 32);
    EXPECT_EQ(normBump[17] & 0x20, 0);
    EXPECT_EQ(normBump.size(), 18u + kSize * kSize * 4u);
}

TEST(ParallaxTextures, FilesDecodeToTheGeneratorsImages)
{
    ASSERT_EQ(Wall().size, kSize);
    EXPECT_EQ(Loaded(ProgramPath(kColourName)), Wall().color);
    EXPECT_EQ(Loaded(ProgramPath(kNormBumpName)), Wall().normBump);
}

TEST(ParallaxTextures, EveryLayoutRoundTrips)
{
    const TempFolder folder("velkor-assetgen");
    const std::string path = folder.File("layout.tga");
    for (const bool runLength : {false, true}) {
        for (const bool topFirst : {false, true}) {
            SCOPED_TRACE(std::to_string(runLength) + std::to_string(topFirst));
            const Bytes file = EncodeTga(kSize, kSize, Wall().normBump, TgaLayout{runLength, topFirst});
            ASSERT_TRUE(WriteBytes(path, file));
            EXPECT_EQ(Loaded(path), Wall().normBump);
        }
    }
}

TEST(ParallaxTextures, GeneratorIsDeterministic)
{
    const Bytes builtColour = ReadBytes(ProgramPath(kColourName));
    const Bytes builtNormBump = ReadBytes(ProgramPath(kNormBumpName));
    ASSERT_FALSE(builtColour.empty());
    for (int run = 0; run < 2; ++run) {
        // A name with a space and a quote, as a user's folder may have.
        const TempFolder folder("velkor-assetgen 'run'");
        ASSERT_FALSE(folder.Path().empty());
        ASSERT_EQ(RunGenerator(folder.Path()), 0);
        EXPECT_EQ(ReadBytes(folder.File(kColourName)), builtColour);
        EXPECT_EQ(ReadBytes(folder.File(kNormBumpName)), builtNormBump);
    }
    const TempFolder parent("velkor-assetgen");
    EXPECT_NE(RunGenerator(parent.File("missing")), 0) << "a folder that does not exist";
}

// Normals of unit length pointing out of the surface, and tilted the way the
// height in alpha slopes: x against the slope along s, y along t.
TEST(ParallaxTextures, NormalsFollowTheHeight)
{
    const Bytes& n = Wall().normBump;
    std::vector<double> nx, ny, slopeS, slopeT;
    for (int j = 0; j < kSize; ++j) {
        for (int x = 0; x < kSize; ++x) {
            const double vx = At(n, x, j, 0) / 127.5 - 1.0;
            const double vy = At(n, x, j, 1) / 127.5 - 1.0;
            const double vz = At(n, x, j, 2) / 127.5 - 1.0;
            ASSERT_NEAR(std::sqrt(vx * vx + vy * vy + vz * vz), 1.0, 0.02) << x << "," << j;
            ASSERT_GT(vz, 0.0) << x << "," << j;
            nx.push_back(vx);
            ny.push_back(vy);
            slopeS.push_back(At(n, x + 1, j, 3) - At(n, x - 1, j, 3));
            slopeT.push_back(At(n, x, j + 1, 3) - At(n, x, j - 1, 3));
        }
    }
    EXPECT_LT(Correlation(nx, slopeS), -0.8);
    EXPECT_LT(Correlation(ny, slopeT), -0.8);
}

// Brick faces at the top of the range, a fair share of deep mortar, and
// nothing that jumps at the edges where the texture repeats.
TEST(ParallaxTextures, ReliefAndTiling)
{
    const Bytes& n = Wall().normBump;
    const Bytes& c = Wall().color;
    int faces = 0, joints = 0, highest = 0;
    for (int j = 0; j < kSize; ++j) {
        for (int x = 0; x < kSize; ++x) {
            const int h = At(n, x, j, 3);
            faces += h >= 200;
            joints += h <= 60;
            highest = std::max(highest, h);
            ASSERT_EQ(At(c, x, j, 3), 255);
        }
    }
    const double total = kSize * kSize;
    EXPECT_GE(highest, 250);
    EXPECT_GT(faces / total, 0.55);
    EXPECT_LT(faces / total, 0.9);
    EXPECT_GT(joints / total, 0.08);
    EXPECT_LT(joints / total, 0.35);

    // The step across each repeat edge against the steps just inside it,
    // which cross the same joints and bricks.
    for (const Bytes* image : {&n, &c}) {
        for (int channel = 0; channel < 4; ++channel) {
            double seam = 0, inside = 0;
            for (int k = 0; k < kSize; ++k) {
                seam += std::abs(At(*image, 0, k, channel) - At(*image, kSize - 1, k, channel));
                seam += std::abs(At(*image, k, 0, channel) - At(*image, k, kSize - 1, channel));
                inside += std::abs(At(*image, 1, k, channel) - At(*image, 0, k, channel));
                inside += std::abs(At(*image, kSize - 1, k, channel) - At(*image, kSize - 2, k, channel));
                inside += std::abs(At(*image, k, 1, channel) - At(*image, k, 0, channel));
                inside += std::abs(At(*image, k, kSize - 1, channel) - At(*image, k, kSize - 2, channel));
            }
            EXPECT_LE(seam / 2.0, inside / 4.0 * 1.5 + 0.5) << "channel " << channel;
        }
    }
}

// The noise under every feature repeats exactly once across the image, so
// slopes match where the texture wraps.
TEST(ParallaxTextures, NoiseRepeatsAcrossTheImage)
{
    struct Case {
        int period;
        int octaves;
    };
    const float extent = 512.0f;
    for (const Case c : {Case{4, 3}, Case{16, 2}, Case{32, 3}, Case{128, 1}, Case{128, 2}}) {
        SCOPED_TRACE(std::to_string(c.period) + " x " + std::to_string(c.octaves));
        float spread = 0.0f;
        for (int i = 0; i < 400; ++i) {
            const float x = Unit(7u, i, 0) * extent;
            const float y = Unit(7u, i, 1) * extent;
            const float v = PeriodicFbm(99u, x, y, extent, c.period, c.octaves, 0.5f);
            spread = std::max(spread, std::fabs(v));
            ASSERT_NEAR(PeriodicFbm(99u, x + extent, y, extent, c.period, c.octaves, 0.5f), v, 2e-3f);
            ASSERT_NEAR(PeriodicFbm(99u, x - extent, y, extent, c.period, c.octaves, 0.5f), v, 2e-3f);
            ASSERT_NEAR(PeriodicFbm(99u, x, y + extent, extent, c.period, c.octaves, 0.5f), v, 2e-3f);
            ASSERT_NEAR(PeriodicFbm(99u, x, y - extent, extent, c.period, c.octaves, 0.5f), v, 2e-3f);
        }
        EXPECT_GT(spread, 0.2f) << "the noise is flat";
    }
}

}  // namespace
