// Quality benchmark of Brightfold's shading: renders the real scene from the
// real data files at a table of cameras and lights, with its own shaders and
// with a converged reference made from the same fragment shader (the same
// lighting; only the view march and the shadow march run densely), and
// prints for each position the PSNR, the mean absolute error and the share
// of the wall's pixels off by more than 32/255 against the reference, the
// share of clipped pixels and the frame time; for a technique without
// self-shadow also the PSNR against the reference without it, the fair
// figure of what the technique does (Brightfold's Q shows both). The reference is rendered a
// second time at twice the density, to show it has converged, and on request
// with several samples a pixel, to show what one sample a pixel aliases away.
//
//   parallax_quality [--data DIR] [--technique LIST] [--camera DX DY] [--light DX DY]
//                    [--sweep camera|light --to DX DY [--step N]]
//                    [--reference DIR] [--supersample N] [--compare DIR | --floor]
//                    [--density N] [--frames N] [--repetitions N] [--cpu-time] [--save DIR]
//
// --data     folder of the four data files (default: the programs' folder)
// --technique  one of Brightfold's techniques by its key, 1 to 7, measured
//            as ours (its section of the fragment shader, as its key
//            compiles it); several ("1-7", "1,3,7", "all" for every one of
//            the technique table and R, the reference) give the technique
//            table instead: each one at three cameras and two lights and an
//            oblique camera under the start light (or at --camera and
//            --light), timed in alternating rounds, with the PSNR against the
//            reference without self-shadow of those without it
// --camera, --light   measure one position only: drags in pixels from the
//            start, as the mouse would give them (either defaults to 0 0)
// --sweep    the curve along a drag instead of the table: the camera (or the
//            light) from its --camera (--light) drag to --to DX DY, one
//            position every --step pixels (default 1), the other drag fixed;
//            with the step from each position to the next and the largest
//            one. No frame times.
// --reference  a folder holding a pair of shader sources to render as the
//            reference, as they are, in place of the dense march
// --supersample  also renders the reference with N x N samples a pixel,
//            box-filtered, and compares ours and the one-sample reference with it
// --compare  a folder holding another pair of shader sources (for example
//            the previous ones), started beside ours in the same context and
//            timed in turn with it at each position, with the ratio of the two
// --floor    the same with Brightfold's floor in place of another pair: the
//            wall drawn by a shader that fetches the colour image once
//            (WallFloor.h), so the ratio is ours over what the wall's pixels
//            cost before any shading
// --density  reference samples per texel along the rays (default 8)
// --frames   timed frames per position and repetition (default 30)
// --repetitions  timing rounds; the table gives the medians (default 3)
// --cpu-time frame times as the CPU time the whole process spent on them
//            (llvmpipe's threads with it) instead of the wall clock's, which
//            a loaded machine stretches by the waits for a core
// --save     writes ours-*.ppm, reference-*.ppm and difference-*.ppm (the
//            difference image Brightfold's D key shows), and
//            supersampled-*.ppm, for every position
//
// Run it on a private Xvfb with LP_NUM_THREADS=2: tools/parallax-quality/measure.
#include "tools/parallax-quality/DataFolder.h"
#include "tools/parallax-quality/FrameMetrics.h"
#include "tools/parallax-quality/QualityRun.h"
#include "tools/parallax-quality/QualityScene.h"
#include "tools/parallax-quality/ScenePair.h"
#include "tools/parallax-quality/TechniqueTable.h"
#include "tools/parallax-quality/WallFloor.h"

#include "demos/Programs.h"
#include "demos/parallax/Techniques.h"
#include "testkit/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Brightfold's own window size, from its table line.
constexpr const ProgramInfo& kBrightfold = *FindProgram("Brightfold");
constexpr int kWidth = kBrightfold.width;
constexpr int kHeight = kBrightfold.height;

struct Position {
    Placement placement;
    double minPsnr;   // the aim at this camera, 0 for none
    double maxWrong;  // the largest share of wrong pixels aimed for, 1 for none
};

enum class Sweep { None, Camera, Light };

struct Options {
    std::string data;
    std::string reference;
    std::string compare;
    std::string save;
    std::vector<const TechniqueInfo*> techniques;  // --technique, empty for the data's own shaders
    bool single = false;
    bool floor = false;  // --floor: the compared scene is the floor
    Placement placement;
    Sweep sweep = Sweep::None;
    bool sweepEnd = false;
    int toDx = 0, toDy = 0;
    int step = 1;
    int supersample = 1;
    int density = kReferenceDensity;
    int frames = 30;
    int repetitions = 3;
};

struct Row {
    Position position;
    FrameComparison quality;       // ours against the reference
    FrameComparison shadowFree;    // ours against the reference without self-shadow
    FrameComparison convergence;   // the reference against the one of twice the density
    FrameComparison supersampled;  // ours against the supersampled reference
    FrameComparison referenceSupersampled;  // the reference against the supersampled one
    double clipped = 0.0;
    std::vector<double> ours, other;  // frame milliseconds, one per repetition
    std::vector<double> ratios;       // ours over the compared, one per repetition
};

std::vector<Position> Table()
{
    struct Camera {
        int dx, dy;
        double minPsnr, maxWrong;
    };
    const Camera cameras[] = {{0, 0, 30, 0.03},    {0, 90, 30, 0.03},   {0, 135, 30, 0.03}, {0, 180, 30, 0.03},
                              {0, 225, 30, 0.03},  {0, 249, 30, 0.03},  {0, 255, 30, 0.03}, {0, 262, 30, 0.03},
                              {0, 266, 27, 1},     {-60, 220, 30, 0.03}, {210, 150, 30, 0.03}};
    // At the start (low on the right), diagonal, straight over the wall, low on the left.
    const int lights[][2] = {{0, 0}, {-250, 100}, {-500, 0}, {-1000, 0}};
    std::vector<Position> table;
    for (const auto& light : lights) {
        for (const Camera& camera : cameras) {
            table.push_back(Position{Placement{camera.dx, camera.dy, light[0], light[1]}, camera.minPsnr,
                                     camera.maxWrong});
        }
    }
    return table;
}

bool ParseInt(const char* text, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < -100000 || parsed > 100000) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    options.data = ProgramDir();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const int left = argc - i - 1;
        if ((arg == "--camera" || arg == "--light" || arg == "--to") && left >= 2) {
            int& dx = arg == "--camera" ? options.placement.cameraDx : arg == "--light" ? options.placement.lightDx : options.toDx;
            int& dy = arg == "--camera" ? options.placement.cameraDy : arg == "--light" ? options.placement.lightDy : options.toDy;
            if (!ParseInt(argv[i + 1], dx) || !ParseInt(argv[i + 2], dy)) {
                return false;
            }
            (arg == "--to" ? options.sweepEnd : options.single) = true;
            i += 2;
        } else if (arg == "--floor") {
            options.floor = true;
        } else if (arg == "--cpu-time") {
            UseFrameClock(FrameClock::ProcessCpu);
        } else if (arg == "--technique" && left >= 1) {
            if (!ParseTechniques(argv[++i], options.techniques)) {
                return false;
            }
        } else if (arg == "--sweep" && left >= 1) {
            const std::string what = argv[++i];
            if (what != "camera" && what != "light") {
                return false;
            }
            options.sweep = what == "camera" ? Sweep::Camera : Sweep::Light;
        } else if ((arg == "--density" || arg == "--frames" || arg == "--repetitions" || arg == "--step" ||
                    arg == "--supersample") &&
                   left >= 1) {
            int& value = arg == "--density"       ? options.density
                         : arg == "--frames"      ? options.frames
                         : arg == "--repetitions" ? options.repetitions
                         : arg == "--step"        ? options.step
                                                  : options.supersample;
            if (!ParseInt(argv[++i], value) || value < 1) {
                return false;
            }
        } else if ((arg == "--data" || arg == "--compare" || arg == "--save" || arg == "--reference") && left >= 1) {
            std::string& value = arg == "--data"      ? options.data
                                 : arg == "--compare" ? options.compare
                                 : arg == "--save"    ? options.save
                                                      : options.reference;
            value = argv[++i];
        } else {
            return false;
        }
    }
    // A sweep needs its end, and an end means nothing without a sweep; a
    // supersampled reference of more than 8 x 8 is too slow to be meant.
    // The floor is timed in place of a compared pair, so not with one, and
    // a sweep times nothing.
    return (options.sweep == Sweep::None) != options.sweepEnd && options.supersample <= 8 &&
           !(options.floor && (!options.compare.empty() || options.sweep != Sweep::None));
}

// Ours is one technique without self-shadow: measured against the
// reference without it too.
bool ShadowFreeToo(const Options& options)
{
    return options.techniques.size() == 1 && options.techniques[0] != kReferenceRow && !options.techniques[0]->shadow;
}

std::string DragText(int dx, int dy)
{
    return std::to_string(dx) + ", " + std::to_string(dy);
}

std::string LightText(const Placement& p)
{
    return p.lightDx == 0 && p.lightDy == 0 ? "start" : DragText(p.lightDx, p.lightDy);
}

std::string Name(const Placement& p)
{
    return "camera" + std::to_string(p.cameraDx) + "_" + std::to_string(p.cameraDy) + "-light" +
           std::to_string(p.lightDx) + "_" + std::to_string(p.lightDy);
}

// Frame times of ours (the scene in `folder`) at every position,
// `repetitions` rounds of `frames`.
bool TimeOurs(SceneWindow<ParallaxDemo>& gl, const Options& options, const std::string& folder, std::vector<Row>& rows)
{
    QualityScene scene(gl);
    std::string failure;
    if (!scene.Start(folder, failure)) {
        std::fprintf(stderr, "parallax_quality: the scene in %s did not start: %s\n", folder.c_str(),
                     failure.c_str());
        return false;
    }
    for (int round = 0; round < options.repetitions; ++round) {
        for (Row& row : rows) {
            scene.Place(row.position.placement);
            row.ours.push_back(scene.FrameMilliseconds(options.frames));
        }
    }
    return true;
}

// Ours and the compared shaders as two scenes in the one context, timed in
// turn at each position, `repetitions` rounds of `frames` frames each, which
// of the two goes first alternating from round to round.
bool TimePair(GlTestWindow& window, const Options& options, const std::string& folder, const std::string& compared,
              std::vector<Row>& rows)
{
    ScenePair pair(window);
    std::string failure;
    if (!pair.Start(folder, compared, failure)) {
        std::fprintf(stderr, "parallax_quality: %s\n", failure.c_str());
        return false;
    }
    for (Row& row : rows) {
        pair.Place(row.position.placement);
        for (int round = 0; round < options.repetitions; ++round) {
            double ms[2];
            for (int k = 0; k < 2; ++k) {
                const int which = (round + k) % 2;
                ms[which] = pair.FrameMilliseconds(which, options.frames);
            }
            row.ours.push_back(ms[0]);
            row.other.push_back(ms[1]);
            row.ratios.push_back(ms[1] > 0.0 ? ms[0] / ms[1] : 0.0);
        }
    }
    return true;
}

void PrintHeading(const Options& options, bool timed, double emptyMs)
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("%d x %d, LP_NUM_THREADS=%s; ", kWidth, kHeight, threads != nullptr ? threads : "unset");
    if (options.reference.empty()) {
        std::printf("reference %d samples per texel", options.density);
        if (options.sweep == Sweep::None) {
            std::printf(", checked against %d", options.density * 2);
        }
    } else {
        std::printf("reference the sources in %s", options.reference.c_str());
    }
    if (options.supersample > 1) {
        std::printf("; supersampled reference %d x %d samples a pixel", options.supersample, options.supersample);
    }
    if (!options.techniques.empty()) {
        const TechniqueInfo& technique = *options.techniques[0];
        std::printf("; ours technique %c, %s", technique.key, technique.name);
        if (!technique.shadow) {
            std::printf("; shadow-free: against the reference without self-shadow");
        }
    }
    if (timed) {
        std::printf("; frame times%s: median of %d rounds of %d frames, empty frame %.2f ms",
                    UsedFrameClock() == FrameClock::ProcessCpu ? " (the process's CPU time)" : "", options.repetitions,
                    options.frames, emptyMs);
    }
    std::printf("\n\n");
}

std::string Aim(const Position& position, const FrameComparison& quality, bool& met)
{
    met = true;
    if (position.minPsnr <= 0.0) {
        return std::string();
    }
    char text[64];
    std::snprintf(text, sizeof text, ">= %.0f dB", position.minPsnr);
    std::string aim = text;
    met = quality.psnr >= position.minPsnr;
    if (position.maxWrong < 1.0) {
        std::snprintf(text, sizeof text, ", <= %.0f %%", position.maxWrong * 100.0);
        aim += text;
        met = met && quality.wrongShare <= position.maxWrong;
    }
    return aim;
}

void PrintTable(const Options& options, const std::vector<Row>& rows, double emptyMs)
{
    PrintHeading(options, true, emptyMs);
    const bool other = !options.compare.empty() || options.floor;
    const bool doubled = options.reference.empty();
    const bool super = options.supersample > 1;
    const bool fair = ShadowFreeToo(options);
    std::printf("| camera | light | PSNR dB |%s MAE | > 32/255 | clipped | aim | met | frame ms |",
                fair ? " shadow-free PSNR dB |" : "");
    const char* timedAgainst = !other ? "" : options.floor ? " floor ms | x floor |" : " compared ms | ratio |";
    std::printf("%s%s%s\n", timedAgainst, doubled ? " reference x2: PSNR dB, > 32/255 |" : "",
                super ? " supersampled: PSNR dB, reference's |" : "");
    std::printf("|---|---|---|%s---|---|---|---|---|---|%s%s%s\n", fair ? "---|" : "", other ? "---|---|" : "",
                doubled ? "---|" : "", super ? "---|" : "");
    for (const Row& row : rows) {
        const Placement& p = row.position.placement;
        bool met = true;
        const std::string aim = Aim(row.position, row.quality, met);
        std::printf("| %s | %s | %.1f |", DragText(p.cameraDx, p.cameraDy).c_str(), LightText(p).c_str(),
                    row.quality.psnr);
        if (fair) {
            std::printf(" %.1f |", row.shadowFree.psnr);
        }
        std::printf(" %.2f | %.2f %% | %.2f %% | %s | %s | %.2f |", row.quality.mae, row.quality.wrongShare * 100.0,
                    row.clipped * 100.0, aim.c_str(), aim.empty() ? "" : (met ? "yes" : "NO"), Median(row.ours));
        if (other) {
            std::printf(" %.2f | %.2f |", Median(row.other), Median(row.ratios));
        }
        if (doubled) {
            std::printf(" %.1f, %.2f %% |", row.convergence.psnr, row.convergence.wrongShare * 100.0);
        }
        if (super) {
            std::printf(" %.1f, %.1f |", row.supersampled.psnr, row.referenceSupersampled.psnr);
        }
        std::printf("\n");
    }
    if (other && !rows.empty()) {
        std::vector<double> ratios;
        for (const Row& row : rows) {
            ratios.push_back(Median(row.ratios));
        }
        std::printf("\nFrame time against %s: median ratio %.2f, from %.2f to %.2f\n",
                    options.floor ? "the floor" : "the compared shaders", Median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    }
}

// A bar as long as the PSNR above 15 dB, half a character a dB, so a cliff shows.
std::string Bar(double psnr)
{
    const int length = static_cast<int>(std::clamp((psnr - 15.0) * 2.0, 0.0, 60.0));
    return std::string(static_cast<std::size_t>(length), '#');
}

void PrintSweep(const Options& options, const std::vector<Row>& rows)
{
    PrintHeading(options, false, 0.0);
    const bool super = options.supersample > 1;
    const bool fair = ShadowFreeToo(options);
    std::printf("| camera | light | PSNR dB |%s > 32/255 | step dB |%s curve |\n", fair ? " shadow-free PSNR dB |" : "",
                super ? " supersampled: PSNR dB, reference's |" : "");
    std::printf("|---|---|---|%s---|---|%s---|\n", fair ? "---|" : "", super ? "---|" : "");
    std::vector<double> psnr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const Placement& p = row.position.placement;
        psnr.push_back(row.quality.psnr);
        std::printf("| %s | %s | %.1f |", DragText(p.cameraDx, p.cameraDy).c_str(), LightText(p).c_str(),
                    row.quality.psnr);
        if (fair) {
            std::printf(" %.1f |", row.shadowFree.psnr);
        }
        std::printf(" %.2f %% | ", row.quality.wrongShare * 100.0);
        if (i > 0) {
            std::printf("%+.1f", row.quality.psnr - rows[i - 1].quality.psnr);
        }
        std::printf(" |");
        if (super) {
            std::printf(" %.1f, %.1f |", row.supersampled.psnr, row.referenceSupersampled.psnr);
        }
        std::printf(" `%s` |\n", Bar(row.quality.psnr).c_str());
    }
    const LargestStep largest = FindLargestStep(psnr);
    if (rows.size() > 1) {
        const Placement& a = rows[largest.at].position.placement;
        const Placement& b = rows[largest.at + 1].position.placement;
        const bool camera = options.sweep == Sweep::Camera;
        std::printf("\nLargest step: %.1f dB, from %s to %s; lowest PSNR %.1f dB\n", largest.size,
                    (camera ? DragText(a.cameraDx, a.cameraDy) : DragText(a.lightDx, a.lightDy)).c_str(),
                    (camera ? DragText(b.cameraDx, b.cameraDy) : DragText(b.lightDx, b.lightDy)).c_str(),
                    *std::min_element(psnr.begin(), psnr.end()));
    }
}

bool SaveFrames(const std::string& folder, const char* kind, const std::vector<Row>& rows,
                const std::vector<RgbImage>& frames)
{
    if (folder.empty()) {
        return true;
    }
    for (std::size_t i = 0; i < rows.size() && i < frames.size(); ++i) {
        if (!frames[i].Flipped().SavePpm(folder + "/" + kind + "-" + Name(rows[i].position.placement) + ".ppm")) {
            std::fprintf(stderr, "parallax_quality: cannot write the pictures into %s\n", folder.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: parallax_quality [--data DIR] [--technique LIST] [--camera DX DY] [--light DX DY]\n"
                     "                        [--sweep camera|light --to DX DY [--step N]]\n"
                     "                        [--reference DIR] [--supersample N] [--compare DIR | --floor]\n"
                     "                        [--density N] [--frames N] [--repetitions N] [--cpu-time] [--save DIR]\n");
        return 2;
    }

    if (options.techniques.size() > 1 || (options.techniques.size() == 1 && options.techniques[0] == kReferenceRow)) {
        if (options.sweep != Sweep::None || options.floor) {
            std::fprintf(stderr, "parallax_quality: the technique table has no sweep and no floor; give one technique\n");
            return 2;
        }
        SceneWindow<ParallaxDemo> gl;
        if (!gl.Open(kWidth, kHeight)) {
            std::fprintf(stderr, "parallax_quality: cannot open a %d x %d GL window\n", kWidth, kHeight);
            return 1;
        }
        const TechniqueRun run{options.data, options.techniques,
                               options.single ? std::vector<Placement>{options.placement} : TechniquePositions(),
                               options.density, options.frames, options.repetitions};
        return RunTechniqueTable(gl, run);
    }

    std::vector<Row> rows;
    if (options.sweep != Sweep::None) {
        for (const Placement& p :
             SweepPlacements(options.placement, options.toDx, options.toDy, options.sweep == Sweep::Camera, options.step)) {
            rows.push_back(Row{Position{p, 0.0, 1.0}, {}, {}, {}, {}, {}, 0.0, {}, {}, {}});
        }
    } else if (options.single) {
        rows.push_back(Row{Position{options.placement, 0.0, 1.0}, {}, {}, {}, {}, {}, 0.0, {}, {}, {}});
    } else {
        for (const Position& position : Table()) {
            rows.push_back(Row{position, {}, {}, {}, {}, {}, 0.0, {}, {}, {}});
        }
    }
    std::vector<Placement> placements;
    for (const Row& row : rows) {
        placements.push_back(row.position.placement);
    }
    const bool timed = options.sweep == Sweep::None;
    const bool doubledCheck = options.reference.empty() && timed;

    const TempFolder reference("parallax-quality-reference");
    const TempFolder shadowFree("parallax-quality-reference-shadow-free");
    const TempFolder doubled("parallax-quality-reference-x2");
    const TempFolder compared("parallax-quality-compared");
    // Ours: the data's own shaders, or the one technique asked for.
    const TempFolder technique("parallax-quality-technique");
    const std::string ours = options.techniques.empty() ? options.data : technique.Path();
    std::string failure;
    if ((!options.techniques.empty() &&
         !MakeDataFolder(technique, options.data, options.data, 0, failure, options.techniques[0]->technique)) ||
        !MakeReferenceFolder(reference, options.data, options.reference, options.density, failure) ||
        (ShadowFreeToo(options) && !MakeShadowFreeReferenceFolder(shadowFree, options.data, options.density, failure)) ||
        (doubledCheck && !MakeDataFolder(doubled, options.data, options.data, options.density * 2, failure)) ||
        (!options.compare.empty() && !MakeDataFolder(compared, options.data, options.compare, 0, failure)) ||
        (options.floor && !MakeWallFloorFolder(compared, options.data, failure))) {
        std::fprintf(stderr, "parallax_quality: %s\n", failure.c_str());
        return 1;
    }

    SceneWindow<ParallaxDemo> gl;
    if (!gl.Open(kWidth, kHeight)) {
        std::fprintf(stderr, "parallax_quality: cannot open a %d x %d GL window\n", kWidth, kHeight);
        return 1;
    }

    std::vector<RgbImage> oursFrames, exact, exactShadowFree, exactDoubled, supersampled;
    if (!RenderFrames(gl, ours, placements, 1, oursFrames, failure) ||
        !RenderFrames(gl, reference.Path(), placements, 1, exact, failure) ||
        (ShadowFreeToo(options) && !RenderFrames(gl, shadowFree.Path(), placements, 1, exactShadowFree, failure)) ||
        (doubledCheck && !RenderFrames(gl, doubled.Path(), placements, 1, exactDoubled, failure)) ||
        (options.supersample > 1 &&
         !RenderFrames(gl, reference.Path(), placements, options.supersample, supersampled, failure))) {
        std::fprintf(stderr, "parallax_quality: %s\n", failure.c_str());
        return 1;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].quality = CompareFrames(oursFrames[i], exact[i]);
        if (ShadowFreeToo(options)) {
            rows[i].shadowFree = CompareFrames(oursFrames[i], exactShadowFree[i]);
        }
        rows[i].clipped = ClippedShare(oursFrames[i]);
        if (doubledCheck) {
            rows[i].convergence = CompareFrames(exact[i], exactDoubled[i]);
        }
        if (options.supersample > 1) {
            rows[i].supersampled = CompareFrames(oursFrames[i], supersampled[i]);
            rows[i].referenceSupersampled = CompareFrames(exact[i], supersampled[i]);
        }
    }
    std::vector<RgbImage> differences;
    for (std::size_t i = 0; !options.save.empty() && i < rows.size(); ++i) {
        differences.push_back(DifferenceOf(oursFrames[i], exact[i]));
    }
    if (!SaveFrames(options.save, "ours", rows, oursFrames) || !SaveFrames(options.save, "reference", rows, exact) ||
        !SaveFrames(options.save, "difference", rows, differences) ||
        !SaveFrames(options.save, "supersampled", rows, supersampled)) {
        return 1;
    }

    if (!timed) {
        PrintSweep(options, rows);
        return 0;
    }
    const double empty = EmptyFrameMilliseconds(gl.window, options.frames);
    if (!(options.compare.empty() && !options.floor ? TimeOurs(gl, options, ours, rows)
                                  : TimePair(gl.window, options, ours, compared.Path(), rows))) {
        return 1;
    }
    PrintTable(options, rows, empty);
    return 0;
}
