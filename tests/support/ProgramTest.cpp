#include "tests/support/ProgramTest.h"

#include <cstdlib>

#include <unistd.h>

std::string ProgramTest::ProgramDir()
{
    const char* dir = std::getenv("VELKOR_PROGRAM_DIR");
    return dir != nullptr ? dir : ".";
}

std::string ProgramTest::ProgramPath(const std::string& name)
{
    return ProgramDir() + "/" + name;
}

std::string ProgramTest::EmptyDirectory()
{
    char path[] = "/tmp/velkor-run-XXXXXX";
    return mkdtemp(path) != nullptr ? std::string(path) : std::string();
}

void ProgramTest::StartAnsweredNo(const std::string& name, const std::string& title, int width, int height,
                                  const std::string& workingDir)
{
    ASSERT_FALSE(workingDir.empty());
    ASSERT_TRUE(server.Start(1280, 1024)) << server.Log();
    ASSERT_TRUE(run.Start(ProgramPath(name), workingDir, server.Display())) << ProgramPath(name);
    ASSERT_TRUE(client.Open(server.Display()));
    const auto box = client.WaitForMessageBox(title, 15000);
    ASSERT_NE(box, 0u) << run.Stderr();
    ASSERT_TRUE(client.AnswerMessageBox(box, XK_Escape));  // No: windowed
    window = client.WaitForWindow(title, 15000);
    ASSERT_NE(window, 0u) << run.Stderr();
    ASSERT_TRUE(client.WaitForSize(window, width, height, 10000));
    // Every program draws something other than black in its first frame;
    // under the sanitizers or a loaded machine that can take a while.
    ASSERT_TRUE(WaitForFirstFrame(20000)) << "no frame shown: " << run.Stderr();
    SleepMs(300);  // a few more frames
}

bool ProgramTest::WaitForFirstFrame(int timeoutMs)
{
    const std::int64_t end = MonotonicMs() + timeoutMs;
    while (MonotonicMs() < end) {
        ScreenImage image;
        if (client.CaptureWindow(window, &image)) {
            for (int y = 0; y < image.Height(); y += 4) {
                for (int x = 0; x < image.Width(); x += 4) {
                    const ScreenPixel c = image.Pixel(x, y);
                    if (c.r != 0 || c.g != 0 || c.b != 0) {
                        return true;
                    }
                }
            }
        }
        SleepMs(50);
    }
    return false;
}

ScreenImage ProgramTest::Capture()
{
    ScreenImage image;
    EXPECT_TRUE(client.CaptureWindow(window, &image));
    return image;
}

void ProgramTest::ExpectCleanExit()
{
    int code = -1;
    ASSERT_TRUE(run.WaitForExit(15000, &code)) << "still running";
    EXPECT_EQ(code, 0) << run.Stderr();
}
