// Brightfold's keys: the techniques, the reference, the measure, the
// difference image, the relief and the steps, the start view, and the
// overlay that names them. Nothing here runs, and no GL call is made, until
// one of the keys is pressed.
#include "demos/parallax/ParallaxDemo.h"

#include "demos/parallax/BrightfoldInput.h"
#include "overlay/KeysLine.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kMeasureHelp = "Q: this view against the reference";

// The keys, from the key table.
void SetKeysHelp(Overlay& overlay)
{
    overlay.SetLine(ParallaxDemo::kKeysLine, "%s", KeysLine(kBrightfoldInput.keys, Overlay::kLineChars).c_str());
}

}  // namespace

void ParallaxDemo::KeyDown(int key)
{
    const KeyInfo* info = FindKey(kBrightfoldInput.keys, key);
    if (info == nullptr) {
        return;
    }
    const TechniqueInfo* techniqueKey = TechniqueForKey(key);
    if (!keysUsed) {
        // The first key shows the overlay, H included.
        keysUsed = true;
        overlay.SetLine(kTechniqueLine, "%c: %s", TechniqueOf(technique).key, TechniqueName(technique));
        overlay.SetLine(kMeasureLine, "%s", kMeasureHelp);
        SetKeysHelp(overlay);
        SetViewLines();
        overlay.SetHelp(kBrightfoldInput.keys);
        overlay.Show();
    } else if (key == kHideKey.code) {
        overlay.Toggle();
    }
    if (info->code == kHelpKey.code) {
        overlay.ToggleHelp();
    }
    if (techniqueKey != nullptr) {
        TakeTechnique(techniqueKey->technique);
    } else if (key == kReferenceKey) {
        ToggleReference();
    } else if (key == kMeasureKey) {
        overlay.Show();  // a figure is for reading
        if (showingReference) {
            overlay.SetLine(kMeasureLine, "Q measures a technique: R goes back");
        } else {
            overlay.SetLine(kMeasureLine, "Q: measuring");
            overlay.ClearLine(kShadowFreeLine);
            measureAsked = true;
        }
    } else if (key == kDifferenceKey) {
        ToggleDifference();
    } else if (key == kStartViewKey || key == kStartViewHomeKey) {
        ReturnToStart();
    } else if (key != kHideKey.code) {
        ChangeRelief(key);
    }
    if (overlay.Shown()) {
        // Figures start afresh: none of them mixes two techniques.
        frameMeter.Restart();
        lastClock = clock;
        overlay.SetLine(kFrameLine, "%s",
                        showingDifference ? "frame: not timed while D shows the error" : "frame: measuring");
    }
}

// The program in use, and the one Render draws with.
void ParallaxDemo::Use(GLhandleARB drawn)
{
    if (drawn != shownProgram) {
        glUseProgramObjectARB(drawn);
        shownProgram = drawn;
    }
}

bool ParallaxDemo::TakeTechnique(Technique wanted)
{
    const char key = TechniqueOf(wanted).key;
    const GLhandleARB drawn = techniques.Program(wanted, shownProgram);
    if (drawn == 0) {
        // The technique in use stays, and the overlay says why.
        overlay.SetLine(kKeysLine, "key %c refused: %s", key, techniques.Refusal());
        overlay.Show();  // a refusal is for reading
        return false;
    }
    Use(drawn);
    technique = wanted;
    showingReference = false;
    overlay.SetLine(kTechniqueLine, "%c: %s", key, TechniqueName(wanted));
    SetKeysHelp(overlay);
    ForgetMeasure();
    return true;
}

void ParallaxDemo::ToggleReference()
{
    if (showingReference) {
        TakeTechnique(technique);
        return;
    }
    const GLhandleARB reference = techniques.Reference(shownProgram);
    if (reference == 0) {
        overlay.SetLine(kKeysLine, "R refused: %s", techniques.Refusal());
        overlay.Show();
        return;
    }
    Use(reference);
    showingReference = true;
    ForgetMeasure();
    overlay.SetLine(kTechniqueLine, "Reference");
    overlay.SetLine(kMeasureLine, "%d samples a texel, then bisection", kReferenceDensity);
    SetKeysHelp(overlay);
}

// D: the picture's error against the reference, and D again the picture.
void ParallaxDemo::ToggleDifference()
{
    showingDifference = !showingDifference;
    differenceStale = showingDifference;
    if (showingDifference) {
        overlay.Show();  // the legend is for reading
        overlay.SetLine(kDifferenceLine, "D: error, blue <= 32/255 < yellow < red");
    } else {
        overlay.ClearLine(kDifferenceLine);
    }
}

// 0 and Home: the start's camera and light, as Init leaves them, whatever
// the drags were; the technique, the relief and the steps stay.
void ParallaxDemo::ReturnToStart()
{
    PlaceAtStart();
    ForgetMeasure();
}

// [ and ]: the relief a step shallower or deeper; - and =: half or twice
// the steps. At the end of a range nothing changes.
void ParallaxDemo::ChangeRelief(int key)
{
    const bool changed = key == kShallowerKey   ? relief.ChangeDepth(-1)
                         : key == kDeeperKey    ? relief.ChangeDepth(1)
                         : key == kFewerStepsKey ? relief.ChangeSteps(-1)
                         : key == kMoreStepsKey  ? relief.ChangeSteps(1)
                                                 : false;
    if (changed) {
        reliefChanged = true;
        ForgetMeasure();
    }
}

// The view's figures stand for their view only: a drag, a resize, another
// technique, the reference, the relief or the steps ask for new ones.
void ParallaxDemo::ForgetMeasure()
{
    differenceStale = showingDifference;
    if (!keysUsed) {
        return;
    }
    if (!showingReference) {
        overlay.SetLine(kMeasureLine, "%s", kMeasureHelp);
    }
    overlay.ClearLine(kShadowFreeLine);
    SetViewLines();
}

// The view in the quality benchmark's arguments, and the relief: the depth,
// and the steps as the factor of the technique's own count.
void ParallaxDemo::SetViewLines()
{
    overlay.SetLine(kViewLine, "--camera %d %d --light %d %d", cameraDrag.dx, cameraDrag.dy, lightDrag.dx,
                    lightDrag.dy);
    char depth[24];
    if (relief.depthLevel == 0) {
        std::snprintf(depth, sizeof depth, "depth 0 (flat)");
    } else {
        std::snprintf(depth, sizeof depth, "depth %d texels", relief.DepthTexels());
    }
    char factor[16];
    relief.StepsFactorText(factor, sizeof factor);
    const TechniqueInfo& info = TechniqueOf(technique);
    if (showingReference) {
        overlay.SetLine(kReliefLine, "%s, steps: run to convergence", depth);
    } else if (info.lookup == Lookup::Layers || info.lookup == Lookup::InterpolatedLayers) {
        overlay.SetLine(kReliefLine, "%s, steps %s of 8-32 layers", depth, factor);
    } else if (info.Marches()) {
        overlay.SetLine(kReliefLine, "%s, steps %s of 1-2 a texel", depth, factor);
    } else {
        overlay.SetLine(kReliefLine, "%s, steps %s (%c has none)", depth, factor, info.key);
    }
}

// The view drawn with the program `drawn` read back, r, g, b, a from the
// back buffer, which the frame then draws over; the program shown is in
// use again after. False when there is no room for the frame.
bool ParallaxDemo::ReadView(GLhandleARB drawn, PixelBuffer& into)
{
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::uint8_t* pixels = into.Room(bytes);
    if (pixels == nullptr) {
        return false;
    }
    glUseProgramObjectARB(drawn);
    DrawView(drawn);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glUseProgramObjectARB(shownProgram);
    return true;
}

// The reference and the technique drawn at the view as it stands and read
// back, and for a technique without self-shadow the reference without it
// too: the measures the quality benchmark makes of the same frames.
void ParallaxDemo::MeasureView()
{
    // This frame's time and the next one's, which this frame's length
    // brings, are no frame's.
    framesToSkip = 2;
    lastShadowFreeMeasure = FrameComparison();
    const GLhandleARB reference = techniques.Reference(shownProgram);
    if (reference == 0) {
        overlay.SetLine(kMeasureLine, "Q: no reference: %s", techniques.Refusal());
        return;
    }
    const bool fair = !TechniqueOf(technique).shadow;
    const GLhandleARB withoutShadow = fair ? techniques.Reference(shownProgram, ReferenceKind::ShadowFree) : 0;
    if (fair && withoutShadow == 0) {
        overlay.SetLine(kShadowFreeLine, "no shadow-free: %s", techniques.Refusal());
    }
    // An error left from before would be taken for the read-back's.
    for (int n = 0; n < 16 && glGetError() != GL_NO_ERROR; ++n) {
    }
    if (!ReadView(reference, exact) || (withoutShadow != 0 && !ReadView(withoutShadow, shadowFree)) ||
        !ReadView(shownProgram, ours)) {
        overlay.SetLine(kMeasureLine, "Q: no memory for the frames");
        return;
    }
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        overlay.SetLine(kMeasureLine, "Q: read-back failed, error 0x%04X", static_cast<unsigned>(error));
        return;
    }
    const std::uint8_t* measured = ours.Data();
    lastMeasure = CompareWallFrames(measured, exact.Data(), width, height, 4);
    if (lastMeasure.wallPixels == 0) {
        overlay.SetLine(kMeasureLine, "Q: no wall in view to measure");
        return;
    }
    if (std::isinf(lastMeasure.psnr)) {
        overlay.SetLine(kMeasureLine, "the same as the reference");
    } else {
        overlay.SetLine(kMeasureLine, "%.1f dB against the reference", lastMeasure.psnr);
    }
    if (withoutShadow != 0) {
        lastShadowFreeMeasure = CompareWallFrames(measured, shadowFree.Data(), width, height, 4);
        if (std::isinf(lastShadowFreeMeasure.psnr)) {
            overlay.SetLine(kShadowFreeLine, "the same as the shadow-free reference");
        } else {
            overlay.SetLine(kShadowFreeLine, "%.1f dB against the shadow-free reference", lastShadowFreeMeasure.psnr);
        }
    }
}

// The difference image for the view as it stands; when it cannot be made,
// the picture again.
void ParallaxDemo::RefreshDifference()
{
    differenceStale = false;
    if (!MakeDifference()) {
        showingDifference = false;
        overlay.SetLine(kFrameLine, "frame: measuring");
    }
}

// The picture shown and the reference read back, and their difference
// image made and taken into its texture. False, with the reason in the
// overlay, when it cannot be made.
bool ParallaxDemo::MakeDifference()
{
    framesToSkip = 2;
    const GLhandleARB reference = techniques.Reference(shownProgram);
    if (reference == 0) {
        overlay.SetLine(kDifferenceLine, "D refused: %s", techniques.Refusal());
        overlay.Show();
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::uint8_t* pixels = heat.Room(bytes);
    if (pixels == nullptr || !ReadView(reference, exact) || !ReadView(shownProgram, ours)) {
        overlay.SetLine(kDifferenceLine, "D: no memory for the frames");
        overlay.Show();
        return false;
    }
    DifferenceHeat(ours.Data(), exact.Data(), width, height, 4, pixels, 4);
    if (!difference.Take(pixels, width, height)) {
        overlay.SetLine(kDifferenceLine, "D: no texture as large as the window");
        overlay.Show();
        return false;
    }
    return true;
}

// The overlay over the frame, drawn without the scene's program (an OpenGL
// before 2.0 has no other way to put it aside), which is in use again after.
void ParallaxDemo::DrawOverlay()
{
    const double frameSeconds = clock - lastClock;
    lastClock = clock;
    if (showingDifference) {
        // The frames under D draw a picture, not the technique.
        frameMeter.Restart();
    } else if (framesToSkip > 0) {
        --framesToSkip;
        frameMeter.Restart();
    } else if (frameMeter.AddFrame(frameSeconds)) {
        overlay.SetLine(kFrameLine, "frame %.2f ms", frameMeter.Milliseconds());
    }
    glUseProgramObjectARB(0);
    overlay.Draw(width, height);
    glUseProgramObjectARB(shownProgram);
}
