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
    SleepMs(500);  // some frames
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
