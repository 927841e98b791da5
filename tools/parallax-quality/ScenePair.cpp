/*
 * Keeps two scenes alive in one GL context so that their frame times can be taken alternately.
 * Start builds and initialises both and records where each one begins; Place and FrameMilliseconds
 * rely on it having succeeded. Since the context's state is shared, FrameMilliseconds binds the
 * chosen scene's own objects before it times anything.
 */
#include "tools/parallax-quality/ScenePair.h"

#include "shell/StartupFailure.h"

ScenePair::~ScenePair()
{
    for (int i = 0; i < 2; ++i) {
        // Start may have stopped halfway: a scene whose Init failed is deleted without Shutdown,
        // and one never created is still null.
        if (scenes_[i] != nullptr && running_[i]) {
            scenes_[i]->Shutdown();
        }
        delete scenes_[i];
        scenes_[i] = nullptr;
    }
}

bool ScenePair::Start(const std::string& first, const std::string& second, std::string& failure)
{
    const std::string* folders[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        ClearStartupFailure();
        scenes_[i] = new ParallaxDemo();
        scenes_[i]->Resize(window_.Width(), window_.Height());
        // Lives for one pass of the loop, so Init runs inside this scene's folder; Init is skipped
        // when the folder could not be entered.
        ScopedWorkingDirectory inFolder(*folders[i]);
        running_[i] = inFolder.Entered() && scenes_[i]->Init();
        if (!running_[i]) {
            failure = "the scene in " + *folders[i] + " did not start: " +
                      (StartupFailureReason() != nullptr ? StartupFailureReason() : "Init failed, or no such folder");
            return false;
        }
        start_[i] = StartOf(*scenes_[i]);
    }
    return true;
}

void ScenePair::Place(const Placement& placement)
{
    for (int i = 0; i < 2; ++i) {
        PlaceScene(*scenes_[i], start_[i], placement);
    }
}

double ScenePair::FrameMilliseconds(int which, int frames)
{
    ParallaxDemo& scene = *scenes_[which];
    glUseProgramObjectARB(scene.program);
    const GLint tangent = glGetAttribLocationARB(scene.program, "rm_Tangent");
    glEnableVertexAttribArrayARB(static_cast<GLuint>(tangent));
    glVertexAttribPointerARB(static_cast<GLuint>(tangent), 3, GL_FLOAT, GL_FALSE, 0, scene.tangents);
    // Going through the units in the order 0, 2, 1 leaves unit 1 active when drawing starts.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, scene.heightTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, scene.normBumpTexture);
    return MedianFrameMilliseconds(window_, frames, [&scene] {
        scene.Advance(1.0 / 60.0);
        scene.Render();
    });
}
