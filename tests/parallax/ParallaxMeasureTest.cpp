// Q's two figures at the program's window size: the same as the quality
// benchmark's, the parallax_quality program itself run on the numbers the
// overlay shows for the view, and a fair ranking of the techniques without
// self-shadow against the reference without it.
#include "tests/parallax/ParallaxSceneFixture.h"
#include "tests/support/OverlayReader.h"

#include "demos/Programs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const ProgramInfo& kBrightfold = *FindProgram("Brightfold");

// The oblique view from below on the right, with the start light low on the
// right: against the reference with its shadows, normal mapping ranks above
// parallax occlusion and the relief outline, which find the bricks' faces
// where it does not.
constexpr int kObliqueDx = 150;
constexpr int kObliqueDy = 150;

class BrightfoldMeasureAtProgramSize : public ::testing::Test, public SceneWindow<ParallaxDemo> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Open(kBrightfold.width, kBrightfold.height));
        WriteWallFiles(folder);
        ASSERT_TRUE(Start(folder.Path()));
    }

    // The view as the tool places it: one drag of each from the start.
    void Place(int cameraDx, int cameraDy, int lightDx, int lightDy)
    {
        scene->RotateCamera(cameraDx, cameraDy);
        scene->MoveLight(lightDx, lightDy);
    }

    // Q on the technique, and the overlay's lines of the frame it measured in.
    std::vector<std::string> Measure(const TechniqueInfo& technique)
    {
        scene->KeyDown(technique.key);
        scene->KeyDown('Q');
        return ReadOverlay(Frame().Flipped());
    }

    TempFolder folder{"velkor-measure-size"};
};

// The cells of the tool's one table row, between its bars, trimmed.
std::vector<std::string> RowCells(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    std::vector<std::string> cells;
    bool header = false;
    while (std::getline(lines, line)) {
        if (line.rfind("| camera |", 0) == 0) {
            header = true;
            continue;
        }
        if (!header || line.rfind("|---", 0) == 0 || line.rfind("| ", 0) != 0) {
            continue;
        }
        std::istringstream row(line.substr(1));
        std::string cell;
        while (std::getline(row, cell, '|')) {
            const std::size_t first = cell.find_first_not_of(' ');
            const std::size_t last = cell.find_last_not_of(' ');
            cells.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
        }
        break;
    }
    return cells;
}

// The tool's whole output and its exit code.
std::string RunTool(const std::string& arguments, int& status)
{
    const std::string command = std::string("'") + VELKOR_PARALLAX_QUALITY + "' " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, read);
    }
    status = pclose(pipe);
    return output;
}

struct ToolCase {
    const char* name;
    Technique technique;
    int cameraDx, cameraDy, lightDx, lightDy;
};

void PrintTo(const ToolCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrightfoldQAgainstTheTool : public BrightfoldMeasureAtProgramSize,
                                  public ::testing::WithParamInterface<ToolCase> {};

// The overlay gives the view in the tool's own arguments; the tool run with
// them on the same data prints Q's figures to the tenth: against the
// reference, and for a technique without self-shadow against the reference
// without it, each labelled as such.
TEST_P(BrightfoldQAgainstTheTool, GivesTheToolsFiguresForTheViewTheOverlayNames)
{
    const ToolCase c = GetParam();
    const TechniqueInfo& technique = TechniqueOf(c.technique);
    Place(c.cameraDx, c.cameraDy, c.lightDx, c.lightDy);
    const std::vector<std::string> lines = Measure(technique);
    ASSERT_GT(lines.size(), static_cast<std::size_t>(ParallaxDemo::kViewLine));
    const std::string view = lines[ParallaxDemo::kViewLine];
    char expectedView[80];
    std::snprintf(expectedView, sizeof expectedView, "--camera %d %d --light %d %d", c.cameraDx, c.cameraDy, c.lightDx,
                  c.lightDy);
    EXPECT_EQ(view, expectedView);

    int status = 0;
    const std::string output = RunTool("--data '" + folder.Path() + "' --technique " + std::string(1, technique.key) +
                                           " " + view + " --frames 1 --repetitions 1",
                                       status);
    ASSERT_EQ(status, 0) << output;
    const std::vector<std::string> cells = RowCells(output);
    ASSERT_GE(cells.size(), 4u) << output;
    EXPECT_EQ(lines[ParallaxDemo::kMeasureLine], cells[2] + " dB against the reference") << output;
    if (technique.shadow) {
        EXPECT_EQ(output.find("shadow-free"), std::string::npos) << output;
        EXPECT_EQ(lines[ParallaxDemo::kShadowFreeLine], "");
        EXPECT_EQ(scene->lastShadowFreeMeasure.wallPixels, 0);
    } else {
        EXPECT_NE(output.find("| PSNR dB | shadow-free PSNR dB |"), std::string::npos) << output;
        EXPECT_EQ(lines[ParallaxDemo::kShadowFreeLine], cells[3] + " dB against the shadow-free reference") << output;
        EXPECT_NE(scene->lastShadowFreeMeasure.psnr, scene->lastMeasure.psnr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, BrightfoldQAgainstTheTool,
    ::testing::Values(ToolCase{"NormalMappingObliqueStartLight", Technique::NormalMapping, kObliqueDx, kObliqueDy, 0, 0},
                      ToolCase{"OcclusionGrazingDiagonalLight", Technique::ParallaxOcclusion, -60, 220, -250, 100},
                      ToolCase{"ReliefOutlineTippedLightLowLeft", Technique::ReliefOutline, 0, 135, -1000, 0},
                      ToolCase{"ReliefAndShadowOneFigure", Technique::ReliefAndShadow, 210, 150, -37, 12}),
    CaseName());

// Against the reference with its shadows, techniques 1 to 6 are measured
// mostly by the shadows none of them draws; against the reference without
// them, parallax occlusion and the relief outline, which find the faces,
// rank above normal mapping, which does not, at the oblique view with the
// light low where the shadows are longest. Every one of the six has the
// second figure; 7, which draws the shadows, has only the first.
TEST_F(BrightfoldMeasureAtProgramSize, TheShadowFreeFigureRanksTheTechniquesWithoutShadowFairly)
{
    Place(kObliqueDx, kObliqueDy, 0, 0);
    double fair[kTechniques] = {};
    for (const TechniqueInfo& info : kTechniqueTable) {
        const std::vector<std::string> lines = Measure(info);
        ASSERT_GT(scene->lastMeasure.wallPixels, 100000) << info.key;
        if (info.shadow) {
            EXPECT_EQ(scene->lastShadowFreeMeasure.wallPixels, 0) << info.key;
            continue;
        }
        ASSERT_EQ(scene->lastShadowFreeMeasure.wallPixels, scene->lastMeasure.wallPixels) << info.key;
        ASSERT_GT(lines.size(), static_cast<std::size_t>(ParallaxDemo::kShadowFreeLine));
        EXPECT_NE(lines[ParallaxDemo::kShadowFreeLine].find("dB against the shadow-free reference"), std::string::npos)
            << info.key;
        fair[TechniqueIndex(info.technique)] = scene->lastShadowFreeMeasure.psnr;
    }
    const double normal = fair[TechniqueIndex(Technique::NormalMapping)];
    EXPECT_GT(fair[TechniqueIndex(Technique::ParallaxOcclusion)], normal + 3.0);
    EXPECT_GT(fair[TechniqueIndex(Technique::ReliefOutline)], normal + 3.0);
    // And the march with its outline is the closest of them all.
    for (const TechniqueInfo& info : kTechniqueTable) {
        if (!info.shadow && info.technique != Technique::ReliefOutline) {
            EXPECT_GT(fair[TechniqueIndex(Technique::ReliefOutline)], fair[TechniqueIndex(info.technique)]) << info.key;
        }
    }
}

}  // namespace
