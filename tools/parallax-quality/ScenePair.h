// Two parallax scenes in the one GL window, each started from its own data
// folder as the shell starts a scene, timed in turn a few frames at a time:
// a change of load on a shared machine then falls on both alike, where
// timing one after the other would let it fall on one.
#pragma once

#include "tools/parallax-quality/QualityScene.h"

#include <string>

class ScenePair {
public:
    explicit ScenePair(GlTestWindow& window) : window_(window) {}
    ~ScenePair();
    ScenePair(const ScenePair&) = delete;
    ScenePair& operator=(const ScenePair&) = delete;

    // False, with the reason in `failure`, when either scene's Init refuses.
    bool Start(const std::string& first, const std::string& second, std::string& failure);

    // Both scenes to the placement, as QualityScene::Place does.
    void Place(const Placement& placement);

    // Median milliseconds of `frames` frames of scene 0 or 1 (Advance,
    // Render, swap, finish) after a few untimed ones. Its Init's bindings
    // (the program, the three textures on their units, the tangent array) are
    // made again first, as the other scene's Init replaced them.
    double FrameMilliseconds(int which, int frames);

private:
    GlTestWindow& window_;
    ParallaxDemo* scenes_[2] = {nullptr, nullptr};
    bool running_[2] = {false, false};
    StartFields start_[2];
};
