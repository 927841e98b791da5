// Mirrorcopy's keys on a real context: the start frame call for call, which
// the recorder takes natively only; the cases the browser runs too are
// MirrorcopyKeyCases.cpp.
#include "tests/support/RecordedFrame.h"
#include "tests/texturecopy/MirrorcopyWindow.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using glrecord::Call;

// The frame the scene draws without keys, call for call, from its state.
std::vector<std::string> ExpectedFrame(const TextureCopyDemo& scene, const char* fpsText)
{
    const float white[4] = {1, 1, 1, 1};
    const float green[4] = {0.5f, 1, 0.5f, 1};
    const float third = 1.0f / 3.0f;
    const auto degrees = [third](float pixels) {
        return static_cast<float>(static_cast<double>(pixels) * static_cast<double>(third));
    };
    const float bob = static_cast<float>(static_cast<double>(0.2f) * std::sin(5.0 * scene.clock));
    std::vector<std::string> calls = {
        Call("glMaterialfv", GL_FRONT_AND_BACK, GL_SPECULAR, white),
        Call("glMaterialf", GL_FRONT_AND_BACK, GL_SHININESS, 50.0f),
        Call("glEnable", GL_LIGHT0),
        Call("glEnable", GL_LIGHTING),
        Call("glEnable", GL_DEPTH_TEST),
        Call("glClearColor", 1.0f, 0.5f, 0.5f, 1.0f),
        Call("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
        Call("glMaterialfv", GL_FRONT_AND_BACK, GL_DIFFUSE, green),
        Call("glDisable", GL_TEXTURE_2D),
        // The dodecahedron's pass.
        Call("glViewport", 0, 0, 256, 256),
        Call("glMatrixMode", GL_PROJECTION),
        Call("glLoadIdentity"),
        Call("gluPerspective", 45.0, 1.0, 1.0, 1000.0),
        Call("glMatrixMode", GL_MODELVIEW),
        Call("glLoadIdentity"),
        Call("gluLookAt", 0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0),
        Call("glTranslatef", 0.0f, bob, 0.0f),
        Call("glRotatef", degrees(scene.dodecahedronDragX), 0.0f, 1.0f, 0.0f),
        Call("glRotatef", degrees(scene.dodecahedronDragY), 1.0f, 0.0f, 0.0f),
        Call("glutSolidDodecahedron"),
        // The copy.
        Call("glReadPixels", 0, 0, 256, 256, GL_RGB, GL_UNSIGNED_BYTE, static_cast<const void*>(CopiedPixels())),
        Call("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE,
             static_cast<const void*>(CopiedPixels())),
        Call("glClearColor", 0.7f, 0.3f, 0.3f, 1.0f),
        Call("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
        Call("glEnable", GL_TEXTURE_2D),
        Call("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE),
        Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR),
        Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR),
        Call("glMaterialfv", GL_FRONT_AND_BACK, GL_DIFFUSE, white),
        // The teapot's pass.
        Call("glViewport", 0, 0, scene.width, scene.height),
        Call("glMatrixMode", GL_PROJECTION),
        Call("glLoadIdentity"),
        Call("gluPerspective", 45.0, static_cast<double>(scene.width) / scene.height, 1.0, 1000.0),
        Call("glMatrixMode", GL_MODELVIEW),
        Call("glLoadIdentity"),
        Call("gluLookAt", 0.0, 0.0, 4.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0),
        Call("glRotatef", degrees(scene.teapotDragX), 0.0f, 1.0f, 0.0f),
        Call("glRotatef", degrees(scene.teapotDragY), 1.0f, 0.0f, 0.0f),
        Call("glutSolidTeapot", 1.0),
        // The read-out.
        Call("glPushMatrix"),
        Call("glMatrixMode", GL_PROJECTION),
        Call("glLoadIdentity"),
        Call("glOrtho", 0.0, 100.0, 0.0, 100.0, -100.0, 100.0),
        Call("glMatrixMode", GL_MODELVIEW),
        Call("glLoadIdentity"),
        Call("glDisable", GL_LIGHTING),
        Call("glDisable", GL_TEXTURE_2D),
        Call("glColor3f", 1.0f, 1.0f, 1.0f),
        Call("glRasterPos2f", 0.0f, 0.0f),
    };
    for (const char* c = fpsText; *c != '\0'; ++c) {
        calls.push_back(Call("glutBitmapCharacter", static_cast<const void*>(GLUT_BITMAP_HELVETICA_18),
                             static_cast<int>(*c)));
    }
    calls.push_back(Call("glPopMatrix"));
    return calls;
}

// The window with the GL call recorder, stopped also when a test
// fails while it records.
class MirrorcopyStartFrame : public MirrorcopyWindow {
protected:
    void TearDown() override
    {
        glrecord::Stop();
        MirrorcopyWindow::TearDown();
    }

    std::vector<std::string> RecordFrame(double seconds = 0.0) { return ::RecordFrame(*this, seconds); }
};

// Until a key is pressed the frame is the one the scene always drew, call
// for call, at the start and after time and drags; pressing 1 (the start's
// own path) and then H (hiding the overlay) leaves it so: hidden, the
// overlay makes no call, and neither do its meters.
TEST_F(MirrorcopyStartFrame, WithoutKeysTheFrameIsTheStartFrameCallForCall)
{
    std::vector<std::string> calls = RecordFrame();
    EXPECT_EQ(glrecord::FirstDifference(calls, ExpectedFrame(*scene, "FPS=0.00")), "");

    scene->RotateTeapot(37, -12);
    scene->RotateDodecahedron(-5, 90);
    calls = RecordFrame(1.7);
    EXPECT_EQ(glrecord::FirstDifference(calls, ExpectedFrame(*scene, "FPS=0.00")), "");

    scene->KeyDown('1');
    calls = RecordFrame(0.01);
    EXPECT_NE(glrecord::FirstDifference(calls, ExpectedFrame(*scene, "FPS=0.00")), "") << "the overlay draws";
    scene->KeyDown('H');
    calls = RecordFrame(0.01);
    EXPECT_EQ(glrecord::FirstDifference(calls, ExpectedFrame(*scene, "FPS=0.00")), "");
}

}  // namespace
