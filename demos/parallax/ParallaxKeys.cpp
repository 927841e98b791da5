// Brightfold's keys: the techniques, the reference, the measure and the
// overlay that names them. Nothing here runs, and no GL call is made, until
// one of the keys is pressed.
#include "demos/parallax/ParallaxDemo.h"

#include "demos/parallax/BrightfoldInput.h"
#include "overlay/KeysLine.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace {

// The overlay's lines.
constexpr int kTechniqueLine = 0;
constexpr int kMeasureLine = 1;
constexpr int kFrameLine = 2;
constexpr int kKeysLine = 3;
constexpr const char* kMeasureHelp = "Q: this view against the reference";

// The keys, from the key table.
void SetKeysHelp(Overlay& overlay)
{
    overlay.SetLine(kKeysLine, "%s", KeysLine(kBrightfoldInput.keys, Overlay::kLineChars).c_str());
}

}  // namespace

void ParallaxDemo::KeyDown(int key)
{
    if (FindKey(kBrightfoldInput.keys, key) == nullptr) {
        return;
    }
    const TechniqueInfo* techniqueKey = TechniqueForKey(key);
    if (!keysUsed) {
        // The first key shows the overlay, H included.
        keysUsed = true;
        overlay.SetLine(kTechniqueLine, "%c: %s", TechniqueOf(technique).key, TechniqueName(technique));
        overlay.SetLine(kMeasureLine, "%s", kMeasureHelp);
        SetKeysHelp(overlay);
        overlay.Show();
    } else if (key == 'H') {
        overlay.Toggle();
    }
    if (techniqueKey != nullptr) {
        TakeTechnique(techniqueKey->technique);
    } else if (key == 'R') {
        ToggleReference();
    } else if (key == 'Q') {
        overlay.Show();  // a figure is for reading
        if (showingReference) {
            overlay.SetLine(kMeasureLine, "Q measures a technique: R goes back");
        } else {
            overlay.SetLine(kMeasureLine, "Q: measuring");
            measureAsked = true;
        }
    }
    if (overlay.Shown()) {
        // Figures start afresh: none of them mixes two techniques.
        frameMeter.Restart();
        lastClock = clock;
        overlay.SetLine(kFrameLine, "frame: measuring");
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
    overlay.SetLine(kTechniqueLine, "Reference");
    overlay.SetLine(kMeasureLine, "%d samples a texel, then bisection", kReferenceDensity);
    SetKeysHelp(overlay);
}

// The figure of the last Q stands for its view only: a drag, a resize or
// another technique asks for a new one.
void ParallaxDemo::ForgetMeasure()
{
    if (keysUsed && !showingReference) {
        overlay.SetLine(kMeasureLine, "%s", kMeasureHelp);
    }
}

// The reference and the technique drawn at the view as it stands and read
// back, r, g, b, a from the back buffer, which the frame then draws over;
// the measure the quality benchmark makes of the same two frames.
void ParallaxDemo::MeasureView()
{
    // This frame's time and the next one's, which this frame's length
    // brings, are no frame's.
    framesToSkip = 2;
    const GLhandleARB reference = techniques.Reference(shownProgram);
    if (reference == 0) {
        overlay.SetLine(kMeasureLine, "Q: no reference: %s", techniques.Refusal());
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::uint8_t* ours = new (std::nothrow) std::uint8_t[bytes];
    std::uint8_t* exact = new (std::nothrow) std::uint8_t[bytes];
    if (ours == nullptr || exact == nullptr) {
        delete[] ours;
        delete[] exact;
        overlay.SetLine(kMeasureLine, "Q: no memory for two frames");
        return;
    }
    // An error left from before would be taken for the read-back's.
    for (int n = 0; n < 16 && glGetError() != GL_NO_ERROR; ++n) {
    }
    const GLhandleARB measured = shownProgram;
    glUseProgramObjectARB(reference);
    DrawView(reference);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, exact);
    glUseProgramObjectARB(measured);
    DrawView(measured);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, ours);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        overlay.SetLine(kMeasureLine, "Q: read-back failed, error 0x%04X", static_cast<unsigned>(error));
    } else {
        lastMeasure = CompareWallFrames(ours, exact, width, height, 4);
        if (lastMeasure.wallPixels == 0) {
            overlay.SetLine(kMeasureLine, "Q: no wall in view to measure");
        } else if (std::isinf(lastMeasure.psnr)) {
            overlay.SetLine(kMeasureLine, "the same as the reference");
        } else {
            overlay.SetLine(kMeasureLine, "%.1f dB against the reference", lastMeasure.psnr);
        }
    }
    delete[] ours;
    delete[] exact;
}

// The overlay over the frame, drawn without the scene's program (an OpenGL
// before 2.0 has no other way to put it aside), which is in use again after.
void ParallaxDemo::DrawOverlay()
{
    const double frameSeconds = clock - lastClock;
    lastClock = clock;
    if (framesToSkip > 0) {
        --framesToSkip;
        frameMeter.Restart();
    } else if (frameMeter.AddFrame(frameSeconds)) {
        overlay.SetLine(kFrameLine, "frame %.2f ms", frameMeter.Milliseconds());
    }
    glUseProgramObjectARB(0);
    overlay.Draw(width, height);
    glUseProgramObjectARB(shownProgram);
}
