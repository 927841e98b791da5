// Starting GLUT for its drawing and font functions: it opens no window of its
// own, leaves the program's context current, and happens once.
#include <gtest/gtest.h>

#include "demos/texturecopy/GlutStartup.h"
#include "shell/StartupFailure.h"
#include "testkit/GlTestWindow.h"

#include <GL/freeglut.h>

#include <cstdlib>
#include <string>

#ifdef _WIN32
#include "platform/Win32.h"
#else
#include <X11/Xlib.h>
#include <epoxy/glx.h>
#endif

namespace {

#ifdef _WIN32

using Context = HGLRC;

Context CurrentContext()
{
    return wglGetCurrentContext();
}

BOOL CALLBACK CountOne(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// Top-level windows of this thread, hidden ones included.
int TopLevelCount()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountOne, reinterpret_cast<LPARAM>(&count));
    return count;
}

#else

using Context = GLXContext;

Context CurrentContext()
{
    return glXGetCurrentContext();
}

// Top-level windows on the test's display.
int TopLevelCount()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return -1;
    }
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    if (children != nullptr) {
        XFree(children);
    }
    XCloseDisplay(display);
    return static_cast<int>(count);
}

#endif

}  // namespace

TEST(GlutStartup, OpensNoWindowAndKeepsTheContext)
{
    EXPECT_FALSE(StartGlut()) << "started without a context";

    GlTestWindow window;
    ASSERT_TRUE(window.Open(320, 240));
    const Context context = CurrentContext();
    ASSERT_NE(context, nullptr);
    const int windows = TopLevelCount();
    ASSERT_GT(windows, 0);

#ifndef _WIN32
    // freeglut would end the process without an X display of its own: it
    // is not started, and the reason is kept.
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    ClearStartupFailure();
    EXPECT_FALSE(StartGlut());
    EXPECT_FALSE(GlutStarted());
    ASSERT_NE(StartupFailureReason(), nullptr);
    EXPECT_STREQ(StartupFailureReason(), "GLUT needs an X display (XWayland, under Wayland): DISPLAY is not set");
    setenv("DISPLAY", display.c_str(), 1);
    ClearStartupFailure();
#endif

    ASSERT_TRUE(StartGlut());
    EXPECT_TRUE(GlutStarted());
    EXPECT_EQ(CurrentContext(), context);
    EXPECT_EQ(TopLevelCount(), windows);
    EXPECT_EQ(glutGet(GLUT_INIT_STATE), 1);
    EXPECT_EQ(glutGetWindow(), 0);

    // Once only: a second call changes nothing and succeeds.
    ASSERT_TRUE(StartGlut());
    EXPECT_EQ(CurrentContext(), context);
    EXPECT_EQ(TopLevelCount(), windows);

    // The three functions the scene uses draw into our context.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2.0, 2.0, -2.0, 2.0, -2.0, 2.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
    glutSolidDodecahedron();
    EXPECT_FALSE(Near(window.BackPixel(160, 120), Rgb{0, 0, 0}, 10));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
