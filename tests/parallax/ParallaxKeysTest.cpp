// Brightfold's keys on a real context with the generated wall: the start
// frame call for call, the technique table's pictures, the converged
// reference, Q's figure against the quality benchmark's on the same frames,
// the overlay, and techniques whose section of the source gives a log.
#include "tests/parallax/BrightfoldKeysFixture.h"
#include "demos/parallax/BrightfoldInput.h"
#include "tests/support/HelpPageCheck.h"
#include "tests/support/OtherKeys.h"
#include "tests/support/OverlayReader.h"
#include "assets/ShaderText.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Until a key is pressed the frame is the one the scene always drew, call
// for call, at the start and after drags, and no technique but the start's
// is compiled; pressing the start technique's own key (7) and then H
// leaves the frame so.
TEST_F(BrightfoldKeys, WithoutKeysTheFrameIsTheStartFrameCallForCall)
{
    // libepoxy resolves an entry point on its first call in a process, with
    // calls of its own: the scene's calls are those of every later frame.
    Frame();
    std::vector<std::string> calls = RecordFrame();
    EXPECT_EQ(glrecord::FirstDifference(calls, ExpectedFrame(*scene)), "");

    Place(kCameraDx, kCameraDy, -37, 12);
    calls = RecordFrame(0.5);
    EXPECT_EQ(glrecord::FirstDifference(calls, ExpectedFrame(*scene)), "");
    for (const TechniqueInfo& info : kTechniqueTable) {
        EXPECT_EQ(scene->techniques.Made(info.technique), info.technique == kStartTechnique) << info.key;
    }
    EXPECT_FALSE(scene->techniques.ReferenceMade());

    scene->KeyDown(TechniqueOf(kStartTechnique).key);
    calls = RecordFrame(0.01);
    EXPECT_NE(glrecord::FirstDifference(calls, ExpectedFrame(*scene)), "") << "the overlay draws";
    scene->KeyDown('H');
    calls = RecordFrame(0.01);
    EXPECT_EQ(glrecord::FirstDifference(calls, ExpectedFrame(*scene)), "");
    EXPECT_FALSE(scene->techniques.Made(Technique::TextureOnly));
}

// Each key draws a picture of its own, and each the way its technique
// should: those that do not march keep the square's straight edges, where
// the march discards what lies outside the bricks; a technique with the
// self-shadow is the one of the same lookup without it, the same outline,
// only darker; the start technique is the start frame to the pixel. A
// technique is compiled when its key is first pressed.
TEST_F(BrightfoldKeys, TechniquesDrawPairwiseDifferentPictures)
{
    Place(kCameraDx, kCameraDy);
    const RgbImage start = Frame();
    std::vector<RgbImage> frames;
    for (const TechniqueInfo& info : kTechniqueTable) {
        EXPECT_EQ(scene->techniques.Made(info.technique), info.technique == kStartTechnique) << info.key;
        PressHidden(info.key);
        ASSERT_EQ(scene->technique, info.technique) << scene->overlay.Line(ParallaxDemo::kKeysLine);
        EXPECT_TRUE(scene->techniques.Made(info.technique));
        frames.push_back(Frame());
    }
    for (int a = 0; a < kTechniques; ++a) {
        for (int b = a + 1; b < kTechniques; ++b) {
            EXPECT_GT(CountDifferent(frames[a], frames[b], 8), 500)
                << "techniques " << kTechniqueTable[a].key << " and " << kTechniqueTable[b].key;
        }
    }
    EXPECT_EQ(CountDifferent(frames[TechniqueIndex(kStartTechnique)], start, 0), 0) << "the start technique";

    // The square's outline: the texture alone shows the whole square.
    const long square = Wall(frames[TechniqueIndex(Technique::TextureOnly)]);
    ASSERT_GT(square, 20000);
    int shadowed = 0;
    for (int a = 0; a < kTechniques; ++a) {
        const TechniqueInfo& info = kTechniqueTable[a];
        if (!info.Marches()) {
            EXPECT_EQ(OutlineDifference(frames[a], frames[TechniqueIndex(Technique::TextureOnly)]), 0)
                << "technique " << info.key << " keeps the square";
        } else {
            EXPECT_LT(Wall(frames[a]), square - 500) << "technique " << info.key << " follows the bricks";
        }
        for (int b = 0; b < kTechniques; ++b) {
            const TechniqueInfo& with = kTechniqueTable[b];
            if (with.lookup != info.lookup || info.shadow || !with.shadow) {
                continue;
            }
            // `with` is `info` with the self-shadow.
            ++shadowed;
            EXPECT_EQ(OutlineDifference(frames[a], frames[b]), 0) << info.key << " and " << with.key << " have one outline";
            int brighter = 0;
            int darker = 0;
            for (int y = 0; y < Height; ++y) {
                for (int x = 0; x < Width; ++x) {
                    const int without = Brightness(frames[a].Pixel(x, y));
                    const int shadow = Brightness(frames[b].Pixel(x, y));
                    brighter += shadow > without ? 1 : 0;
                    darker += shadow < without - 24 ? 1 : 0;
                }
            }
            EXPECT_EQ(brighter, 0) << "a shadow only darkens: " << with.key;
            EXPECT_GT(darker, 500) << with.key << "'s shadows";
        }
    }
    EXPECT_GT(shadowed, 0) << "a technique with the self-shadow and its lookup without it";

    // Back to the start technique draws the start again, with the start's
    // own program.
    PressHidden(TechniqueOf(kStartTechnique).key);
    EXPECT_EQ(scene->shownProgram, scene->program);
    EXPECT_EQ(CountDifferent(Frame(), start, 0), 0);
}

// R shows the converged reference, the quality benchmark's dense march
// (the same pixels as its data folder gives), and takes the overlay's first
// line; R again goes back to the technique, and a technique key also ends
// the reference.
TEST_F(BrightfoldKeys, RShowsTheConvergedReference)
{
    const TempFolder referenceFolder("velkor-keys-reference");
    MakeFolder(referenceFolder, kReferenceDensity);
    const RgbImage reference = FrameIn(referenceFolder, kCameraDx, kCameraDy);

    Place(kCameraDx, kCameraDy);
    PressHidden('3');
    const RgbImage three = Frame();
    scene->KeyDown('R');
    ASSERT_TRUE(scene->showingReference) << scene->overlay.Line(ParallaxDemo::kKeysLine);
    EXPECT_EQ(CountDifferent(Frame(), reference, 0), 0);
    EXPECT_GT(CountDifferent(reference, three, 8), 500);
    scene->KeyDown('H');
    EXPECT_EQ(OverlayLine(Frame().Flipped(), 0), "Reference");
    scene->KeyDown('H');

    scene->KeyDown('R');
    EXPECT_FALSE(scene->showingReference);
    EXPECT_EQ(scene->technique, Technique::OffsetParallax);
    EXPECT_EQ(CountDifferent(Frame(), three, 0), 0);

    scene->KeyDown('R');
    scene->KeyDown(TechniqueOf(kStartTechnique).key);
    EXPECT_FALSE(scene->showingReference);
    EXPECT_EQ(scene->shownProgram, scene->program);
}

// The start compiles the fragment source as it is; the defines the source
// then makes for itself are the start technique's lines in the table, so
// the table and the source agree on what the start is: written out in
// full, they draw the start frame to the pixel, in shadow and out of it.
TEST_F(BrightfoldKeys, TheStartTechniquesLinesDrawTheStart)
{
    ASSERT_TRUE(TechniqueLine(kStartTechnique).empty());
    const TempFolder spelledOut("velkor-keys-start-lines");
    MakeFolder(spelledOut, 0);
    const std::string source = ReadText(spelledOut.File(ParallaxFragmentShaderFile));
    ASSERT_TRUE(spelledOut.Write(ParallaxFragmentShaderFile,
                                 WithLineAfterVersion(source, TechniqueDefines(kStartTechnique))));
    for (const int lightDx : {0, -500}) {
        const RgbImage lines = FrameIn(spelledOut, kCameraDx, kCameraDy, lightDx, 0);
        Place(kCameraDx, kCameraDy, lightDx, 0);
        EXPECT_EQ(CountDifferent(Frame(), lines, 0), 0) << "light " << lightDx;
        ASSERT_TRUE(Start());
    }
}

struct MeasureCase {
    const char* name;
    Technique technique;
    int cameraDx, cameraDy, lightDx, lightDy;
};

void PrintTo(const MeasureCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrightfoldMeasure : public BrightfoldKeys, public ::testing::WithParamInterface<MeasureCase> {};

// Q's figure is the quality benchmark's PSNR of the same two frames: the
// technique and the reference rendered from the folders the benchmark
// makes. The overlay shows it to a tenth of a dB, and the frame Q measures
// in shows the view as usual.
TEST_P(BrightfoldMeasure, QAgreesWithTheQualityBenchmark)
{
    const MeasureCase c = GetParam();
    const TempFolder referenceFolder("velkor-measure-reference");
    const TempFolder techniqueFolder("velkor-measure-technique");
    MakeFolder(referenceFolder, kReferenceDensity);
    MakeFolder(techniqueFolder, 0, c.technique);
    const RgbImage reference = FrameIn(referenceFolder, c.cameraDx, c.cameraDy, c.lightDx, c.lightDy);
    const RgbImage ours = FrameIn(techniqueFolder, c.cameraDx, c.cameraDy, c.lightDx, c.lightDy);
    const FrameComparison expected = CompareFrames(ours, reference);
    ASSERT_GT(expected.wallPixels, 20000);
    ASSERT_TRUE(std::isfinite(expected.psnr));

    Place(c.cameraDx, c.cameraDy, c.lightDx, c.lightDy);
    scene->KeyDown(TechniqueOf(c.technique).key);
    scene->KeyDown('Q');
    const RgbImage shown = Frame();
    EXPECT_EQ(scene->lastMeasure.wallPixels, expected.wallPixels);
    EXPECT_EQ(scene->lastMeasure.psnr, expected.psnr);
    EXPECT_EQ(scene->lastMeasure.mae, expected.mae);
    char line[64];
    std::snprintf(line, sizeof line, "%.1f dB against the reference", expected.psnr);
    EXPECT_EQ(OverlayLine(shown.Flipped(), 1), line);

    // Outside the overlay's corner the measuring frame is the technique's.
    int outside = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (x >= Overlay::kMaxWidth || y < Height - Overlay::kMaxHeight) {
                outside += Near(shown.Pixel(x, y), ours.Pixel(x, y), 0) ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(outside, 0);

    // A drag makes the figure stale: the line asks for Q again.
    scene->RotateCamera(3, 0);
    EXPECT_EQ(OverlayLine(Frame().Flipped(), 1), "Q: this view against the reference");
}

INSTANTIATE_TEST_SUITE_P(Views, BrightfoldMeasure,
                         ::testing::Values(MeasureCase{"TextureOnlyFaceOn", Technique::TextureOnly, 0, 0, 0, 0},
                                           MeasureCase{"OffsetParallaxGrazing", Technique::OffsetParallax, kCameraDx,
                                                       kCameraDy, 0, 0},
                                           MeasureCase{"ReliefAndShadowGrazing", Technique::ReliefAndShadow, kCameraDx,
                                                       kCameraDy, 0, 0},
                                           MeasureCase{"ParallaxOcclusionLightOver", Technique::ParallaxOcclusion, 0,
                                                       135, -500, 0}),
                         CaseName());

// The overlay names the technique in use, Q's figure, the frame time, the
// view, the relief and the keys, within 520 x 152 of the top-left corner; H
// hides it without a trace and shows it again.
TEST_F(BrightfoldKeys, OverlayNamesTheTechniqueAndHides)
{
    const RgbImage without = Frame().Flipped();
    EXPECT_TRUE(ReadOverlay(without).empty());

    struct Case {
        char key;
        std::string line;
    };
    std::vector<Case> cases;
    for (const TechniqueInfo& info : kTechniqueTable) {
        cases.push_back({info.key, std::string(1, info.key) + ": " + info.name});
    }
    cases.push_back({'R', "Reference"});
    for (const Case& c : cases) {
        scene->KeyDown(c.key);
        const std::vector<std::string> lines = ReadOverlay(Frame().Flipped());
        ASSERT_EQ(lines.size(), 7u) << c.key;
        EXPECT_EQ(lines[ParallaxDemo::kTechniqueLine], c.line);
        EXPECT_EQ(lines[ParallaxDemo::kShadowFreeLine], "");
        EXPECT_EQ(lines[ParallaxDemo::kFrameLine], "frame: measuring");
        EXPECT_EQ(lines[ParallaxDemo::kViewLine], "--camera 0 0 --light 0 0");
        EXPECT_EQ(lines[ParallaxDemo::kKeysLine], "1-7 technique, R reference, F1 help");
    }
    EXPECT_EQ(OverlayLine(Frame().Flipped(), 1), "8 samples a texel, then bisection");
    scene->KeyDown('Q');
    EXPECT_EQ(OverlayLine(Frame().Flipped(), 1), "Q measures a technique: R goes back");

    // Half a second of frames gives the frame time.
    scene->KeyDown('2');
    for (int n = 0; n < 30; ++n) {
        Frame(0.02);
    }
    EXPECT_EQ(OverlayLine(Frame(0.02).Flipped(), ParallaxDemo::kFrameLine), "frame 20.00 ms");
    EXPECT_LE(scene->overlay.BandWidth(), 520);
    EXPECT_LE(scene->overlay.BandHeight(), 152);

    // Back on the start's technique, hidden, the frame is the start's.
    scene->KeyDown(TechniqueOf(kStartTechnique).key);
    scene->KeyDown('H');
    EXPECT_TRUE(NoOverlay(Frame().Flipped(), without));
    // Q shows the overlay it writes its figure to.
    scene->KeyDown('Q');
    EXPECT_TRUE(scene->overlay.Shown());
    EXPECT_EQ(OverlayLine(Frame().Flipped(), 0), "7: Relief and self-shadow");
    scene->KeyDown('H');
    scene->KeyDown('H');
    EXPECT_EQ(OverlayLine(Frame().Flipped(), 0), "7: Relief and self-shadow");
}

// F1 (or ?), as the first key too, lists every key with its name, the
// technique table's names for 1 to 7, within a third of the window: in this
// 512 x 384 window at the font's own size, where the overlay's would take
// more. F1 again goes back to the lines; Q, whose figure is for reading,
// goes back to them too.
TEST_F(BrightfoldKeys, HelpListsEveryKeyWithinAThirdOfTheWindow)
{
    const RgbImage without = Frame().Flipped();
    const HelpLayout layout = LayOutHelp(kBrightfoldInput.keys, Width, Height);
    EXPECT_EQ(layout.scale, 1);
    scene->KeyDown(keycode::kF1);
    ASSERT_TRUE(scene->overlay.HelpShown());
    EXPECT_EQ(HelpPageProblems(Frame().Flipped(), without, kBrightfoldInput.keys, layout), "");
    EXPECT_EQ(scene->technique, kStartTechnique);
    scene->KeyDown(keycode::kF1);
    EXPECT_EQ(OverlayLine(Frame().Flipped(), 0), "7: Relief and self-shadow");
    scene->KeyDown(keycode::kSlash);
    EXPECT_EQ(HelpPageProblems(Frame().Flipped(), without, kBrightfoldInput.keys, layout), "");
    scene->KeyDown('Q');
    EXPECT_FALSE(scene->overlay.HelpShown());
    EXPECT_EQ(OverlayLine(Frame().Flipped(), 0), "7: Relief and self-shadow");
}

// Keys the scene does not take do nothing: no overlay, no program, the
// start frame.
TEST_F(BrightfoldKeys, OtherKeysDoNothing)
{
    const RgbImage start = Frame();
    const std::vector<int> others = KeysNotTaken(kBrightfoldInput.keys);
    EXPECT_GT(others.size(), 30u);
    for (const int key : others) {
        scene->KeyDown(key);
    }
    EXPECT_FALSE(scene->overlay.Shown());
    EXPECT_EQ(scene->technique, kStartTechnique);
    EXPECT_FALSE(scene->techniques.ReferenceMade());
    EXPECT_EQ(CountDifferent(Frame(), start, 0), 0);
}

// A section of the fragment source that gives a log, a warning as much as
// an error, refuses its technique (or the reference) with a line in the
// overlay, which shows itself to say so, and the scene stays on the
// technique it had, drawing what it drew; the compiler's log is on stderr.
// Pressed again, the key is refused again.
struct RefusalCase {
    const char* name;
    const char* section;  // lines put after #version
    char key;
    int line;             // the overlay's line that says why
    const char* text;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrightfoldRefusal : public BrightfoldKeys, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BrightfoldRefusal, KeepsTheTechniqueItHad)
{
    const RefusalCase c = GetParam();
    const std::string source = ReadText(folder.File(ParallaxFragmentShaderFile));
    ASSERT_TRUE(folder.Write(ParallaxFragmentShaderFile, WithLineAfterVersion(source, c.section)));
    ASSERT_TRUE(Start());

    Place(kCameraDx, kCameraDy);
    scene->KeyDown('5');
    ASSERT_EQ(scene->technique, Technique::ParallaxOcclusion) << scene->overlay.Line(ParallaxDemo::kKeysLine);
    scene->KeyDown('H');
    const RgbImage before = Frame();
    const GLhandleARB program = scene->shownProgram;

    for (int attempt = 0; attempt < 2; ++attempt) {
        // Q's reference is made in the frame after the key.
        testing::internal::CaptureStderr();
        scene->KeyDown(c.key);
        const RgbImage after = Frame();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(scene->technique, Technique::ParallaxOcclusion);
        EXPECT_FALSE(scene->showingReference);
        EXPECT_EQ(scene->shownProgram, program);
        EXPECT_NE(printed.find(ParallaxFragmentShaderFile), std::string::npos) << printed;
        EXPECT_NE(printed.find("log"), std::string::npos) << printed;
        EXPECT_EQ(OverlayLine(after.Flipped(), 0), "5: Parallax occlusion");
        EXPECT_EQ(OverlayLine(after.Flipped(), c.line), c.text);
        scene->KeyDown('H');
        EXPECT_EQ(CountDifferent(Frame(), before, 0), 0);
        scene->KeyDown('H');
    }
    // The other techniques still come.
    scene->KeyDown('2');
    EXPECT_EQ(scene->technique, Technique::NormalMapping);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, BrightfoldRefusal,
    ::testing::Values(
        RefusalCase{"WarningInTechniqueThree",
                    "#ifdef PARALLAX_OFFSET\n#extension GL_VELKOR_no_such_extension : warn\n#endif", '3',
                    ParallaxDemo::kKeysLine,
                    "key 3 refused: its compile log has text"},
        RefusalCase{"ErrorInTechniqueFour", "#ifdef PARALLAX_LAYERS\n#error not here\n#endif", '4',
                    ParallaxDemo::kKeysLine,
                    "key 4 refused: its shader did not compile"},
        RefusalCase{"WarningInTheReference",
                    "#ifdef PARALLAX_REFERENCE\n#extension GL_VELKOR_no_such_extension : warn\n#endif", 'R',
                    ParallaxDemo::kKeysLine,
                    "R refused: its compile log has text"},
        RefusalCase{"WarningInTheReferenceMeasured",
                    "#ifdef PARALLAX_REFERENCE\n#extension GL_VELKOR_no_such_extension : warn\n#endif", 'Q',
                    ParallaxDemo::kMeasureLine,
                    "Q: no reference: its compile log has text"},
        // The shadow-free reference alone: its march's macro comes before
        // the source's own defines, which the other reference has only there.
        RefusalCase{"WarningInTheShadowFreeReferenceMeasured",
                    "#if defined(PARALLAX_REFERENCE) && defined(PARALLAX_MARCH)\n"
                    "#extension GL_VELKOR_no_such_extension : warn\n#endif",
                    'Q', ParallaxDemo::kShadowFreeLine, "no shadow-free: its compile log has text"},
        // D without its reference shows the picture again.
        RefusalCase{"WarningInTheReferenceDifference",
                    "#ifdef PARALLAX_REFERENCE\n#extension GL_VELKOR_no_such_extension : warn\n#endif", 'D',
                    ParallaxDemo::kDifferenceLine, "D refused: its compile log has text"}),
    CaseName());

}  // namespace
