// The extension-loader queries against real contexts.
#include "platform/GLee.h"
#include "testkit/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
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
    window.ReleaseContext();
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

// Contexts made current one after another, as every start of a scene in one
// process does: the entry points resolved for the first context go on
// working for the later ones. (On Windows the contexts are made current with
// opengl32's own wglMakeCurrent; libepoxy's wrapper of it, in a static
// build, would leave the entry points on tables that were never set up.)
TEST(GLee, EntryPointsWorkInEveryContextMadeCurrentInTurn)
{
    for (int round = 0; round < 4; ++round) {
        GlTestWindow window;
        ASSERT_TRUE(window.Open(32, 32)) << "round " << round;
        ASSERT_TRUE(GLeeInit()) << "round " << round;
        const GLhandleARB shader = glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
        ASSERT_NE(shader, 0u) << "round " << round;
        const GLcharARB* source = "void main() { gl_Position = gl_Vertex; }\n";
        glShaderSourceARB(shader, 1, &source, nullptr);
        glCompileShaderARB(shader);
        GLint compiled = 0;
        glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
        EXPECT_EQ(compiled, 1) << "round " << round;
        glDeleteObjectARB(shader);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_TRUE(Near(window.BackPixel(5, 5), Rgb{0, 255, 0}, 0)) << "round " << round;
    }
}

// "GL_VERSION_M_N" asks for a core version: offered up to the context's own
// version, not beyond; other spellings are neither versions nor extensions.
TEST(GLee, AnswersCoreVersionsByName)
{
    EXPECT_FALSE(GLeeEnabled("GL_VERSION_1_1")) << "no context is current";
    GlTestWindow window;
    ASSERT_TRUE(window.Open(32, 32));
    ASSERT_TRUE(GLeeInit());
    int major = 0;
    int minor = 0;
    ASSERT_EQ(std::sscanf(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "%d.%d", &major, &minor), 2);
    ASSERT_GE(major * 10 + minor, 13) << "this test wants a context of OpenGL 1.3 or later";
    const std::string own = "GL_VERSION_" + std::to_string(major) + "_" + std::to_string(minor);
    const std::string next = "GL_VERSION_" + std::to_string(major) + "_" + std::to_string(minor + 1);
    EXPECT_TRUE(GLeeEnabled("GL_VERSION_1_1"));
    EXPECT_TRUE(GLeeEnabled("GL_VERSION_1_3"));
    EXPECT_TRUE(GLeeEnabled(own.c_str())) << own;
    EXPECT_FALSE(GLeeEnabled(next.c_str())) << next;
    EXPECT_FALSE(GLeeEnabled("GL_VERSION_9_9"));
    for (const char* malformed : {"GL_VERSION_1", "GL_VERSION_1_", "GL_VERSION_1_3_0", "GL_VERSION_x_3", "GL_VERSION_"}) {
        EXPECT_FALSE(GLeeEnabled(malformed)) << malformed;
    }
}

}  // namespace
