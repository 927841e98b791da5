// A real window and context for the parallax scene, a data folder it starts
// from, and helpers that read what a frame shows.
#pragma once

#include "demos/parallax/ParallaxDemo.h"
#include "tests/parallax/ParallaxTestData.h"
#include "tests/support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A flat surface at full height, normal straight out of the seen side.
inline Rgba FlatTop(float, float)
{
    return Rgba{128, 128, 255, 255};
}

inline Rgba Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return Rgba{r, g, b, 255};
}

const double Pi = 3.14159265358979323846;

// Names a parameterised case after its name field.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

struct Bounds {
    int left = 1 << 30, bottom = 1 << 30, right = -1, top = -1;
    long count = 0;  // pixels that are not black
};

class ParallaxSceneTest : public ::testing::Test {
public:
    static constexpr int Width = 512;
    static constexpr int Height = 384;

protected:
    void SetUp() override;
    void TearDown() override;

    // The scene, sized like the window and initialised in folder.
    bool Start();

    // Renders one frame and returns it as r, g, b bytes, bottom row first.
    std::vector<std::uint8_t> Frame();

    static Rgb At(const std::vector<std::uint8_t>& frame, int x, int y);
    static Bounds LitBounds(const std::vector<std::uint8_t>& frame);

    GlTestWindow window;
    TempFolder folder;
    ParallaxDemo* demo = nullptr;
};
