// What the SDL2 layer does for the shell where a person, not the shell,
// causes it: iconifying, covering, resizing from outside.
#include "tests/platform/ProbeSession.h"

#include "tests/platform/ProbeScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const Rgb kProbeColour{kProbeRed, kProbeGreen, kProbeBlue};

int LastIndexOf(const std::vector<std::string>& lines, const std::string& text)
{
    for (std::size_t i = lines.size(); i > 0; --i) {
        if (lines[i - 1] == text) {
            return static_cast<int>(i - 1);
        }
    }
    return -1;
}

// A "frame" line after the given index: frames went on after that call.
bool FrameAfter(const std::vector<std::string>& lines, int index)
{
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < lines.size(); ++i) {
        if (lines[i].rfind("frame ", 0) == 0) {
            return true;
        }
    }
    return false;
}

bool ShowsProbeColour(XClient& x, XWindow window, int px, int py)
{
    RgbImage image;
    return x.CaptureWindow(window, &image) && Near(image.Pixel(px, py), kProbeColour, 2);
}

// Polls until the window shows the probe's colour at the point.
bool WaitForProbeColour(XClient& x, XWindow window, int px, int py)
{
    const std::int64_t deadline = MonotonicMs() + kWaitMs;
    while (MonotonicMs() < deadline) {
        if (ShowsProbeColour(x, window, px, py)) {
            return true;
        }
        SleepMs(50);
    }
    return false;
}

class Layer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s.Start(kDeltaProbe, 1280, 1024));
        ASSERT_TRUE(s.AnswerQuestion(XK_Escape)) << s.Report();
        ASSERT_TRUE(s.WaitForRunning()) << s.Report();
    }

    void EndWithEscape()
    {
        ASSERT_TRUE(s.TapKeyInWindow(XK_Escape));
        EXPECT_EQ(s.ExitCode(), 0) << s.Report();
    }

    ProbeSession s;
};

TEST_F(Layer, IconifyingResizesToZeroAndFramesGoOn)
{
    ASSERT_TRUE(s.client.Iconify(s.window));
    ASSERT_TRUE(s.WaitForLine("resize 0 0 current=1")) << s.Report();
    // Frames go on while iconified.
    ASSERT_TRUE(s.WaitFor([](const std::vector<std::string>& lines) {
        return FrameAfter(lines, LastIndexOf(lines, "resize 0 0 current=1"));
    })) << s.Report();

    ASSERT_TRUE(s.client.Restore(s.window));
    ASSERT_TRUE(s.WaitFor([](const std::vector<std::string>& lines) {
        const int zero = LastIndexOf(lines, "resize 0 0 current=1");
        const int back = LastIndexOf(lines, "resize 800 600 current=1");
        return back > zero && FrameAfter(lines, back);
    })) << s.Report();
    EXPECT_TRUE(WaitForProbeColour(s.client, s.window, 400, 300));
    EndWithEscape();
}

TEST_F(Layer, ACoveredWindowShowsTheNextFramesOnceUncovered)
{
    // Nothing draws on an exposure but the frame loop, which never stops.
    const XWindow cover = s.client.OpenPlainWindow(100, 100, 300, 200, 0x0000FF);
    ASSERT_NE(cover, 0u);
    SleepMs(200);
    RgbImage image;
    ASSERT_TRUE(s.client.CaptureRoot(250, 200, 1, 1, &image));
    EXPECT_TRUE(Near(image.Pixel(0, 0), Rgb{0, 0, 255}, 2)) << "the cover is on top";
    s.client.ClosePlainWindow(cover);
    // (250, 200) on the root is (246, 172) in the client area.
    EXPECT_TRUE(WaitForProbeColour(s.client, s.window, 246, 172));
    EXPECT_TRUE(s.run.Running());
    EndWithEscape();
}

TEST_F(Layer, ResizingFromOutsideReachesTheScene)
{
    ASSERT_TRUE(s.client.ResizeWindow(s.window, 640, 360));
    ASSERT_TRUE(s.WaitForLine("resize 640 360 current=1")) << s.Report();
    ASSERT_TRUE(s.WaitFor([](const std::vector<std::string>& lines) {
        return FrameAfter(lines, LastIndexOf(lines, "resize 640 360 current=1"));
    })) << s.Report();
    EXPECT_TRUE(WaitForProbeColour(s.client, s.window, 639, 359));
    EndWithEscape();
}

}  // namespace
