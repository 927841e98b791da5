// The relief and the march as Brightfold's [ ] and - = keys change them:
// the relief's depth in steps from flat to twice the start's, and the view
// march's step count in powers of two from an eighth to eight times the
// technique's own. The fragment shader takes both as a change from the
// start (its uniforms fDepthChange and fStepsChange), 0 at the start.
#pragma once

#include <cstddef>
#include <cstdio>

// The start's depth, the fragment shader's ReliefDepth: the normals are
// built for it (tools/assetgen, kReliefDepth; a test holds the three equal).
constexpr int kStartDepthTexels = 14;
constexpr int kDepthStepTexels = 2;
constexpr int kStartDepthLevel = kStartDepthTexels / kDepthStepTexels;
constexpr int kDeepestLevel = 2 * kStartDepthLevel;  // twice the start's depth
static_assert(kStartDepthLevel * kDepthStepTexels == kStartDepthTexels, "the start's depth is a whole step");

// The shader's loop bounds leave room for these.
constexpr int kFewestStepsPower = -3;
constexpr int kMostStepsPower = 3;

struct Relief {
    int depthLevel = kStartDepthLevel;  // 0 flat .. kDeepestLevel
    int stepsPower = 0;                 // the step count x 2^stepsPower

    bool IsStart() const { return depthLevel == kStartDepthLevel && stepsPower == 0; }
    int DepthTexels() const { return depthLevel * kDepthStepTexels; }

    // The uniforms' values: 0 at the start, where they multiply by exactly 1.
    float DepthChange() const
    {
        return static_cast<float>(depthLevel - kStartDepthLevel) / static_cast<float>(kStartDepthLevel);
    }
    float StepsChange() const
    {
        return stepsPower >= 0 ? static_cast<float>((1 << stepsPower) - 1)
                               : 1.0f / static_cast<float>(1 << -stepsPower) - 1.0f;
    }

    // One step deeper or shallower, more or fewer steps: false, changing
    // nothing, at the end of the range.
    bool ChangeDepth(int by)
    {
        const int level = depthLevel + by;
        if (level < 0 || level > kDeepestLevel) {
            return false;
        }
        depthLevel = level;
        return true;
    }
    bool ChangeSteps(int by)
    {
        const int power = stepsPower + by;
        if (power < kFewestStepsPower || power > kMostStepsPower) {
            return false;
        }
        stepsPower = power;
        return true;
    }

    // The factor as a learner reads it: "x1", "x8", "x1/4".
    void StepsFactorText(char* text, std::size_t size) const
    {
        if (stepsPower >= 0) {
            std::snprintf(text, size, "x%d", 1 << stepsPower);
        } else {
            std::snprintf(text, size, "x1/%d", 1 << -stepsPower);
        }
    }
};
