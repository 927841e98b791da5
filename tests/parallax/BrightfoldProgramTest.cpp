// The Brightfold program itself on a private X server, started from the
// folder that holds it and its four data files: answered No, it shows the
// lit brick wall in the middle of a black 1024 x 768 client area, turns it
// under a left drag and relights it under a right drag, and ends with exit
// code 0. Started in an empty folder it ends with code 1 and names the file
// it could not load.
#include "demos/parallax/ParallaxDemo.h"  // the overlay's lines
#include "testkit/BrightfoldColours.h"
#include "tests/support/OverlayReader.h"
#include "tests/support/ProgramTest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>

namespace {

struct WallView {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // client pixels, y downward
    long lit = 0;
    long brickRed = 0;  // lit pixels whose red clearly leads: the bricks
};

WallView Look(const RgbImage& image)
{
    WallView v;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb c = image.Pixel(x, y);
            if (IsBackground(c)) {
                continue;
            }
            ++v.lit;
            v.brickRed += IsBrickRed(c) ? 1 : 0;
            v.left = std::min(v.left, x);
            v.right = std::max(v.right, x);
            v.top = std::min(v.top, y);
            v.bottom = std::max(v.bottom, y);
        }
    }
    return v;
}

class BrightfoldProgram : public ProgramTest {
protected:
    void SetUp() override
    {
        Start("Brightfold", ProgramDir());
    }

    void ExpectCleanExit()
    {
        ProgramTest::ExpectCleanExit();
        EXPECT_EQ(run.Stderr(), "");
    }
};

// Face-on from the start camera the 1 x 1 wall fills 515 pixels each way
// around the centre of the 768-pixel-high client area, on black; most of it
// is brick red; Escape ends the run. Its outline follows the bricks: where a
// joint meets the edge, the eye sees past the edge into nothing, a few
// pixels inside the square.
TEST_F(BrightfoldProgram, ShowsTheLitWallAndEscapeEndsIt)
{
    const RgbImage frame = Capture();
    ASSERT_EQ(frame.Width(), 1024);
    ASSERT_EQ(frame.Height(), 768);
    const WallView wall = Look(frame);
    ASSERT_GT(wall.lit, 0) << "nothing drawn";
    EXPECT_NEAR(wall.left, 512 - 257 + 3, 4);
    EXPECT_NEAR(wall.right, 512 + 257 - 3, 4);
    EXPECT_NEAR(wall.top, 384 - 257 + 3, 4);
    EXPECT_NEAR(wall.bottom, 384 + 257 - 3, 4);
    const long area = static_cast<long>(wall.right - wall.left + 1) * (wall.bottom - wall.top + 1);
    EXPECT_GT(wall.lit, area * 95 / 100) << "the wall has holes";
    EXPECT_GT(wall.brickRed, area / 2) << "not a brick wall";
    for (const auto& corner : {std::pair<int, int>{5, 5}, {1018, 5}, {5, 762}, {1018, 762}}) {
        EXPECT_TRUE(IsBackground(frame.Pixel(corner.first, corner.second)));
    }

    ASSERT_TRUE(client.Focus(window));
    ASSERT_TRUE(client.TapKey(XK_Escape));
    ExpectCleanExit();
    EXPECT_TRUE(client.WaitForWindowGone(window, 5000));
}

TEST_F(BrightfoldProgram, ClosingTheWindowEndsIt)
{
    ASSERT_TRUE(client.SendDeleteWindow(window));
    ExpectCleanExit();
}

// A left drag of 150 pixels downward tips the camera 50 degrees below the
// wall: the wall is foreshortened to about cos 50 of its height. A further
// 150 pixels take the eye past the plane and nothing is left to see.
TEST_F(BrightfoldProgram, LeftDragTurnsTheCamera)
{
    const WallView before = Look(Capture());
    ASSERT_TRUE(client.Drag(window, MouseButton::Left, 500, 200, 500, 350, 10));
    SleepMs(500);
    const WallView tipped = Look(Capture());
    const int heightBefore = before.bottom - before.top;
    const int heightTipped = tipped.bottom - tipped.top;
    EXPECT_LT(heightTipped, heightBefore * 8 / 10);
    EXPECT_GT(heightTipped, heightBefore * 4 / 10);
    EXPECT_GT(tipped.right - tipped.left, (before.right - before.left) * 9 / 10);

    ASSERT_TRUE(client.Drag(window, MouseButton::Left, 500, 200, 500, 350, 10));
    SleepMs(500);
    EXPECT_EQ(Look(Capture()).lit, 0) << "the wall's back side is culled";
}

// A right drag of 500 pixels to the left brings the light from far right
// (x = 50) to straight above the wall (x = 0): the shading changes over
// much of the wall, while the wall stays where it was.
TEST_F(BrightfoldProgram, RightDragMovesTheLight)
{
    const RgbImage before = Capture();
    ASSERT_TRUE(client.Drag(window, MouseButton::Right, 900, 400, 400, 400, 10));
    SleepMs(500);
    const RgbImage after = Capture();
    const WallView a = Look(before);
    const WallView b = Look(after);
    EXPECT_NEAR(b.left, a.left, 1);
    EXPECT_NEAR(b.top, a.top, 1);
    EXPECT_GT(ChangedPixels(before, after, 40), a.lit / 10);
}

// Real key presses: 3 takes offset parallax, Q measures the view against
// the reference, R shows the reference and R again goes back, H hides the
// overlay and shows it again; the run still ends with 0 and says nothing.
TEST_F(BrightfoldProgram, KeysChooseTheTechniqueMeasureItAndHideTheOverlay)
{
    const RgbImage start = Capture();
    EXPECT_TRUE(ReadOverlay(start).empty());
    ASSERT_TRUE(TapKeyInWindow(XK_3));
    EXPECT_TRUE(WaitForOverlayLine(0, "3: Offset parallax")) << OverlayNow();

    ASSERT_TRUE(TapKeyInWindow(XK_q));
    const std::regex figure("[0-9]+\\.[0-9] dB against the reference");
    const std::int64_t deadline = MonotonicMs() + kWaitMs;
    std::string measured = OverlayLine(Capture(), 1);
    while (!std::regex_match(measured, figure) && MonotonicMs() < deadline) {
        measured = OverlayLine(Capture(), 1);
    }
    EXPECT_TRUE(std::regex_match(measured, figure)) << OverlayNow();

    ASSERT_TRUE(TapKeyInWindow(XK_r));
    EXPECT_TRUE(WaitForOverlayLine(0, "Reference")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_r));
    EXPECT_TRUE(WaitForOverlayLine(0, "3: Offset parallax")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_h));
    EXPECT_TRUE(WaitForNoOverlay()) << OverlayNow();
    EXPECT_GT(ChangedPixels(start, Capture(), 24), 1000) << "offset parallax draws its own picture";
    ASSERT_TRUE(TapKeyInWindow(XK_h));
    EXPECT_TRUE(WaitForOverlayLine(0, "3: Offset parallax")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_Escape));
    ExpectCleanExit();
}

// Real key presses for the view and the relief: both drags add up in the
// overlay as parallax_quality's arguments (a drag of n steps reaches the
// program as n movements), Home takes camera and light back to the start,
// and the picture is the start's to the pixel; ] deepens the relief, = doubles
// the steps, - and [ take them back, D shows the difference image and D again
// the picture.
TEST_F(BrightfoldProgram, KeysForTheViewTheReliefAndTheError)
{
    const RgbImage start = Capture();
    ASSERT_TRUE(TapKeyInWindow(XK_h));
    EXPECT_TRUE(WaitForOverlayLine(ParallaxDemo::kViewLine, "--camera 0 0 --light 0 0")) << OverlayNow();
    ASSERT_TRUE(client.Drag(window, MouseButton::Left, 500, 300, 560, 390, 10));
    ASSERT_TRUE(client.Drag(window, MouseButton::Right, 700, 400, 600, 420, 10));
    EXPECT_TRUE(WaitForOverlayLine(ParallaxDemo::kViewLine, "--camera 60 90 --light -100 20")) << OverlayNow();

    ASSERT_TRUE(TapKeyInWindow(XK_Home));
    EXPECT_TRUE(WaitForOverlayLine(ParallaxDemo::kViewLine, "--camera 0 0 --light 0 0")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_h));
    EXPECT_TRUE(WaitForNoOverlay()) << OverlayNow();
    EXPECT_EQ(ChangedPixels(start, Capture(), 0), 0);

    ASSERT_TRUE(TapKeyInWindow(XK_h));
    ASSERT_TRUE(TapKeyInWindow(XK_bracketright));
    constexpr int kRelief = ParallaxDemo::kReliefLine;
    EXPECT_TRUE(WaitForOverlayLine(kRelief, "depth 16 texels, steps x1 of 1-2 a texel")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_equal));
    EXPECT_TRUE(WaitForOverlayLine(kRelief, "depth 16 texels, steps x2 of 1-2 a texel")) << OverlayNow();
    ASSERT_TRUE(TapKeyInWindow(XK_minus));
    ASSERT_TRUE(TapKeyInWindow(XK_bracketleft));
    EXPECT_TRUE(WaitForOverlayLine(kRelief, "depth 14 texels, steps x1 of 1-2 a texel")) << OverlayNow();

    ASSERT_TRUE(TapKeyInWindow(XK_d));
    EXPECT_TRUE(WaitForOverlayLine(ParallaxDemo::kDifferenceLine, "D: error, blue <= 32/255 < yellow < red"))
        << OverlayNow();
    // The start technique against the reference: mostly black and blue.
    const RgbImage heat = Capture();
    const long wall = heat.Count([](const Rgb& c) { return !IsBackground(c); });
    const long warm = heat.Count([](const Rgb& c) { return c.r == 255; });
    EXPECT_GT(heat.Count([](const Rgb& c) { return c.r == 0 && c.g == 0 && c.b > 40; }), 10000);
    EXPECT_LT(warm, wall / 50) << "more than 2 % wrong";
    ASSERT_TRUE(TapKeyInWindow(XK_d));
    ASSERT_TRUE(TapKeyInWindow(XK_h));
    EXPECT_TRUE(WaitForNoOverlay()) << OverlayNow();
    EXPECT_EQ(ChangedPixels(start, Capture(), 0), 0);
    ASSERT_TRUE(TapKeyInWindow(XK_Escape));
    ExpectCleanExit();
}

// In a folder without the data files start-up fails on the first file read,
// the colour image: exit code 1 and a failure line that names it.
TEST(BrightfoldWithoutFiles, EndsWithCodeOneAndNamesTheFirstMissingFile)
{
    const TempFolder empty("velkor-brightfold-empty");
    ASSERT_FALSE(empty.Path().empty());
    const ProgramInfo& brightfold = TheProgram("Brightfold");
    // A copy of the program alone in the folder: no data file in its working
    // directory, nor beside it.
    std::error_code error;
    std::filesystem::copy_file(ProgramPath(brightfold.name), empty.File(brightfold.name), error);
    ASSERT_FALSE(error) << error.message();
    ProgramSession s;
    ASSERT_TRUE(s.StartServer() && s.Launch(empty.File(brightfold.name), empty.Path()) &&
                s.Answer(brightfold.title, XK_Escape))
        << s.Report();
    EXPECT_EQ(s.ExitCode(), 1) << s.Report();
    bool named = false;
    for (const std::string& line : SplitLines(s.run.Stderr())) {
        named = named || (line.rfind("Brightfold: start-up failed:", 0) == 0 &&
                          line.find("parallax_color_texture.tga") != std::string::npos);
    }
    EXPECT_TRUE(named) << s.Report();
}

}  // namespace
