/*
 * Renders one frame per placement from a data folder, prepares the folder the reference is
 * rendered from, and does the arithmetic for sweeps. SweepPlacements yields a list that
 * RenderFrames can take, and the frames come back in the same order, so an index means the same
 * position in both.
 */
#include "tools/parallax-quality/QualityRun.h"

#include "tools/parallax-quality/DataFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

bool RenderFrames(SceneWindow<ParallaxDemo>& gl, const std::string& folder, const std::vector<Placement>& placements,
                  int samples, std::vector<RgbImage>& frames, std::string& failure)
{
    // The scene's destructor stops the window's scene on both return paths.
    QualityScene scene(gl);
    if (!scene.Start(folder, failure)) {
        failure = "the scene in " + folder + " did not start: " + failure;
        return false;
    }
    // Cleared only once the scene has started, so a failed start leaves the caller's frames
    // untouched.
    frames.clear();
    for (const Placement& placement : placements) {
        scene.Place(placement);
        frames.push_back(scene.Supersampled(samples));
    }
    return true;
}

bool MakeReferenceFolder(const TempFolder& target, const std::string& data, const std::string& sources, int density,
                         std::string& failure)
{
    return sources.empty() ? MakeDataFolder(target, data, data, density, failure)
                           : MakeDataFolder(target, data, sources, 0, failure);
}

std::vector<Placement> SweepPlacements(const Placement& from, int toDx, int toDy, bool camera, int step)
{
    const int startDx = camera ? from.cameraDx : from.lightDx;
    const int startDy = camera ? from.cameraDy : from.lightDy;
    const int longest = std::max(std::abs(toDx - startDx), std::abs(toDy - startDy));
    const int stride = std::max(step, 1);
    // Rounded up, so the spacing never exceeds the stride: a drag of 225 with a stride of 100
    // gives 3 intervals, at 0, 75, 150 and 225.
    const int count = (longest + stride - 1) / stride;
    std::vector<Placement> placements;
    for (int i = 0; i <= count; ++i) {
        // With both ends equal the count is 0, and the single placement is the start itself,
        // without a division by zero.
        const double t = count > 0 ? static_cast<double>(i) / count : 0.0;
        Placement p = from;
        int& dx = camera ? p.cameraDx : p.lightDx;
        int& dy = camera ? p.cameraDy : p.lightDy;
        dx = startDx + static_cast<int>(std::lround(t * (toDx - startDx)));
        dy = startDy + static_cast<int>(std::lround(t * (toDy - startDy)));
        placements.push_back(p);
    }
    return placements;
}

LargestStep FindLargestStep(const std::vector<double>& values)
{
    LargestStep largest;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double size = std::fabs(values[i] - values[i - 1]);
        // Strictly greater, so the first of equal steps wins: 1, 4, 2, 5 gives size 3 at index 0.
        if (size > largest.size) {
            largest.size = size;
            largest.at = i - 1;
        }
    }
    return largest;
}
