// One frame of a scene with its OpenGL calls recorded (GlCallRecorder.h):
// Advance and Render, recorded, then the buffers swapped unrecorded.
#pragma once

#include "testkit/SceneWindow.h"
#include "tests/support/GlCallRecorder.h"

#include <string>
#include <vector>

template <class Scene>
std::vector<std::string> RecordFrame(SceneWindow<Scene>& gl, double seconds = 0.0)
{
    glrecord::Start();
    gl.scene->Advance(seconds);
    gl.scene->Render();
    glrecord::Stop();
    gl.window.Swap();
    return glrecord::Calls();
}
