// The fixture of Brightfold's key tests: the parallax scene in a real
// window on the generated wall, the frame it draws without keys call for
// call, and helpers that place the view and press keys as a user would.
#pragma once

#include "tests/parallax/ParallaxSceneFixture.h"
#include "tests/support/RecordedFrame.h"
#include "tools/parallax-quality/DataFolder.h"
#include "tools/parallax-quality/FrameMetrics.h"

#include <cmath>
#include <string>
#include <vector>

// A grazing view from below and to the left, with the start light low on the
// right: every step of the techniques shows there.
constexpr int kCameraDx = -60;
constexpr int kCameraDy = 220;

// The frame the scene draws without keys, call for call, from its state.
inline std::vector<std::string> ExpectedFrame(const ParallaxDemo& scene)
{
    using glrecord::Call;
    const double radius = static_cast<double>(1.8f);
    const float ex = static_cast<float>(radius * std::sin(static_cast<double>(scene.cameraPolar)) *
                                        std::cos(static_cast<double>(scene.cameraAzimuth)));
    const float ey = static_cast<float>(radius * std::sin(static_cast<double>(scene.cameraPolar)) *
                                        std::sin(static_cast<double>(scene.cameraAzimuth)));
    const float ez = static_cast<float>(radius * std::cos(static_cast<double>(scene.cameraPolar)));
    const Mesh& mesh = *scene.mesh;
    return {
        Call("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
        Call("glMatrixMode", GL_MODELVIEW),
        Call("glLoadIdentity"),
        Call("gluLookAt", static_cast<double>(ex), static_cast<double>(ey), static_cast<double>(ez), 0.0, 0.0, 0.0,
             0.0, 0.0, 1.0),
        Call("glGetUniformLocationARB", scene.program, "v3LightPos"),
        Call("glUniform3fARB", glGetUniformLocationARB(scene.program, "v3LightPos"), scene.lightX, 7.0f, scene.lightZ),
        Call("glGetUniformLocationARB", scene.program, "v3ViewPosition"),
        Call("glUniform3fARB", glGetUniformLocationARB(scene.program, "v3ViewPosition"), ex, ey, -ez),
        Call("glEnable", GL_CULL_FACE),
        Call("glDisableClientState", GL_VERTEX_ARRAY),
        Call("glDisableClientState", GL_COLOR_ARRAY),
        Call("glDisableClientState", GL_NORMAL_ARRAY),
        Call("glDisableClientState", GL_TEXTURE_COORD_ARRAY),
        Call("glEnableClientState", GL_VERTEX_ARRAY),
        Call("glVertexPointer", 3, GL_FLOAT, 0, static_cast<const void*>(mesh.positions)),
        Call("glEnableClientState", GL_NORMAL_ARRAY),
        Call("glNormalPointer", GL_FLOAT, 0, static_cast<const void*>(mesh.normals)),
        Call("glEnableClientState", GL_TEXTURE_COORD_ARRAY),
        Call("glTexCoordPointer", 2, GL_FLOAT, 0, static_cast<const void*>(mesh.texCoords)),
        Call("glDrawElements", GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, static_cast<const void*>(mesh.indices)),
    };
}

// Pixels where the wall is: not the black background.
inline long Wall(const RgbImage& frame)
{
    return WallPixels(frame);
}

// Pixels that are background in one frame and wall in the other.
inline int OutlineDifference(const RgbImage& a, const RgbImage& b)
{
    int count = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            count += IsBackground(a.Pixel(x, y)) != IsBackground(b.Pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

class BrightfoldKeys : public BrightfoldScene {
protected:
    void SetUp() override
    {
        BrightfoldScene::SetUp();
        WriteWallFiles(folder);
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        glrecord::Stop();
        Stop();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    std::vector<std::string> RecordFrame(double seconds = 0.0) { return ::RecordFrame(*this, seconds); }

    // The camera and light as a user's drags leave them.
    void Place(int cameraDx, int cameraDy, int lightDx = 0, int lightDy = 0)
    {
        scene->RotateCamera(cameraDx, cameraDy);
        scene->MoveLight(lightDx, lightDy);
    }

    // The key, and H at once if the overlay is shown, so the frame is the
    // scene's alone.
    void PressHidden(int key)
    {
        scene->KeyDown(key);
        if (scene->overlay.Shown()) {
            scene->KeyDown('H');
        }
    }

    // One frame of a scene started in another data folder, at the view
    // Place gives; the scene under test is started again afterwards.
    RgbImage FrameIn(const TempFolder& other, int cameraDx, int cameraDy, int lightDx = 0, int lightDy = 0)
    {
        EXPECT_TRUE(SceneWindow::Start(other.Path()));
        Place(cameraDx, cameraDy, lightDx, lightDy);
        const RgbImage frame = Frame();
        EXPECT_TRUE(Start());
        return frame;
    }

    // The quality benchmark's folder of a technique, or of the reference.
    void MakeFolder(const TempFolder& target, int density, Technique technique = kStartTechnique)
    {
        std::string failure;
        ASSERT_TRUE(MakeDataFolder(target, folder.Path(), folder.Path(), density, failure, technique)) << failure;
    }
};
