// The scene of Brightfold: one square surface drawn through a parallax
// occlusion mapping shader program, seen from a camera that orbits it under
// left-button drags and lit by a light that moves under right-button drags.
//
// Keys 1 to 7 choose the technique (the technique table, Techniques.h),
// from the texture alone to our relief with its self-shadow (7, the
// start), R shows the converged reference and
// Q measures the view against it, so that a learner sees what each step
// buys; the overlay names the technique with its figures. Until one of the
// keys is pressed the scene draws exactly its start frame.
#pragma once

#include "demos/parallax/ParallaxFiles.h"  // the files Init reads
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
    // reference on the next frame, 'H' hides and shows the overlay. The
    // first of them shows the overlay, and so do Q and a refused key, whose
    // answer is there.
    void KeyDown(int key);

    // Init sets these to their start values; the same values here keep a drag
    // that arrives before Init from reading indeterminate floats.
    float cameraAzimuth = -1.5707964f;  // radians about +Z, from +X towards +Y
    float cameraPolar = 1.5707964f;     // radians from +Z
    float lightX = 50.0f;
    float lightZ = 0.0f;

    // Owned resources. Null or 0 until Init makes them, again after Shutdown.
    Mesh* mesh = nullptr;
    Vector3* tangents = nullptr;
    GLhandleARB vertexShader = 0;
    GLhandleARB fragmentShader = 0;
    GLhandleARB program = 0;
    GLuint colorTexture = 0;
    GLuint normBumpTexture = 0;

    // The technique chosen with the keys, and whether R shows the reference
    // in its place.
    Technique technique = kStartTechnique;
    bool showingReference = false;
    GLhandleARB shownProgram = 0;  // the program in use: `program` at the start
    TechniquePrograms techniques;

    // Q's last figure: the view's PSNR against the reference, in dB, and
    // over how many wall pixels; 0 pixels before the first measure.
    FrameComparison lastMeasure;

    Overlay overlay;  // the technique and its figures, top left

private:
    void ReleaseAll();
    void DrawView(GLhandleARB drawn);

    // The key hooks' work (ParallaxKeys.cpp).
    bool TakeTechnique(Technique wanted);
    void ToggleReference();
    void Use(GLhandleARB drawn);
    void MeasureView();
    void ForgetMeasure();
    void DrawOverlay();

    GLuint tangentLocation = 0;
    bool keysUsed = false;       // a key of ours was pressed: the overlay is in use
    bool measureAsked = false;   // Q was pressed: the next frame measures first
    int framesToSkip = 0;        // frames whose time a measure made long
    FrameMeter frameMeter;
    double lastClock = 0.0;      // clock at the last measured frame
};
