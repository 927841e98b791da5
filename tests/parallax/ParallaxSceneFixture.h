// The parallax scene in a real window, started from a data folder of the
// test's own, and helpers that read what a frame shows.
#pragma once

#include "demos/parallax/ParallaxDemo.h"
#include "testkit/BrightfoldColours.h"
#include "testkit/SceneWindow.h"
#include "tests/parallax/ParallaxTestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
    long count = 0;  // pixels that are not background
};

class BrightfoldScene : public ::testing::Test, public SceneWindow<ParallaxDemo> {
public:
    static constexpr int Width = 512;
    static constexpr int Height = 384;

protected:
    void SetUp() override;

    // The scene, sized like the window and initialised in the folder.
    bool Start() { return SceneWindow::Start(folder.Path()); }

    // Frames are read bottom row first: y counts up from the window's bottom.
    static Bounds LitBounds(const RgbImage& frame);

    TempFolder folder{"velkor-parallax"};
};
