// The extension-loader queries against real contexts.
#include "platform/GLee.h"
#include "tests/support/GlTestWindow.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

namespace {

TEST(GLee, NeedsACurrentContext)
{
    EXPECT_FALSE(GLeeInit());
    EXPECT_FALSE(GLeeEnabled("GL_ARB_shader_objects"));

    GlTestWindow window;
    ASSERT_TRUE(window.Open(64, 64));
    EXPECT_TRUE(GLeeInit());

    // Released: the same queries fail again.
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    EXPECT_FALSE(GLeeInit());
    EXPECT_FALSE(GLeeEnabled("GL_ARB_shader_objects"));
}

TEST(GLee, AnswersByWholeExtensionNames)
{
    GlTestWindow window;
    ASSERT_TRUE(window.Open(64, 64));
    ASSERT_TRUE(GLeeInit());

    const std::string all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string first = all.substr(0, all.find(' '));
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(GLeeEnabled(first.c_str()));
    EXPECT_TRUE(GLeeEnabled("GL_ARB_shader_objects"));
    EXPECT_TRUE(GLeeEnabled("GL_ARB_vertex_shader"));

    // Prefixes, suffixes and other strings are not extensions.
    EXPECT_FALSE(GLeeEnabled(first.substr(0, first.size() - 1).c_str()));
    EXPECT_FALSE(GLeeEnabled((first + "x").c_str()));
    EXPECT_FALSE(GLeeEnabled("GL_ARB"));
    EXPECT_FALSE(GLeeEnabled("GL_NOT_an_extension"));
    EXPECT_FALSE(GLeeEnabled(""));
    EXPECT_FALSE(GLeeEnabled(nullptr));
}

TEST(GLee, FollowsTheContextThatIsCurrent)
{
    GlTestWindow first;
    ASSERT_TRUE(first.Open(32, 32));
    ASSERT_TRUE(GLeeInit());
    EXPECT_TRUE(GLeeEnabled("GL_ARB_vertex_shader"));
    first.Close();
    EXPECT_FALSE(GLeeEnabled("GL_ARB_vertex_shader"));

    GlTestWindow second;
    ASSERT_TRUE(second.Open(32, 32));
    EXPECT_TRUE(GLeeEnabled("GL_ARB_vertex_shader"));
}

}  // namespace
