// Brightfold's keys for the view, the relief and the error: 0 and Home back
// to the start's camera and light, [ ] the relief's depth from flat to twice
// the start's with the reference following it, - = the march's steps from
// an eighth to eight times the technique's own, and D's difference image.
#include "tests/parallax/BrightfoldKeysFixture.h"
#include "tests/support/OverlayReader.h"

#include "demos/parallax/BrightfoldInput.h"
#include "platform/Win32.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The keys' codes are the shell's virtual-key codes.
static_assert(kStartViewHomeKey == VK_HOME && kShallowerKey == VK_OEM_4 && kDeeperKey == VK_OEM_6 &&
              kFewerStepsKey == VK_OEM_MINUS && kMoreStepsKey == VK_OEM_PLUS);

class BrightfoldViewKeys : public BrightfoldKeys {
protected:
    // The key n times.
    void Press(int key, int times)
    {
        for (int n = 0; n < times; ++n) {
            scene->KeyDown(key);
        }
    }

    // The overlay hidden, if it is shown, so the frame is the scene's alone.
    void Hide()
    {
        if (scene->overlay.Shown()) {
            scene->KeyDown(kHideKey.code);
        }
    }

    // Q's figure for the technique and the view as they stand: against the
    // reference, or against it without self-shadow.
    double Measured(bool shadowFree = false)
    {
        scene->KeyDown(kMeasureKey);
        Frame();
        Hide();
        return shadowFree ? scene->lastShadowFreeMeasure.psnr : scene->lastMeasure.psnr;
    }
};

int Worst(const Rgb& a, const Rgb& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// After drags of both buttons, 0 (and Home just as well) puts the camera
// and the light back where Init put them: the frame is the start frame to
// the pixel, and with the overlay hidden call for call too. The overlay
// shows the drags in parallax_quality's arguments as they add up, and
// zero again after.
TEST_F(BrightfoldViewKeys, StartViewKeysGiveTheStartFrameAfterDrags)
{
    Frame();
    const RgbImage start = Frame();
    const float azimuth = scene->cameraAzimuth, polar = scene->cameraPolar;
    const float lightX = scene->lightX, lightZ = scene->lightZ;
    for (const int key : {kStartViewKey, kStartViewHomeKey}) {
        SCOPED_TRACE(key);
        scene->KeyDown(kHideKey.code);  // shows the overlay the first time, as any key does
        if (!scene->overlay.Shown()) {
            scene->KeyDown(kHideKey.code);
        }
        for (int n = 0; n < 20; ++n) {
            scene->RotateCamera(7, -3);
            scene->MoveLight(-11, 4);
        }
        EXPECT_EQ(OverlayLine(Frame().Flipped(), ParallaxDemo::kViewLine), "--camera 140 -60 --light -220 80");
        EXPECT_GT(CountDifferent(Frame(), start, 8), 1000) << "the drags moved the view";

        scene->KeyDown(key);
        EXPECT_EQ(scene->cameraAzimuth, azimuth);
        EXPECT_EQ(scene->cameraPolar, polar);
        EXPECT_EQ(scene->lightX, lightX);
        EXPECT_EQ(scene->lightZ, lightZ);
        EXPECT_EQ(OverlayLine(Frame().Flipped(), ParallaxDemo::kViewLine), "--camera 0 0 --light 0 0");
        Hide();
        EXPECT_EQ(CountDifferent(Frame(), start, 0), 0);
        EXPECT_EQ(glrecord::FirstDifference(RecordFrame(0.01), ExpectedFrame(*scene)), "");
    }
}

// Flat, every technique draws the texture alone: the square's outline (the
// march finds the surface at once, inside the texture) and its colours,
// the normals straight out, no cavity and no shadow. Below flat and above
// twice the start's depth the keys change nothing.
TEST_F(BrightfoldViewKeys, FlatReliefGivesTheTextureOnlyPicture)
{
    Place(kCameraDx, kCameraDy);
    PressHidden(TechniqueOf(Technique::TextureOnly).key);
    const RgbImage textureOnly = Frame();
    const long square = Wall(textureOnly);
    ASSERT_GT(square, 20000);

    Press(kShallowerKey, kStartDepthLevel + 2);
    EXPECT_EQ(scene->relief.depthLevel, 0);
    EXPECT_STREQ(scene->overlay.Line(ParallaxDemo::kReliefLine), "depth 0 (flat), steps x1 (1 has none)");
    for (const TechniqueInfo& info : kTechniqueTable) {
        PressHidden(info.key);
        const RgbImage flat = Frame();
        // The march leaves out the few pixels along the edges whose texture
        // coordinates the rasteriser puts a rounding outside the texture.
        const long edge = info.Marches() ? square / 2000 : 0;
        EXPECT_LE(OutlineDifference(flat, textureOnly), edge) << info.key;
        EXPECT_LE(CountDifferent(flat, textureOnly, 0), edge) << info.key;
    }

    // And twice the start's depth is the deepest.
    Press(kDeeperKey, 2 * kStartDepthLevel + 3);
    EXPECT_EQ(scene->relief.depthLevel, kDeepestLevel);
    EXPECT_EQ(scene->relief.DepthTexels(), 2 * kStartDepthTexels);
}

// The deeper relief slides further: at the grazing view the march cuts more
// of the wall away, and Q measures it against a reference of the same depth,
// much closer than the start's reference would be. R shows that reference.
TEST_F(BrightfoldViewKeys, TheReferenceFollowsTheDepth)
{
    Place(kCameraDx, kCameraDy);
    const RgbImage start = Frame();
    scene->KeyDown(kReferenceKey);
    Hide();
    const RgbImage startReference = Frame();
    scene->KeyDown(kReferenceKey);

    Press(kDeeperKey, kStartDepthLevel);
    EXPECT_STREQ(scene->overlay.Line(ParallaxDemo::kReliefLine), "depth 28 texels, steps x1 of 1-2 a texel");
    Hide();
    const RgbImage deep = Frame();
    EXPECT_LT(Wall(deep), Wall(start)) << "the deeper relief hides more behind the bricks";
    EXPECT_GT(OutlineDifference(deep, start), 100);
    const double measured = Measured();
    const double againstTheStartsReference = CompareFrames(deep, startReference).psnr;
    EXPECT_GT(measured, 28.0);
    EXPECT_GT(measured, againstTheStartsReference + 6.0);

    scene->KeyDown(kReferenceKey);
    Hide();
    const RgbImage deepReference = Frame();
    EXPECT_GT(CountDifferent(deepReference, startReference, 8), 1000);
    EXPECT_EQ(CompareFrames(deep, deepReference).psnr, measured);
}

// - and = halve and double the technique's own step count: steep parallax's
// 8 to 32 layers from an eighth to eight times as many come closer to the
// reference at every step, and our march's with them; the reference runs
// to convergence and ignores the factor. The overlay names the factor and
// the count it scales.
TEST_F(BrightfoldViewKeys, StepsScaleTheTechniquesOwnCount)
{
    Place(kCameraDx, kCameraDy);
    scene->KeyDown(kReferenceKey);
    Hide();
    const RgbImage reference = Frame();
    scene->KeyDown(kReferenceKey);

    PressHidden(TechniqueOf(Technique::SteepParallax).key);
    Press(kFewerStepsKey, -kFewestStepsPower + 2);
    EXPECT_EQ(scene->relief.stepsPower, kFewestStepsPower);
    EXPECT_STREQ(scene->overlay.Line(ParallaxDemo::kReliefLine), "depth 14 texels, steps x1/8 of 8-32 layers");
    double last = Measured(true);
    for (int power = kFewestStepsPower + 1; power <= kMostStepsPower; ++power) {
        scene->KeyDown(kMoreStepsKey);
        const double measured = Measured(true);
        EXPECT_GT(measured, last) << "x2^" << power;
        last = measured;
    }
    scene->KeyDown(kMoreStepsKey);
    EXPECT_EQ(scene->relief.stepsPower, kMostStepsPower);

    PressHidden(TechniqueOf(Technique::ReliefOutline).key);
    EXPECT_EQ(scene->overlay.Line(ParallaxDemo::kReliefLine), std::string("depth 14 texels, steps x8 of 1-2 a texel"));
    const double many = Measured(true);
    Press(kFewerStepsKey, kMostStepsPower - kFewestStepsPower);
    const double few = Measured(true);
    EXPECT_GT(many, few + 3.0);

    scene->KeyDown(kReferenceKey);
    Hide();
    EXPECT_EQ(CountDifferent(Frame(), reference, 0), 0) << "the reference at an eighth of the steps";
}

// Back at the start's depth and steps the picture is the start's, though
// every frame now gives the program both settings.
TEST_F(BrightfoldViewKeys, BackAtTheStartsDepthAndStepsThePictureIsTheStarts)
{
    Place(kCameraDx, kCameraDy, -250, 100);
    const RgbImage start = Frame();
    for (const int key : {kDeeperKey, kShallowerKey, kMoreStepsKey, kFewerStepsKey}) {
        scene->KeyDown(key);
    }
    Hide();
    EXPECT_TRUE(scene->relief.IsStart());
    EXPECT_EQ(CountDifferent(Frame(), start, 0), 0);
    const std::vector<std::string> calls = RecordFrame(0.01);
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        glrecord::Call("glUniform1fARB", glGetUniformLocationARB(scene->program, "fDepthChange"), 0.0f)),
              calls.end());
}

// D shows the technique's error against the reference: black exactly where
// the two pictures agree, blue where they differ by 32/255 or less in every
// channel, warm colours (full red) where by more, each pixel the colour of
// its largest difference; on the reference itself all black; D again the
// picture. A drag under D makes the image again for the new view.
TEST_F(BrightfoldViewKeys, DifferenceImageIsBlackWhereTheTechniqueIsTheReference)
{
    Place(kCameraDx, kCameraDy);
    PressHidden(TechniqueOf(Technique::ReliefOutline).key);
    const RgbImage ours = Frame();
    scene->KeyDown(kReferenceKey);
    const RgbImage reference = Frame();
    scene->KeyDown(kReferenceKey);

    scene->KeyDown(kDifferenceKey);
    EXPECT_EQ(OverlayLine(Frame().Flipped(), ParallaxDemo::kDifferenceLine), "D: error, blue <= 32/255 < yellow < red");
    Hide();
    const RgbImage heat = Frame();
    long same = 0, near = 0, wrong = 0, mismatched = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const int worst = Worst(ours.Pixel(x, y), reference.Pixel(x, y));
            const Rgb shown = heat.Pixel(x, y);
            const HeatColour expected = HeatOf(worst);
            mismatched += shown.r == expected.r && shown.g == expected.g && shown.b == expected.b ? 0 : 1;
            if (worst == 0) {
                ++same;
            } else if (worst <= kWrongDifference) {
                near += shown.r == 0 && shown.g == 0 && shown.b > 0 ? 1 : 0;
            } else {
                wrong += shown.r == 255 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(same, 100000);
    EXPECT_GT(near, 1000);
    EXPECT_GT(wrong, 100);
    EXPECT_NEAR(static_cast<double>(wrong) / static_cast<double>(CompareFrames(ours, reference).wallPixels),
                CompareFrames(ours, reference).wrongShare, 1e-9);

    // The reference against itself.
    scene->KeyDown(kReferenceKey);
    EXPECT_EQ(Frame().Count([](const Rgb& c) { return c.r != 0 || c.g != 0 || c.b != 0; }), 0);
    scene->KeyDown(kReferenceKey);

    // A new view, a new image; the old view, the old image.
    const float azimuth = scene->cameraAzimuth;
    scene->RotateCamera(-20, 0);
    EXPECT_GT(CountDifferent(Frame(), heat, 0), 1000);
    scene->cameraAzimuth = azimuth;
    scene->RotateCamera(0, 0);
    EXPECT_EQ(CountDifferent(Frame(), heat, 0), 0);

    scene->KeyDown(kDifferenceKey);
    Hide();
    EXPECT_FALSE(scene->showingDifference);
    EXPECT_EQ(CountDifferent(Frame(), ours, 0), 0);
}

}  // namespace
