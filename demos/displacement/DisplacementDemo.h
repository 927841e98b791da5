// The scene of Stampfield: a 65 x 65 vertex grid displaced on the CPU from a
// 64 x 64 height map, turning about the vertical axis, with the map shown as
// a 150 x 150 pixel grey panel in the lower-left corner where the left button
// paints it.
#pragma once

#include "demos/displacement/HeightMap.h"
#include "geometry/Mesh.h"
#include "shell/Demo.h"

class DisplacementDemo : public Demo {
public:
    DisplacementDemo() : grid(nullptr), overlay(nullptr) {}
    ~DisplacementDemo() override {}

    bool Init();
    bool Shutdown();
    void Resize(int width, int height);
    void Advance(double seconds);
    void Render();

    // Left-button drag at client position (x, y), y from the top: stamps the
    // brush under the pointer when it is over the panel.
    void PaintAt(int x, int y);

    // Rewrites the grid's heights and colours from the map.
    void DisplaceGrid();

    Mesh* grid;
    Mesh* overlay;
    HeightMap heightMap;
};
