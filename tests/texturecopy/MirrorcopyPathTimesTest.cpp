// Mirrorcopy's copy figures do not depend on the order of the keys: each
// path, pressed after different paths, shows about the same figure. Before
// each path had a texture of its own and a warm-up, path 2 read 3 ms fresh
// and 0.5 ms once path 4 had run, a sixth.
//
// Measurements of one run compared with each other, not a time held to a
// number: each path's figure is the least of four half-second means (the
// one a busy machine disturbed least), taken in one order of the keys and
// right after in another, five times over; the median of the five ratios
// must lie within a factor of 2. The order's own effect was a factor of 3.5
// to 7. Ten copies of this test at once on 15 shared cores (a load average
// of 60 before them) moved a path's least mean by up to a factor of 3
// between two orders, from the load alone and in either direction: a
// single pair could fail, the median of five pairs taken side by side
// does not.
#include "tests/texturecopy/MirrorcopyWindow.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

class MirrorcopyPathTimes : public MirrorcopyWindow {
protected:
    static constexpr int kRounds = 5;
    static constexpr int kWindows = 4;

    // The least of the figures the overlay shows over six half-second
    // windows after the path's key, in milliseconds.
    double Figure(char key)
    {
        scene->KeyDown(key);
        EXPECT_EQ(static_cast<int>(scene->copyPath), key - '0') << scene->overlay.Line(4);
        double least = -1.0;
        int windows = 0;
        double shown = -1.0;
        for (int frame = 0; frame < 4000 && windows < kWindows; ++frame) {
            // Frames of 1/32 s, exact in binary: a window closes every 16th
            // frame after the warm-up, and each brings a figure.
            Frame(1.0 / 32.0);
            const double figure = scene->CopyMilliseconds();
            if (frame + 1 > kWarmup && (frame + 1 - kWarmup) % 16 == 0) {
                ++windows;
                least = least < 0.0 ? figure : std::min(least, figure);
            }
            if (frame < kWarmup) {
                EXPECT_LT(figure, 0.0) << "a figure during the warm-up, frame " << frame;
            }
            shown = figure;
        }
        EXPECT_EQ(windows, kWindows) << "key " << key << ": the figures did not come, last " << shown;
        return least;
    }

    static constexpr int kWarmup = 30;  // TextureCopyDemo's warm-up
};

TEST_F(MirrorcopyPathTimes, EveryPathShowsTheSameFigureAfterOtherPaths)
{
    scene->KeyDown('H');  // the overlay, which measures while it is shown
    // Every path after another path in each order: 1 after 3, then after
    // 4; 2 after 1, then after 4; 3 after 2, then after 1; 4 after 3, then
    // after 2. The two orders one after the other, five times, so that both
    // meet the same load.
    const std::string orders[2] = {"1234", "2413"};
    std::map<char, std::vector<double>> ratios;
    for (int round = 0; round < kRounds; ++round) {
        std::map<char, double> figures[2];
        for (int order = 0; order < 2; ++order) {
            for (const char key : orders[order]) {
                figures[order][key] = Figure(key);
            }
        }
        for (const char key : orders[0]) {
            ASSERT_GT(figures[0][key], 0.0) << key;
            ASSERT_GT(figures[1][key], 0.0) << key;
            ratios[key].push_back(figures[1][key] / figures[0][key]);
        }
    }
    for (auto& [key, path] : ratios) {
        std::sort(path.begin(), path.end());
        std::string all;
        for (const double ratio : path) {
            all += " " + std::to_string(ratio);
        }
        const double median = path[path.size() / 2];
        EXPECT_LE(median, 2.0) << "path " << key << ": after 4213's keys over after 1234's:" << all;
        EXPECT_GE(median, 0.5) << "path " << key << ": after 4213's keys over after 1234's:" << all;
    }
}

}  // namespace
