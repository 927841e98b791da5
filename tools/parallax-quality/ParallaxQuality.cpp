// Quality benchmark of Brightfold's shading: renders the real scene from the
// real data files at a table of cameras and lights, with its own shaders and
// with a converged reference made from the same fragment shader (the same
// lighting; only the view march and the shadow march run densely), and
// prints for each position the PSNR, the mean absolute error and the share
// of the wall's pixels off by more than 32/255 against the reference, the
// share of clipped pixels and the frame time. The reference is rendered a
// second time at twice the density, to show it has converged.
//
//   parallax_quality [--data DIR] [--technique LIST] [--camera DX DY] [--light DX DY]
//                    [--compare DIR] [--density N] [--frames N]
//                    [--repetitions N] [--save DIR]
//
// --data     folder of the four data files (default: the programs' folder)
// --technique  one of Brightfold's techniques, 1 to 7, measured as ours
//            (its section of the fragment shader, as its key compiles it);
//            several ("1-7", "1,3,7", "all" for 1 to 7 and R, the
//            reference) give the technique table instead: each one at three
//            cameras and two lights (or at --camera and --light), timed in
//            alternating rounds
// --camera, --light   measure one position only: drags in pixels from the
//            start, as the mouse would give them (either defaults to 0 0)
// --compare  a folder holding another pair of shader sources, timed in the
//            same run, alternating with ours (for example the previous ones)
// --density  reference samples per texel along the rays (default 8)
// --frames   timed frames per position and repetition (default 30)
// --repetitions  timing rounds; the table gives the median (default 3)
// --save     writes ours-*.ppm and reference-*.ppm for every position
//
// Run it on a private Xvfb with LP_NUM_THREADS=2: tools/parallax-quality/measure.
#include "tools/parallax-quality/DataFolder.h"
#include "tools/parallax-quality/FrameMetrics.h"
#include "tools/parallax-quality/QualityScene.h"
#include "tools/parallax-quality/TechniqueTable.h"

#include "demos/Programs.h"
#include "tests/support/Files.h"

#include <algorithm>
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

struct Options {
    std::string data;
    std::string compare;
    std::string save;
    bool single = false;
    Placement placement;
    std::vector<int> techniques;  // --technique, empty for the data's own shaders
    int density = 8;
    int frames = 30;
    int repetitions = 3;
};

struct Row {
    Position position;
    FrameComparison quality;      // ours against the reference
    FrameComparison convergence;  // the reference against the one of twice the density
    double clipped = 0.0;
    std::vector<double> ours, other;  // frame milliseconds, one per repetition
};

std::vector<Position> Table()
{
    struct Camera {
        int dx, dy;
        double minPsnr, maxWrong;
    };
    const Camera cameras[] = {{0, 0, 30, 0.03},   {0, 90, 30, 0.03},  {0, 135, 30, 0.03},
                              {0, 180, 30, 0.03}, {0, 225, 30, 0.03}, {0, 249, 27, 1},
                              {-60, 220, 27, 1},  {210, 150, 27, 1}};
    const int lights[][2] = {{0, 0}, {-500, 0}};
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
        if ((arg == "--camera" || arg == "--light") && left >= 2) {
            int& dx = arg == "--camera" ? options.placement.cameraDx : options.placement.lightDx;
            int& dy = arg == "--camera" ? options.placement.cameraDy : options.placement.lightDy;
            if (!ParseInt(argv[i + 1], dx) || !ParseInt(argv[i + 2], dy)) {
                return false;
            }
            options.single = true;
            i += 2;
        } else if ((arg == "--density" || arg == "--frames" || arg == "--repetitions") && left >= 1) {
            int& value = arg == "--density" ? options.density : arg == "--frames" ? options.frames : options.repetitions;
            if (!ParseInt(argv[++i], value) || value < 1) {
                return false;
            }
        } else if (arg == "--technique" && left >= 1) {
            if (!ParseTechniques(argv[++i], options.techniques)) {
                return false;
            }
        } else if ((arg == "--data" || arg == "--compare" || arg == "--save") && left >= 1) {
            (arg == "--data" ? options.data : arg == "--compare" ? options.compare : options.save) = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

std::string DragText(int dx, int dy)
{
    return std::to_string(dx) + ", " + std::to_string(dy);
}

std::string Name(const Placement& p)
{
    return "camera" + std::to_string(p.cameraDx) + "_" + std::to_string(p.cameraDy) + "-light" +
           std::to_string(p.lightDx) + "_" + std::to_string(p.lightDy);
}

// One frame of the scene in `folder` at every position.
bool RenderAll(SceneWindow<ParallaxDemo>& gl, const std::string& folder, std::vector<Row>& rows,
               std::vector<RgbImage>& frames)
{
    QualityScene scene(gl);
    std::string failure;
    if (!scene.Start(folder, failure)) {
        std::fprintf(stderr, "parallax_quality: the scene in %s did not start: %s\n", folder.c_str(), failure.c_str());
        return false;
    }
    frames.clear();
    for (const Row& row : rows) {
        scene.Place(row.position.placement);
        frames.push_back(scene.Frame());
    }
    return true;
}

// Frame times of the scene in `folder` at every position, one round.
bool TimeAll(SceneWindow<ParallaxDemo>& gl, const std::string& folder, int frames, std::vector<Row>& rows, bool other)
{
    QualityScene scene(gl);
    std::string failure;
    if (!scene.Start(folder, failure)) {
        std::fprintf(stderr, "parallax_quality: the scene in %s did not start: %s\n", folder.c_str(), failure.c_str());
        return false;
    }
    for (Row& row : rows) {
        scene.Place(row.position.placement);
        (other ? row.other : row.ours).push_back(scene.FrameMilliseconds(frames));
    }
    return true;
}

void PrintTable(const Options& options, const std::vector<Row>& rows, double emptyMs)
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("%d x %d, LP_NUM_THREADS=%s; reference %d samples per texel, checked against %d; "
                "frame times: median of %d rounds of %d frames, empty frame %.2f ms\n\n",
                kWidth, kHeight, threads != nullptr ? threads : "unset", options.density, options.density * 2,
                options.repetitions, options.frames, emptyMs);
    if (!options.techniques.empty()) {
        const auto technique = static_cast<Technique>(options.techniques[0]);
        std::printf("ours: technique %d, %s\n\n", options.techniques[0], TechniqueName(technique));
    }
    const bool other = !options.compare.empty();
    std::printf("| camera | light | PSNR dB | MAE | > 32/255 | clipped | aim | met | frame ms |%s reference x2: PSNR dB, > 32/255 |\n",
                other ? " compared ms |" : "");
    std::printf("|---|---|---|---|---|---|---|---|---|%s---|\n", other ? "---|" : "");
    for (const Row& row : rows) {
        const Placement& p = row.position.placement;
        const bool lightAtStart = p.lightDx == 0 && p.lightDy == 0;
        std::string aim;
        bool met = true;
        if (row.position.minPsnr > 0.0) {
            char text[64];
            std::snprintf(text, sizeof text, ">= %.0f dB", row.position.minPsnr);
            aim = text;
            met = row.quality.psnr >= row.position.minPsnr;
            if (row.position.maxWrong < 1.0) {
                std::snprintf(text, sizeof text, ", <= %.0f %%", row.position.maxWrong * 100.0);
                aim += text;
                met = met && row.quality.wrongShare <= row.position.maxWrong;
            }
        }
        std::printf("| %s | %s | %.1f | %.2f | %.2f %% | %.2f %% | %s | %s | %.2f |", DragText(p.cameraDx, p.cameraDy).c_str(),
                    lightAtStart ? "start" : DragText(p.lightDx, p.lightDy).c_str(), row.quality.psnr, row.quality.mae,
                    row.quality.wrongShare * 100.0, row.clipped * 100.0, aim.c_str(),
                    aim.empty() ? "" : (met ? "yes" : "NO"), Median(row.ours));
        if (other) {
            std::printf(" %.2f |", Median(row.other));
        }
        std::printf(" %.1f, %.2f %% |\n", row.convergence.psnr, row.convergence.wrongShare * 100.0);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: parallax_quality [--data DIR] [--technique LIST] [--camera DX DY] [--light DX DY]\n"
                     "                        [--compare DIR] [--density N] [--frames N] [--repetitions N] [--save DIR]\n");
        return 2;
    }
    if (options.techniques.size() > 1 || (options.techniques.size() == 1 && options.techniques[0] == kReferenceRow)) {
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
    if (options.single) {
        rows.push_back(Row{Position{options.placement, 0.0, 1.0}, {}, {}, 0.0, {}, {}});
    } else {
        for (const Position& position : Table()) {
            rows.push_back(Row{position, {}, {}, 0.0, {}, {}});
        }
    }

    const TempFolder reference("parallax-quality-reference");
    const TempFolder doubled("parallax-quality-reference-x2");
    const TempFolder compared("parallax-quality-compared");
    // Ours: the data's own shaders, or the one technique asked for.
    const TempFolder technique("parallax-quality-technique");
    const std::string ours = options.techniques.empty() ? options.data : technique.Path();
    std::string failure;
    if ((!options.techniques.empty() &&
         !MakeDataFolder(technique, options.data, options.data, 0, failure, options.techniques[0])) ||
        !MakeDataFolder(reference, options.data, options.data, options.density, failure) ||
        !MakeDataFolder(doubled, options.data, options.data, options.density * 2, failure) ||
        (!options.compare.empty() && !MakeDataFolder(compared, options.data, options.compare, 0, failure))) {
        std::fprintf(stderr, "parallax_quality: %s\n", failure.c_str());
        return 1;
    }

    SceneWindow<ParallaxDemo> gl;
    if (!gl.Open(kWidth, kHeight)) {
        std::fprintf(stderr, "parallax_quality: cannot open a %d x %d GL window\n", kWidth, kHeight);
        return 1;
    }

    std::vector<RgbImage> oursFrames, exact, exactDoubled;
    if (!RenderAll(gl, ours, rows, oursFrames) || !RenderAll(gl, reference.Path(), rows, exact) ||
        !RenderAll(gl, doubled.Path(), rows, exactDoubled)) {
        return 1;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].quality = CompareFrames(oursFrames[i], exact[i]);
        rows[i].convergence = CompareFrames(exact[i], exactDoubled[i]);
        rows[i].clipped = ClippedShare(oursFrames[i]);
        if (!options.save.empty()) {
            const std::string name = Name(rows[i].position.placement);
            if (!oursFrames[i].Flipped().SavePpm(options.save + "/ours-" + name + ".ppm") ||
                !exact[i].Flipped().SavePpm(options.save + "/reference-" + name + ".ppm")) {
                std::fprintf(stderr, "parallax_quality: cannot write the pictures into %s\n", options.save.c_str());
                return 1;
            }
        }
    }

    std::vector<double> empty;
    for (int round = 0; round < options.repetitions; ++round) {
        empty.push_back(EmptyFrameMilliseconds(gl.window, options.frames));
        if (!TimeAll(gl, ours, options.frames, rows, false) ||
            (!options.compare.empty() && !TimeAll(gl, compared.Path(), options.frames, rows, true))) {
            return 1;
        }
    }
    PrintTable(options, rows, Median(empty));
    return 0;
}
