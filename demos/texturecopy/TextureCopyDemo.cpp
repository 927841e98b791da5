#include "demos/texturecopy/TextureCopyDemo.h"

#include "demos/texturecopy/GlutStartup.h"
#include "demos/texturecopy/MirrorcopyInput.h"
#include "overlay/KeysLine.h"
#include "platform/GLee.h"
#include "shell/StartupFailure.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdio>

namespace {

// Written by the read-back and read by the upload of the same frame; static
// so no frame allocates, and zero before the first read-back.
std::uint8_t CopyBuffer[kCopySide * kCopySide * 3];

// The frame-rate text, formatted with a bound so no value can overrun it.
char FpsBuffer[32];

// The overlay's lines.
constexpr int kPathLine = 0;
constexpr int kCostLine = 1;
constexpr int kFrameLine = 2;
constexpr int kViewLine = 3;
constexpr int kKeysLine = 4;
constexpr int kPauseLine = 5;  // only while P holds the bob

void SetKeysLine(Overlay& overlay)
{
    overlay.SetLine(kKeysLine, "%s", KeysLine(kMirrorcopyInput.keys, Overlay::kLineChars).c_str());
}

// One degree for every three pixels of drag: the pixels times 1/3 held as a
// float, exact in double precision and rounded once, so glRotatef gets the
// same angle on every build.
float DragDegrees(float pixels)
{
    return static_cast<float>(static_cast<double>(pixels) * static_cast<double>(1.0f / 3.0f));
}

// An angle of glRotatef's as the overlay shows it: whole degrees within a
// turn, 0 to 359.
int ShownDegrees(float pixels)
{
    const long degrees = std::lround(std::fmod(static_cast<double>(DragDegrees(pixels)), 360.0));
    return static_cast<int>((degrees % 360 + 360) % 360);
}

}  // namespace

const std::uint8_t* CopiedPixels()
{
    return CopyBuffer;
}

const char* FpsText()
{
    return FpsBuffer;
}

TextureCopyDemo::~TextureCopyDemo() {}

bool TextureCopyDemo::Init()
{
    if (!GLeeInit()) {
        ReportNoOpenGl();
        return false;
    }
    if (!GlutStarted()) {
        ReportStartupFailure("GLUT was not started");  // StartGlut has said why, when it was asked
        return false;
    }
    clock = 0.0;
    heldSeconds = 0.0;
    paused = false;
    overlay.ClearLine(kPauseLine);
    fpsMark = 0.0;
    fps = 0.0;
    frameCount = 0;
    teapotDragX = 0.0f;
    teapotDragY = 0.0f;
    dodecahedronDragX = 0.0f;
    dodecahedronDragY = 0.0f;
    // A second start goes back to the first path, on the default texture.
    if (copyPath != CopyPath::TexImage || copyTexture != 0) {
        copyPath = CopyPath::TexImage;
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    return true;
}

bool TextureCopyDemo::Shutdown()
{
    // The GL objects the copy path keys and the overlay made, if any.
    targets[0].Release();
    targets[1].Release();
    if (copyTexture != 0) {
        glDeleteTextures(1, &copyTexture);
        copyTexture = 0;
    }
    copyTimer.Release();
    overlay.Release();
    return true;
}

void TextureCopyDemo::Resize(int clientWidth, int clientHeight)
{
    width = clientWidth;
    height = clientHeight == 0 ? 1 : clientHeight;
}

void TextureCopyDemo::Advance(double seconds)
{
    clock += seconds;
    if (paused) {
        heldSeconds += seconds;
    }
}

void TextureCopyDemo::RotateTeapot(int dx, int dy)
{
    teapotDragX += static_cast<float>(dx);
    teapotDragY += static_cast<float>(dy);
}

void TextureCopyDemo::RotateDodecahedron(int dx, int dy)
{
    dodecahedronDragX += static_cast<float>(dx);
    dodecahedronDragY += static_cast<float>(dy);
}

void TextureCopyDemo::Render()
{
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat green[4] = {0.5f, 1.0f, 0.5f, 1.0f};

    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50.0f);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);

    // First pass: the dodecahedron on pink, whole window cleared (or, on
    // the framebuffer path, the texture itself). The overlay's cost is of
    // this pass and the copy together, the same span on every path.
    const bool measuring = overlay.Shown();
    glClearColor(1.0f, 0.5f, 0.5f, 1.0f);
    if (measuring) {
        copyTimer.Begin();
    }
    if (copyPath == CopyPath::Framebuffer) {
        // Not bound while drawn into: a texture must not feed its own pass.
        glBindTexture(GL_TEXTURE_2D, 0);
        targets[activeTarget].Bind();
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, green);
    glDisable(GL_TEXTURE_2D);
    RenderOffscreen();
    CopyIntoTexture();
    if (measuring) {
        copyTimer.End();
    }

    // Second pass: the dodecahedron wiped, the textured teapot drawn.
    glClearColor(0.7f, 0.3f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    RenderMain();

    DrawFps();
    if (measuring) {
        ShowFigures();
        ShowView();
    }
    overlay.Draw(width, height);
}

void TextureCopyDemo::CopyIntoTexture()
{
    switch (copyPath) {
    case CopyPath::TexImage:
        // Back buffer to memory, memory to the default texture's image.
        glReadPixels(0, 0, kCopySide, kCopySide, GL_RGB, GL_UNSIGNED_BYTE, CopyBuffer);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kCopySide, kCopySide, 0, GL_RGB, GL_UNSIGNED_BYTE, CopyBuffer);
        break;
    case CopyPath::TexSubImage:
        // The same trip through memory, into the image the texture has.
        glReadPixels(0, 0, kCopySide, kCopySide, GL_RGB, GL_UNSIGNED_BYTE, CopyBuffer);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kCopySide, kCopySide, GL_RGB, GL_UNSIGNED_BYTE, CopyBuffer);
        break;
    case CopyPath::CopyTexSubImage:
        // From the back buffer into the texture, inside the GL.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kCopySide, kCopySide);
        break;
    case CopyPath::Framebuffer:
        // Nothing to copy: the pass drew into the texture.
        targets[activeTarget].Unbind();
        glBindTexture(GL_TEXTURE_2D, copyTexture);
        break;
    }
}

// The path's name is its key's in the key table.
const char* TextureCopyDemo::PathName(CopyPath path)
{
    const KeyInfo* key = FindKey(kMirrorcopyInput.keys, '0' + static_cast<int>(path));
    return key != nullptr ? key->name : "";
}

void TextureCopyDemo::KeyDown(int key)
{
    const KeyInfo* info = FindKey(kMirrorcopyInput.keys, key);
    if (info == nullptr) {
        return;
    }
    const bool pathKey = key >= '1' && key <= '4';
    const bool wasShown = overlay.Shown();
    if (!keysUsed) {
        // The first key shows the overlay, H included.
        keysUsed = true;
        overlay.SetLine(kPathLine, "%d: %s", static_cast<int>(copyPath), PathName(copyPath));
        SetKeysLine(overlay);
        overlay.SetHelp(kMirrorcopyInput.keys);
        overlay.Show();
    } else if (key == 'H') {
        overlay.Toggle();
    }
    if (info->code == kHelpKey.code) {
        overlay.ToggleHelp();
    }
    if (pathKey && !TakePath(static_cast<CopyPath>(key - '0'))) {
        overlay.Show();  // a refusal is for reading
    } else if (key == 'P') {
        paused = !paused;
        if (paused) {
            overlay.SetLine(kPauseLine, "bob paused: P goes on");
        } else {
            overlay.ClearLine(kPauseLine);
        }
    } else if (key == keycode::kHome) {
        // The start's view: neither object turned, the bob where it started.
        teapotDragX = 0.0f;
        teapotDragY = 0.0f;
        dodecahedronDragX = 0.0f;
        dodecahedronDragY = 0.0f;
        heldSeconds = clock;
    }
    if (overlay.Shown() && (pathKey || !wasShown)) {
        // Figures start afresh, after a warm-up: none of them mixes two
        // paths or a hidden spell, or holds a path's first frames.
        copyTimer.Restart();
        copyFigure = -1.0;
        warmupFrames = kWarmupFrames;
        frameMeter.Restart();
        lastClock = clock;
        overlay.SetLine(kCostLine, "to texture: warming up");
        overlay.SetLine(kFrameLine, "frame: measuring");
    }
}

bool TextureCopyDemo::TakePath(CopyPath path)
{
    const int key = static_cast<int>(path);
    // Every path starts on a texture of its own, made now, so that none
    // inherits what another did to its texture (a framebuffer attachment,
    // an image already allocated): its figures do not depend on the keys
    // pressed before.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    const char* refused = texture == 0 ? "no texture could be made" : nullptr;
    TextureTarget& spare = targets[1 - activeTarget];
    if (refused == nullptr) {
        glBindTexture(GL_TEXTURE_2D, texture);
        if (path != CopyPath::TexImage) {
            // Paths 2 to 4 rewrite an image allocated once, here.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kCopySide, kCopySide, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (path == CopyPath::Framebuffer) {
            refused = spare.Create(texture, kCopySide, kCopySide);
        }
    }
    if (refused != nullptr) {
        // The path in use stays, on its own texture, and the overlay says why.
        if (texture != 0) {
            glDeleteTextures(1, &texture);
        }
        glBindTexture(GL_TEXTURE_2D, copyTexture);
        overlay.SetLine(kKeysLine, "key %d refused: %s", key, refused);
        return false;
    }
    // The path before goes, with what it made.
    targets[activeTarget].Release();
    if (copyTexture != 0) {
        glDeleteTextures(1, &copyTexture);
    }
    if (path == CopyPath::Framebuffer) {
        activeTarget = 1 - activeTarget;
    }
    copyTexture = texture;
    copyPath = path;
    glBindTexture(GL_TEXTURE_2D, copyTexture);
    overlay.SetLine(kPathLine, "%d: %s", key, PathName(path));
    SetKeysLine(overlay);
    return true;
}

// The overlay's figures, renewed every half second of frames.
void TextureCopyDemo::ShowFigures()
{
    const double frameSeconds = clock - lastClock;
    lastClock = clock;
    if (warmupFrames > 0) {
        // What the path's first frames cost (a driver settling its new
        // objects) is no figure of the path's: forgotten, also what is
        // still on its way from the GL.
        if (--warmupFrames == 0) {
            copyTimer.Restart();
            frameMeter.Restart();
            overlay.SetLine(kCostLine, "to texture: measuring");
        }
        return;
    }
    if (!frameMeter.AddFrame(frameSeconds)) {
        return;
    }
    const double copyMs = copyTimer.TakeMilliseconds(-1.0);
    if (copyMs >= 0.0) {
        copyFigure = copyMs;
        overlay.SetLine(kCostLine, "to texture %.3f ms, %s", copyMs, copyTimer.Measures());
    }
    overlay.SetLine(kFrameLine, "frame %.2f ms", frameMeter.Milliseconds());
}

// The two objects' turns, about the y axis and then the x axis, in the
// degrees glRotatef gets.
void TextureCopyDemo::ShowView()
{
    overlay.SetLine(kViewLine, "teapot %d %d, dodecahedron %d %d deg", ShownDegrees(teapotDragX),
                    ShownDegrees(teapotDragY), ShownDegrees(dodecahedronDragX), ShownDegrees(dodecahedronDragY));
}

void TextureCopyDemo::RenderOffscreen()
{
    glViewport(0, 0, kCopySide, kCopySide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    // The bob comes first, so it is vertical whatever the orientation. Its
    // float amplitude meets the sine in double precision and the offset is
    // rounded once, like every other product of a float constant here.
    const float bob = static_cast<float>(static_cast<double>(0.2f) * std::sin(5.0 * MotionSeconds()));
    glTranslatef(0.0f, bob, 0.0f);
    glRotatef(DragDegrees(dodecahedronDragX), 0.0f, 1.0f, 0.0f);
    glRotatef(DragDegrees(dodecahedronDragY), 1.0f, 0.0f, 0.0f);
    glutSolidDodecahedron();
}

void TextureCopyDemo::RenderMain()
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 4.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glRotatef(DragDegrees(teapotDragX), 0.0f, 1.0f, 0.0f);
    glRotatef(DragDegrees(teapotDragY), 1.0f, 0.0f, 0.0f);
    glutSolidTeapot(1.0);
}

void TextureCopyDemo::DrawFps()
{
    // The rate follows scene time, updated on every 100th frame.
    ++frameCount;
    if (frameCount == 100) {
        frameCount = 0;
        fps = 100.0 / (clock - fpsMark);
        fpsMark = clock;
    }

    glPushMatrix();  // the teapot's modelview
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 100.0, 0.0, 100.0, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos2f(0.0f, 0.0f);
    std::snprintf(FpsBuffer, sizeof FpsBuffer, "FPS=%.2f", fps);
    for (const char* character = FpsBuffer; *character != '\0'; ++character) {
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, static_cast<unsigned char>(*character));
    }

    glPopMatrix();
}
