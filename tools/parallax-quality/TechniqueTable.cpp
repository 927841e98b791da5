/*
 * Measures a list of techniques against a dense reference and prints the results as Markdown
 * tables. ParseTechniques turns the user's text into the rows and TechniquePositions supplies the
 * columns. RunTechniqueTable then makes one data folder per row, renders and compares the images,
 * takes the frame times in separate rounds, and prints only after all the measuring has succeeded.
 * The row index is shared by the folders, the comparisons and the times, so these lists must stay
 * in the order of run.techniques.
 */
#include "tools/parallax-quality/TechniqueTable.h"

#include "tools/parallax-quality/DataFolder.h"
#include "tools/parallax-quality/FrameMetrics.h"
#include "tools/parallax-quality/QualityRun.h"

#include "demos/parallax/Techniques.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A technique's key, or R: its character.
bool ParseKey(const std::string& text, char& key)
{
    // R is accepted without a lookup, as the reference is no entry to be found by key. Empty text
    // and text longer than one character fail on the size, before text[0] is used.
    if (text.size() != 1 || (text != "R" && TechniqueForKey(text[0]) == nullptr)) {
        return false;
    }
    key = text[0];
    return true;
}

std::string PositionText(const Placement& p)
{
    const std::string light = p.lightDx == 0 && p.lightDy == 0
                                  ? "start"
                                  : std::to_string(p.lightDx) + ", " + std::to_string(p.lightDy);
    return std::to_string(p.cameraDx) + ", " + std::to_string(p.cameraDy) + " / " + light;
}

std::string RowName(const TechniqueInfo* technique)
{
    // Tested before any member is read, because kReferenceRow is a marker for the row and not a
    // technique with a key and a name.
    if (technique == kReferenceRow) {
        return "R: Reference";
    }
    return std::string(1, technique->key) + ": " + technique->name;
}

void PrintHeader(const std::vector<Placement>& positions)
{
    std::printf("| technique |");
    for (const Placement& placement : positions) {
        std::printf(" %s |", PositionText(placement).c_str());
    }
    std::printf("\n|---|");
    for (std::size_t i = 0; i < positions.size(); ++i) {
        std::printf("---|");
    }
    std::printf("\n");
}

// One round of frame times at every position, added to `times`.
bool TimeAt(SceneWindow<ParallaxDemo>& gl, const std::string& folder, const std::vector<Placement>& positions,
            int frames, std::vector<std::vector<double>>& times)
{
    // The scene is started once per call and stopped by the destructor on either return, so the
    // next row's scene finds the window free.
    QualityScene scene(gl);
    std::string failure;
    if (!scene.Start(folder, failure)) {
        std::fprintf(stderr, "parallax_quality: the scene in %s did not start: %s\n", folder.c_str(), failure.c_str());
        return false;
    }
    times.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        scene.Place(positions[i]);
        // Adds one median per position and round: after 5 rounds times[i] holds 5 values, whatever
        // the number of frames.
        times[i].push_back(scene.FrameMilliseconds(frames));
    }
    return true;
}

}  // namespace

// Reads "all" or a comma-separated list of keys and ranges, keeping the order given and any
// duplicates. With keys 1 to 3 in the table, "R,1-3" gives the reference and then those three. On
// false the list may hold the items read before the bad one, so callers should not use it.
bool ParseTechniques(const std::string& text, std::vector<const TechniqueInfo*>& techniques)
{
    techniques.clear();
    if (text == "all") {
        for (const TechniqueInfo& technique : kTechniqueTable) {
            techniques.push_back(&technique);
        }
        techniques.push_back(kReferenceRow);
        return true;
    }
    std::size_t at = 0;
    // The comparison includes the end so that an empty last item is still read and refused: for
    // "1," the second pass has at = 2 = size and an empty item. Empty text fails the same way.
    while (at <= text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string item = text.substr(at, end - at);
        const std::size_t dash = item.find('-');
        char first = 0;
        char last = 0;
        if (dash == std::string::npos) {
            if (!ParseKey(item, first)) {
                return false;
            }
            if (first == 'R') {
                techniques.push_back(kReferenceRow);
            } else {
                techniques.push_back(TechniqueForKey(first));
            }
        } else {
            // The item is split at its first dash, so "1-2-3" leaves "2-3" as the upper end and is
            // refused. R cannot bound a range, and a descending range such as "3-1" is an error,
            // not an empty list.
            if (!ParseKey(item.substr(0, dash), first) || !ParseKey(item.substr(dash + 1), last) || first == 'R' ||
                last == 'R' || last < first) {
                return false;
            }
            for (char key = first; key <= last; ++key) {
                // Only the ends must be known keys; characters between them that have no technique
                // are passed over.
                if (TechniqueForKey(key) != nullptr) {
                    techniques.push_back(TechniqueForKey(key));
                }
            }
        }
        at = end + 1;
    }
    return !techniques.empty();
}

// Gives seven positions: three camera heights under the starting light, the same three with the
// light dragged by -500, and one diagonal camera drag. Their order is the order of the columns.
std::vector<Placement> TechniquePositions()
{
    std::vector<Placement> positions;
    for (const int lightDx : {0, -500}) {
        for (const int cameraDy : {0, 135, 225}) {
            positions.push_back(Placement{0, cameraDy, lightDx, 0});
        }
    }
    positions.push_back(Placement{150, 150, 0, 0});
    return positions;
}

// Returns 0 once the tables are printed and 1 on the first failure, with the reason on stderr.
// Images are compared before any timing, so a technique that cannot start is found before the long
// part.
int RunTechniqueTable(SceneWindow<ParallaxDemo>& gl, const TechniqueRun& run)
{
    // A folder of each technique's source, as its key compiles it, and the
    // reference's.
    std::vector<std::unique_ptr<TempFolder>> folders;
    const TempFolder reference("parallax-quality-reference");
    const TempFolder shadowFree("parallax-quality-reference-shadow-free");
    std::string failure;
    if (!MakeDataFolder(reference, run.data, run.data, run.density, failure) ||
        !MakeShadowFreeReferenceFolder(shadowFree, run.data, run.density, failure)) {
        std::fprintf(stderr, "parallax_quality: %s\n", failure.c_str());
        return 1;
    }
    for (const TechniqueInfo* technique : run.techniques) {
        // The folders are held until the function returns, because each one is started from again
        // in every timing round.
        folders.push_back(std::make_unique<TempFolder>("parallax-quality-technique"));
        const bool made = technique == kReferenceRow
                              ? MakeDataFolder(*folders.back(), run.data, run.data, run.density, failure)
                              : MakeDataFolder(*folders.back(), run.data, run.data, 0, failure, technique->technique);
        if (!made) {
            std::fprintf(stderr, "parallax_quality: %s\n", failure.c_str());
            return 1;
        }
    }

    std::vector<RgbImage> exact, exactShadowFree;
    // One sample a pixel, as for the techniques below, so that the comparison shows differences in
    // the shading and not in the antialiasing.
    if (!RenderFrames(gl, reference.Path(), run.positions, 1, exact, failure) ||
        !RenderFrames(gl, shadowFree.Path(), run.positions, 1, exactShadowFree, failure)) {
        std::fprintf(stderr, "parallax_quality: %s\n", failure.c_str());
        return 1;
    }
    const std::size_t rows = run.techniques.size();
    std::vector<std::vector<FrameComparison>> quality(rows);
    std::vector<std::vector<FrameComparison>> fair(rows);  // against the reference without self-shadow
    for (std::size_t row = 0; row < rows; ++row) {
        std::vector<RgbImage> frames;
        if (!RenderFrames(gl, folders[row]->Path(), run.positions, 1, frames, failure)) {
            std::fprintf(stderr, "parallax_quality: %s\n", failure.c_str());
            return 1;
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // Frames and references were rendered from the same list of positions, so index i
            // means the same camera and light in both.
            quality[row].push_back(CompareFrames(frames[i], exact[i]));
            fair[row].push_back(CompareFrames(frames[i], exactShadowFree[i]));
        }
    }

    // Every technique once a round, so that a slow spell of the machine
    // falls on all of them alike.
    std::vector<std::vector<std::vector<double>>> times(rows);
    std::vector<double> empty;
    for (int round = 0; round < run.repetitions; ++round) {
        // The empty frame is timed within each round too, so its figure comes from the same
        // stretch of time as the techniques' figures.
        empty.push_back(EmptyFrameMilliseconds(gl.window, run.frames));
        for (std::size_t row = 0; row < rows; ++row) {
            if (!TimeAt(gl, folders[row]->Path(), run.positions, run.frames, times[row])) {
                return 1;
            }
        }
    }

    // The thread count of Mesa's llvmpipe software rasteriser affects the frame times, so it is
    // printed with them; getenv returns null when it is not set, which must not reach %s.
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("%d x %d, LP_NUM_THREADS=%s; reference %d samples per texel; PSNR dB against it, frame ms%s: "
                "median of %d rounds of %d frames, the techniques alternating; empty frame %.2f ms\n\n",
                gl.window.Width(), gl.window.Height(), threads != nullptr ? threads : "unset", run.density,
                UsedFrameClock() == FrameClock::ProcessCpu ? " (the process's CPU time)" : "", run.repetitions,
                run.frames, Median(empty));
    PrintHeader(run.positions);
    for (std::size_t row = 0; row < rows; ++row) {
        std::printf("| %s |", RowName(run.techniques[row]).c_str());
        for (std::size_t i = 0; i < run.positions.size(); ++i) {
            // A median of the rounds' medians: rounds of 4.0, 4.2 and 9.0 ms print 4.20, so one
            // disturbed round does not move the figure.
            const double ms = Median(times[row][i]);
            // The reference would only be compared with its own image, so its cell carries the
            // time alone.
            if (run.techniques[row] == kReferenceRow) {
                std::printf(" -, %.2f ms |", ms);
            } else {
                std::printf(" %.1f dB, %.2f ms |", quality[row][i].psnr, ms);
            }
        }
        std::printf("\n");
    }

    // The reference has the self-shadow, which techniques without it cannot
    // draw: against the same reference with the shadow term off, what they
    // do draw.
    std::printf("\nPSNR dB against the reference without self-shadow (the techniques without it):\n\n");
    PrintHeader(run.positions);
    for (std::size_t row = 0; row < rows; ++row) {
        // The marker is tested first, so the shadow flag is read only from real techniques. Those
        // that draw a self-shadow are left out, as this reference lacks it and would count their
        // shadows as errors.
        if (run.techniques[row] == kReferenceRow || run.techniques[row]->shadow) {
            continue;
        }
        std::printf("| %s |", RowName(run.techniques[row]).c_str());
        for (std::size_t i = 0; i < run.positions.size(); ++i) {
            std::printf(" %.1f |", fair[row][i].psnr);
        }
        std::printf("\n");
    }

    // The outline of the techniques that do not march is the square's: its
    // pixels that the reference leaves out dominate their figures. Over the pixels both show, the
    // shading alone.
    std::printf("\nPSNR dB over the pixels both frames show:\n\n");
    PrintHeader(run.positions);
    for (std::size_t row = 0; row < rows; ++row) {
        if (run.techniques[row] == kReferenceRow) {
            continue;
        }
        std::printf("| %s |", RowName(run.techniques[row]).c_str());
        for (std::size_t i = 0; i < run.positions.size(); ++i) {
            // Uses the comparison with the full reference, self-shadow included, so a technique
            // without shadows is still marked down here for the shadows it lacks.
            std::printf(" %.1f |", quality[row][i].sharedPsnr);
        }
        std::printf("\n");
    }
    return 0;
}
