#include "tests/platform/ProbeScene.h"

#include "platform/GLee.h"
#include "shell/StartupFailure.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// One line per call, flushed at once: the test reads stdout while we run.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    std::fflush(stdout);
}

int Current()
{
    return GLeeInit() ? 1 : 0;
}

// A real fault when VELKOR_PROBE_CRASH asks for one, on the first left drag,
// for the crash tests: "segv" writes through a null pointer, "segv-in-thread"
// does so in a thread of its own, "trap" runs an illegal instruction and
// "abort" calls abort().
void CrashIfAsked()
{
    const char* how = std::getenv("VELKOR_PROBE_CRASH");
    if (how == nullptr) {
        return;
    }
    const std::string crash(how);
    // Held in a volatile so that the compiler cannot see the null pointer.
    volatile std::uintptr_t nowhere = 0;
    if (crash == "segv") {
        *reinterpret_cast<volatile int*>(nowhere) = 1;
    } else if (crash == "segv-in-thread") {
        std::thread([&nowhere] { *reinterpret_cast<volatile int*>(nowhere) = 1; }).join();
    } else if (crash == "trap") {
        __builtin_trap();
    } else if (crash == "abort") {
        std::abort();
    }
}

}  // namespace

ProbeScene::ProbeScene()
{
    Report("construct current=%d", Current());
}

ProbeScene::~ProbeScene()
{
    Report("destroy current=%d", Current());
}

bool ProbeScene::Init()
{
    if (!GLeeInit()) {
        Report("init current=0");
        ReportNoOpenGl();
        return false;
    }
    clock = 0.0;
    Report("init current=1 width=%d height=%d", static_cast<int>(width), static_cast<int>(height));
    const char* fail = std::getenv("VELKOR_PROBE_FAIL_INIT");
    if (fail != nullptr && fail[0] != '\0') {
        ReportStartupFailure("the probe scene was told to fail");
        return false;
    }
    initialised_ = true;
    ReportGl();
    return true;
}

// What the context offers: the largest window its buffers can be made for
// (a viewport, a texture and a renderbuffer may be no larger), and whether
// it is OpenGL 1.3 or later.
void ProbeScene::ReportGl()
{
    GLint viewport[2] = {0, 0};
    GLint texture = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    GLint limitWidth = viewport[0] < texture ? viewport[0] : texture;
    GLint limitHeight = viewport[1] < texture ? viewport[1] : texture;
    if (GLeeEnabled("GL_VERSION_3_0") || GLeeEnabled("GL_ARB_framebuffer_object") ||
        GLeeEnabled("GL_EXT_framebuffer_object")) {
        GLint renderbuffer = 0;
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
        limitWidth = renderbuffer < limitWidth ? renderbuffer : limitWidth;
        limitHeight = renderbuffer < limitHeight ? renderbuffer : limitHeight;
    }
    Report("gl renderable %d %d version_1_3 %d", limitWidth, limitHeight, GLeeEnabled("GL_VERSION_1_3") ? 1 : 0);
}

bool ProbeScene::Shutdown()
{
    Report("shutdown current=%d frames=%ld", Current(), frames_);
    return true;
}

void ProbeScene::Resize(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight == 0 ? 1 : newHeight;
    Report("resize %d %d current=%d", newWidth, newHeight, Current());
    reportNextFrame_ = true;
}

void ProbeScene::Advance(double seconds)
{
    clock += seconds;
    if (frames_ == 0) {
        Report("advance %.6f", seconds);
    }
}

void ProbeScene::Render()
{
    ++frames_;
    if (!initialised_) {
        Report("render before init");
    }
    glViewport(0, 0, width, height);
    glClearColor(kProbeRed / 255.0f, kProbeGreen / 255.0f, kProbeBlue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frames_ <= 3 || reportNextFrame_) {
        Report("frame %ld", frames_);
        reportNextFrame_ = false;
    }
}

void ProbeScene::LeftDrag(int dx, int dy)
{
    CrashIfAsked();
    Report("left %d %d", dx, dy);
    reportNextFrame_ = true;
}

void ProbeScene::RightDrag(int dx, int dy)
{
    Report("right %d %d", dx, dy);
    reportNextFrame_ = true;
}

void ProbeScene::PaintAt(int x, int y)
{
    Report("paint %d %d", x, y);
    reportNextFrame_ = true;
}

void ProbeKeyScene::KeyDown(int key)
{
    Report("key %d", key);
}
