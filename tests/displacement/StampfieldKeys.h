// Stampfield's scene in a real GL window, for the tests of its keys: one
// fixture for the cases that run natively (stampfield_keys) and in the
// browser (web_scene_keys) from one source, StampfieldKeyCases.cpp.
#pragma once

#include "demos/displacement/DisplacementDemo.h"
#include "testkit/SceneWindow.h"

#include <gtest/gtest.h>

class StampfieldKeys : public ::testing::Test, public SceneWindow<DisplacementDemo> {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    void SetUp() override
    {
        ASSERT_TRUE(Open(kWidth, kHeight));
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        Stop();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Strokes of every kind: rubbed to the top, at the panel's corners.
    void Paint(int shift = 0)
    {
        for (int n = 0; n < 40; ++n) {
            scene->PaintAt(30 + n + shift, kHeight - 100 + n / 2);
            scene->PaintAt(75 + shift, kHeight - 75);
        }
        for (int n = 0; n < 30; ++n) {
            scene->PaintAt(2, kHeight - 1);
            scene->PaintAt(149, kHeight - 149);
        }
    }

    // The key, and H at once if it showed the overlay.
    void PressHidden(int key)
    {
        scene->KeyDown(key);
        if (scene->textOverlay.Shown()) {
            scene->KeyDown('H');
        }
    }
};
