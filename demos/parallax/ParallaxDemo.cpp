#include "demos/parallax/ParallaxDemo.h"

#include "assets/DataFile.h"
#include "assets/LoadShader.h"
#include "assets/TgaImage.h"
#include "demos/parallax/HeightCorners.h"
#include "demos/parallax/InfoLog.h"
#include "geometry/MeshBuilders.h"
#include "shell/StartupFailure.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace {

const float OrbitRadius = 1.8f;
const float LightHeight = 7.0f;
const float ThirdOfADegree = 0.33333334f;  // degrees per pixel of camera drag
const float RadiansPerDegree = 0.017453292f;
const float LightGain = 0.1f;              // units per pixel of light drag
const int TextureSize = 512;
const int InfoLogCapacity = 128;

// Frees the owner's tangent array and nulls its pointer; harmless twice.
void DeleteTangents(Vector3** tangents)
{
    if (tangents == nullptr) {
        return;
    }
    delete[] *tangents;
    *tangents = nullptr;
}

// Names a data file the loaders refused, with their reason when they gave
// one ("... is a FIFO, not a regular file"), else with what failed.
void ReportFileFailure(const char* file, const char* failed)
{
    const char* reason = LastLoadFailure();
    if (reason != nullptr) {
        ReportStartupFailure("%s %s", file, reason);
    } else {
        ReportStartupFailure("%s %s", failed, file);
    }
}

// Loads one 512 x 512, 32-bit image, found in the working directory or
// beside the program, into a new texture bound on the active unit, and
// keeps its pixels in `image` for the caller to release. The upload is of a
// fixed size, so any other image is refused rather than read past its pixels.
bool LoadTexture(TgaImage& image, const char* name, GLuint& texture)
{
    const std::string found = FindDataFile(name);
    if (found.empty()) {
        ReportFileFailure(name, "cannot find");
        return false;
    }
    const char* file = found.c_str();
    if (!image.Load(file)) {
        ReportFileFailure(file, "cannot load");
        return false;
    }
    if (image.width != TextureSize || image.height != TextureSize || image.bitsPerPixel != 32 ||
        image.format != ImageFormat::Rgba || image.pixels == nullptr ||
        image.dataSize != static_cast<std::uint32_t>(TextureSize) * TextureSize * 4) {
        // What the file holds: the bits it stores per pixel, which the
        // description rounds (40 bits are described as 32) or replaces (a
        // greyscale file is described as 8 bits whatever it stores).
        const std::uint32_t pixelCount = std::uint32_t{image.width} * image.height;
        const unsigned storedBits = pixelCount != 0 ? static_cast<unsigned>(image.dataSize / pixelCount * 8) : 0;
        ReportStartupFailure("%s is a %u x %u %s image at %u bits per pixel, not a 512 x 512 colour image at 32 bits",
                             file, static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                             image.format == ImageFormat::Luminance ? "greyscale" : "colour", storedBits);
        image.Release();
        return false;
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TextureSize, TextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

// The march's heights from the loaded normal-and-height image, into a new
// texture bound on the active unit: nearest filtering, so that a lookup
// brings one texel's four heights as they are.
bool MakeHeightTexture(const TgaImage& image, GLuint& texture)
{
    std::unique_ptr<std::uint8_t[]> corners(new (std::nothrow) std::uint8_t[HeightCornersBytes(TextureSize)]);
    if (corners == nullptr) {
        ReportStartupFailure("cannot allocate the march's heights");
        return false;
    }
    BuildHeightCorners(image.pixels, TextureSize, corners.get());
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TextureSize, TextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, corners.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Compiles one source file, found as the images are, whose text is kept in
// `source` for the techniques made from it later. Accepted only when the
// compiler's log is empty: a warning refuses the shader as much as an error does.
bool CompileShader(GLenum type, const char* name, GLhandleARB& shader, std::string& source)
{
    const std::string found = FindDataFile(name);
    if (found.empty()) {
        ReportFileFailure(name, "cannot find");
        return false;
    }
    const char* file = found.c_str();
    char infoLog[InfoLogCapacity];
    GLint infoLogLength = InfoLogCapacity;
    shader = ReadShaderSource(file, source) ? CompileShaderSource(type, source, infoLog, &infoLogLength) : 0;
    if (shader == 0) {
        ReportFileFailure(file, "cannot read");
        return false;
    }
    if (infoLogLength > 0) {
        ReportStartupFailure("%s did not compile cleanly (its log is above)", file);
        PrintInfoLog(shader, (std::string(file) + " compiler log").c_str());
        return false;
    }
    return true;
}

// Every extension whose entry points or enumerants the scene uses, checked
// before any of them is called: a missing one would otherwise end the
// program inside the extension loader.
bool OffersWhatTheSceneUses()
{
    static const char* const Needed[] = {
        "GL_ARB_shader_objects",        // shader and program objects, uniforms
        "GL_ARB_vertex_shader",         // vertex shaders and generic vertex attributes
        "GL_ARB_fragment_shader",       // fragment shaders
        "GL_ARB_shading_language_100",  // the GLSL the sources are written in
    };
    for (const char* extension : Needed) {
        if (!GLeeEnabled(extension)) {
            ReportStartupFailure("the OpenGL context does not offer %s", extension);
            return false;
        }
    }
    if (!GLeeEnabled("GL_VERSION_1_3") && !GLeeEnabled("GL_ARB_multitexture")) {
        ReportStartupFailure("the OpenGL context offers neither OpenGL 1.3 nor GL_ARB_multitexture (glActiveTexture)");
        return false;
    }
    return true;
}

}  // namespace

ParallaxDemo::~ParallaxDemo()
{
    ReleaseAll();
}

bool ParallaxDemo::Init()
{
    if (!GLeeInit()) {
        ReportNoOpenGl();
        return false;
    }
    if (!OffersWhatTheSceneUses()) {
        return false;
    }
    clock = 0.0;
    PlaceAtStart();

    mesh = CreatePlane(1.0f, 1.0f, 1, 1);
    if (mesh == nullptr) {
        ReportStartupFailure("cannot build the surface");
        return false;
    }
    tangents = new (std::nothrow) Vector3[4];
    if (tangents == nullptr) {
        ReportStartupFailure("cannot allocate the tangents");
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        tangents[i].x = 1.0f;
    }

    {
        TgaImage image;
        if (!LoadTexture(image, ParallaxColorTextureFile, colorTexture)) {
            return false;
        }
        image.Release();
        if (!LoadTexture(image, ParallaxNormBumpTextureFile, normBumpTexture) ||
            !MakeHeightTexture(image, heightTexture)) {
            return false;
        }
        image.Release();
    }

    std::string vertexSource;
    std::string fragmentSource;
    if (!CompileShader(GL_VERTEX_SHADER_ARB, ParallaxVertexShaderFile, vertexShader, vertexSource)) {
        return false;
    }
    if (!CompileShader(GL_FRAGMENT_SHADER_ARB, ParallaxFragmentShaderFile, fragmentShader, fragmentSource)) {
        return false;
    }

    program = glCreateProgramObjectARB();
    glAttachObjectARB(program, vertexShader);
    glAttachObjectARB(program, fragmentShader);
    glLinkProgramARB(program);
    GLint linked = 0;
    glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (linked == 0) {
        ReportStartupFailure("%s and %s did not link (the log is above)", ParallaxVertexShaderFile,
                             ParallaxFragmentShaderFile);
        PrintInfoLog(program, "shader program link log");
        return false;
    }
    glUseProgramObjectARB(program);

    GLint location = glGetAttribLocationARB(program, "rm_Tangent");
    if (location < 0) {
        ReportStartupFailure("the shader program has no active attribute rm_Tangent");
        return false;
    }
    tangentLocation = static_cast<GLuint>(location);
    glEnableVertexAttribArrayARB(tangentLocation);
    glVertexAttribPointerARB(tangentLocation, 3, GL_FLOAT, GL_FALSE, 0, tangents);

    location = glGetUniformLocationARB(program, "TextureColor");
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glUniform1iARB(location, 0);

    // The march's heights on unit 2, before the normal-and-height image's
    // unit 1, which stays the active one as every frame has found it.
    location = glGetUniformLocationARB(program, "TextureHeights");
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, heightTexture);
    glUniform1iARB(location, 2);

    location = glGetUniformLocationARB(program, "TextureNormBump");
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, normBumpTexture);
    glUniform1iARB(location, 1);

    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        ReportStartupFailure("OpenGL reported error 0x%04X while setting up the scene", static_cast<unsigned>(error));
        return false;
    }

    // The start program is technique 7; the others are made when asked for.
    techniques.Begin(program, vertexShader, fragmentSource, tangentLocation);
    technique = kStartTechnique;
    showingReference = false;
    shownProgram = program;
    return true;
}

bool ParallaxDemo::Shutdown()
{
    ReleaseAll();
    return true;
}

void ParallaxDemo::ReleaseAll()
{
    techniques.Release();
    overlay.Release();
    difference.Release();
    shownProgram = 0;
    DeleteMesh(&mesh);
    DeleteTangents(&tangents);
    if (vertexShader != 0) {
        glDeleteObjectARB(vertexShader);
        vertexShader = 0;
    }
    if (fragmentShader != 0) {
        glDeleteObjectARB(fragmentShader);
        fragmentShader = 0;
    }
    if (program != 0) {
        glDeleteObjectARB(program);
        program = 0;
    }
    if (colorTexture != 0) {
        glDeleteTextures(1, &colorTexture);
        colorTexture = 0;
    }
    if (normBumpTexture != 0) {
        glDeleteTextures(1, &normBumpTexture);
        normBumpTexture = 0;
    }
    if (heightTexture != 0) {
        glDeleteTextures(1, &heightTexture);
        heightTexture = 0;
    }
}

void ParallaxDemo::Resize(int newWidth, int newHeight)
{
    if (newHeight == 0) {
        newHeight = 1;
    }
    width = newWidth;
    height = newHeight;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 1000.0);
    ForgetMeasure();
}

void ParallaxDemo::Advance(double seconds)
{
    clock += seconds;
}

void ParallaxDemo::Render()
{
    if (measureAsked) {
        // Before the frame's own drawing, so the frame shown is the usual one.
        measureAsked = false;
        MeasureView();
    }
    if (showingDifference && differenceStale) {
        RefreshDifference();
    }
    if (showingDifference) {
        // The difference image in place of the wall, with the fixed function.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgramObjectARB(0);
        glActiveTexture(GL_TEXTURE0);
        difference.Draw(width, height);
        glActiveTexture(GL_TEXTURE1);
        glUseProgramObjectARB(shownProgram);
    } else {
        DrawView(shownProgram);
    }
    if (overlay.Shown()) {
        DrawOverlay();
    }
}

// The frame with the program `drawn`, which is in use.
void ParallaxDemo::DrawView(GLhandleARB drawn)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The eye from the float radius and angles in double precision, each
    // component rounded once to a float: gluLookAt and the uniform get the
    // same floats, and every build the same ones.
    const double radius = static_cast<double>(OrbitRadius);
    const double polar = static_cast<double>(cameraPolar);
    const double azimuth = static_cast<double>(cameraAzimuth);
    const float ex = static_cast<float>(radius * std::sin(polar) * std::cos(azimuth));
    const float ey = static_cast<float>(radius * std::sin(polar) * std::sin(azimuth));
    const float ez = static_cast<float>(radius * std::cos(polar));

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(ex, ey, ez, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);

    glUniform3fARB(glGetUniformLocationARB(drawn, "v3LightPos"), lightX, LightHeight, lightZ);
    // The shader interface carries the eye with its third component negated,
    // the form shaders written for this program expect; ours negates it back.
    glUniform3fARB(glGetUniformLocationARB(drawn, "v3ViewPosition"), ex, ey, -ez);
    if (reliefChanged) {
        // Each program keeps its own uniforms, and the start's are 0: given
        // only once a key has changed them, so the start frame is as it was.
        glUniform1fARB(glGetUniformLocationARB(drawn, "fDepthChange"), relief.DepthChange());
        glUniform1fARB(glGetUniformLocationARB(drawn, "fStepsChange"), relief.StepsChange());
    }

    glEnable(GL_CULL_FACE);
    mesh->Draw(false, true, false, true);
}

// The start's camera and light, and no drags since.
void ParallaxDemo::PlaceAtStart()
{
    cameraAzimuth = kStartAzimuth;
    cameraPolar = kStartPolar;
    lightX = kStartLightX;
    lightZ = kStartLightZ;
    cameraDrag = Drag();
    lightDrag = Drag();
}

// Both drags multiply pixels by gains held as floats, in double precision,
// where the products keep every bit, and round the sum once into the float
// field: a drag moves the camera or the light by the same amount on every
// build, and long drags add no rounding of their own.
void ParallaxDemo::RotateCamera(int dx, int dy)
{
    const double third = static_cast<double>(ThirdOfADegree);
    const double toRadians = static_cast<double>(RadiansPerDegree);
    cameraAzimuth = static_cast<float>(static_cast<double>(cameraAzimuth) + dx * third * toRadians);
    cameraPolar = static_cast<float>(static_cast<double>(cameraPolar) + dy * third * toRadians);
    cameraDrag.dx += dx;
    cameraDrag.dy += dy;
    ForgetMeasure();
}

void ParallaxDemo::MoveLight(int dx, int dy)
{
    lightX = static_cast<float>(static_cast<double>(lightX) + static_cast<double>(LightGain) * dx);
    lightZ = static_cast<float>(static_cast<double>(lightZ) + static_cast<double>(LightGain) * dy);
    lightDrag.dx += dx;
    lightDrag.dy += dy;
    ForgetMeasure();
}
