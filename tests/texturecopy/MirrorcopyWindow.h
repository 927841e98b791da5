// Mirrorcopy's scene in a real GL window of the program's size, started as
// the shell starts it, GLUT first: the fixture of the scene tests and of the
// key tests, whose cases run natively (mirrorcopy_keys) and in the browser
// (web_scene_keys) from one source, MirrorcopyKeyCases.cpp.
#pragma once

#include "demos/texturecopy/GlutStartup.h"
#include "demos/texturecopy/TextureCopyDemo.h"
#include "testkit/SceneWindow.h"

#include <gtest/gtest.h>

#include <string>

inline void StartGlutBeforeInit()
{
    StartGlut();
}

class MirrorcopyWindow : public ::testing::Test, public SceneWindow<TextureCopyDemo> {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override
    {
        ASSERT_TRUE(Open(kWidth, kHeight));
        ASSERT_TRUE(Start(std::string(), StartGlutBeforeInit));
    }
    void TearDown() override
    {
        Stop();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};
