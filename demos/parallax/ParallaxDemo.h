// The scene of Brightfold: one square surface drawn through a parallax
// occlusion mapping shader program, seen from a camera that orbits it under
// left-button drags and lit by a light that moves under right-button drags.
//
// Keys 1 to 7 choose the technique (the technique table, Techniques.h),
// from the texture alone to our relief with its self-shadow (7, the
// start), R shows the converged reference and Q measures the view against
// it (and the techniques without self-shadow against it without its own),
// D shows where the technique is wrong, [ ] and - = change the relief's
// depth and the march's steps, and 0 or Home go back to the start's camera
// and light (the keys: BrightfoldInput.h), so that a learner sees what each step
// buys; the overlay names the technique with its figures, the view in the
// quality benchmark's terms and the relief. Until one of the keys is
// pressed the scene draws exactly its start frame.
#pragma once

#include "demos/parallax/DifferenceImage.h"
#include "demos/parallax/ParallaxFiles.h"  // the files Init reads
#include "demos/parallax/PixelBuffer.h"
#include "demos/parallax/Relief.h"
#include "demos/parallax/TechniquePrograms.h"
#include "demos/parallax/WallMetrics.h"
#include "geometry/Mesh.h"
#include "geometry/Vector3.h"
#include "overlay/FrameMeter.h"
#include "overlay/Overlay.h"
#include "platform/GLee.h"
#include "shell/Demo.h"

#include <string>

class ParallaxDemo : public Demo {
public:
    ParallaxDemo() {}
    // Releases whatever a failed Init left behind; after Shutdown it holds nothing.
    ~ParallaxDemo() override;

    bool Init();
    bool Shutdown();
    void Resize(int newWidth, int newHeight);
    void Advance(double seconds);
    void Render();

    // Left-button drag: moves the eye over the sphere, a third of a degree per pixel.
    void RotateCamera(int dx, int dy);
    // Right-button drag: moves the light 0.1 units per pixel in x and z.
    void MoveLight(int dx, int dy);

    // Key hook: the technique table's keys ('1' to '7') choose the technique, 'R' shows the converged
    // reference and hides it again, 'Q' measures the view against the
    // reference on the next frame, 'D' shows the difference image and the
    // picture again, '[' ']' '-' '=' change the relief and the steps, '0'
    // and Home return the camera and the light to the start, 'H' hides and
    // shows the overlay (BrightfoldInput.h). The first of them shows the
    // overlay, and so do Q, D and a refused key, whose answer is there.
    void KeyDown(int key);

    // The start's camera and light: Init's, and what 0 and Home go back to.
    static constexpr float kStartAzimuth = -1.5707964f;
    static constexpr float kStartPolar = 1.5707964f;
    static constexpr float kStartLightX = 50.0f;
    static constexpr float kStartLightZ = 0.0f;

    // Init sets these to their start values; the same values here keep a drag
    // that arrives before Init from reading indeterminate floats.
    float cameraAzimuth = kStartAzimuth;  // radians about +Z, from +X towards +Y
    float cameraPolar = kStartPolar;      // radians from +Z
    float lightX = kStartLightX;
    float lightZ = kStartLightZ;

    // The drags since the start (or since 0 or Home), in client pixels: the
    // numbers parallax_quality --camera DX DY --light DX DY takes for this
    // view.
    struct Drag {
        int dx = 0, dy = 0;
    };
    Drag cameraDrag;
    Drag lightDrag;

    // Owned resources. Null or 0 until Init makes them, again after Shutdown.
    Mesh* mesh = nullptr;
    Vector3* tangents = nullptr;
    GLhandleARB vertexShader = 0;
    GLhandleARB fragmentShader = 0;
    GLhandleARB program = 0;
    GLuint colorTexture = 0;
    GLuint normBumpTexture = 0;
    // The march's heights (HeightCorners.h), made from the normal-and-height
    // image, on unit 2 with nearest filtering.
    GLuint heightTexture = 0;

    // The technique chosen with the keys, and whether R shows the reference
    // in its place.
    Technique technique = kStartTechnique;
    bool showingReference = false;
    GLhandleARB shownProgram = 0;  // the program in use: `program` at the start
    TechniquePrograms techniques;

    // Q's last figures: the view against the reference, and for a
    // technique without self-shadow against the reference without it; 0
    // pixels before the first measure, and for the second when there is none.
    FrameComparison lastMeasure;
    FrameComparison lastShadowFreeMeasure;

    // The relief's depth and the march's steps, the start's until a key
    // changes them; once one has, every frame gives the program both.
    Relief relief;
    bool reliefChanged = false;

    // D: the difference image in place of the picture, made again for
    // every new view.
    bool showingDifference = false;
    DifferenceImage difference;

    Overlay overlay;  // the technique and its figures, top left

    // The overlay's lines.
    static constexpr int kTechniqueLine = 0;
    static constexpr int kMeasureLine = 1;     // Q's figure against the reference
    static constexpr int kShadowFreeLine = 2;  // and against it without self-shadow, for a technique without
    static constexpr int kFrameLine = 3;
    static constexpr int kViewLine = 4;        // the view as parallax_quality's arguments
    static constexpr int kReliefLine = 5;      // the depth and the steps
    static constexpr int kKeysLine = 6;        // the keys, or why one was refused
    static constexpr int kDifferenceLine = 7;  // D's legend, while it shows
    static_assert(kDifferenceLine < Overlay::kLines, "the overlay holds Brightfold's lines");

private:
    void ReleaseAll();
    void PlaceAtStart();
    void DrawView(GLhandleARB drawn);

    // The key hooks' work (ParallaxKeys.cpp).
    bool TakeTechnique(Technique wanted);
    void ToggleReference();
    void ToggleDifference();
    void ReturnToStart();
    void ChangeRelief(int key);
    void Use(GLhandleARB drawn);
    bool ReadView(GLhandleARB drawn, PixelBuffer& into);
    void MeasureView();
    void RefreshDifference();
    bool MakeDifference();
    void ForgetMeasure();
    void SetViewLines();
    void DrawOverlay();

    GLuint tangentLocation = 0;
    bool keysUsed = false;       // a key of ours was pressed: the overlay is in use
    bool measureAsked = false;   // Q was pressed: the next frame measures first
    bool differenceStale = false;  // the view changed under D: the next frame makes it again
    PixelBuffer ours, exact, shadowFree, heat;  // frames read back for Q and D
    int framesToSkip = 0;        // frames whose time a measure made long
    FrameMeter frameMeter;
    double lastClock = 0.0;      // clock at the last measured frame
};
