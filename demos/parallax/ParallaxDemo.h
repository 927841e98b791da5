// The scene of Brightfold: one square surface drawn through a parallax
// occlusion mapping shader program, seen from a camera that orbits it under
// left-button drags and lit by a light that moves under right-button drags.
#pragma once

#include "geometry/Mesh.h"
#include "geometry/Vector3.h"
#include "platform/GLee.h"
#include "shell/Demo.h"

// The four files the scene reads from the working directory.
extern const char* const ParallaxColorTextureFile;    // "parallax_color_texture.tga"
extern const char* const ParallaxNormBumpTextureFile; // "parallax_normbump_texture.tga"
extern const char* const ParallaxVertexShaderFile;    // "parallax_vert_shad.txt"
extern const char* const ParallaxFragmentShaderFile;  // "parallax_frag_shad.txt"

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

private:
    void ReleaseAll();
};
