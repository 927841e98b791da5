// The scene of Stampfield: a 65 x 65 vertex grid displaced on the CPU from a
// 64 x 64 height map, turning about the vertical axis, with the map shown as
// a 150 x 150 pixel grey panel in the lower-left corner where the left button
// paints it.
//
// Key 2 moves the displacement to the GPU and 1 back, for comparing the two
// live; C clears the map; the overlay names the technique with its costs.
// Until one of the keys is pressed the scene draws exactly its start frame.
#pragma once

#include "demos/displacement/GpuDisplacement.h"
#include "demos/displacement/HeightMap.h"
#include "geometry/Mesh.h"
#include "overlay/FrameMeter.h"
#include "overlay/Overlay.h"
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

    // Key hook: '1' CPU displacement, '2' GPU displacement, 'C' clears the
    // map, 'H' hides and shows the overlay. The first of them shows it.
    void KeyDown(int key);

    enum class Technique {
        Cpu = 1,  // DisplaceGrid on every stroke: the start
        Gpu,      // a vertex shader reads the float height texture
    };
    static const char* TechniqueName(Technique technique);

    // Heights to 0, both textures and the grid with them.
    void ClearMap();

    // The camera over the grid turned by the scene's clock (seconds of
    // turning), and the state the filled cells and their lines are drawn
    // in; shared with the benchmark's floor, which draws the same view.
    static void BeginGrid(int width, int height, double turnSeconds);

    Mesh* grid;
    Mesh* overlay;  // the panel quad: the height map shown in the lower-left corner
    HeightMap heightMap;

    Technique technique = Technique::Cpu;

    // The turn's time: scene time but what P held back (and what Home took
    // back to the start). clock itself, which the frame time reads, goes on.
    double MotionSeconds() const { return clock - heldSeconds; }
    double heldSeconds = 0.0;
    bool paused = false;
    // The text band of the other scenes' `overlay`, named apart here because
    // `overlay` is this scene's panel quad.
    Overlay textOverlay;  // the technique and its costs, top left

private:
    bool TakeTechnique(Technique wanted);
    void DrawGrid();
    void ShowStroke();
    void TakeStroke();
    void ShowFigures();

    bool keysUsed = false;
    GpuDisplacement gpu;
    FrameMeter frameMeter;
    double lastClock = 0.0;
    // The CPU times of the strokes since the last figure, microseconds.
    Mean displaceTimes;  // DisplaceGrid (the CPU technique)
    Mean uploadTimes;    // Upload
    bool strokeShown = false;  // the stroke line holds a figure of the technique in use
};
