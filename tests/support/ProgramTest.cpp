#include "tests/support/ProgramTest.h"

const ProgramInfo& TheProgram(const std::string& name)
{
    const ProgramInfo* program = FindProgram(name);
    if (program == nullptr) {
        ADD_FAILURE() << name << " has no line in the program table";
        return kPrograms[0];
    }
    return *program;
}

void ProgramTest::Start(const std::string& name, const std::string& workingDir)
{
    ASSERT_FALSE(emptyFolder.Path().empty());
    ASSERT_TRUE(StartAnsweredNo(TheProgram(name), workingDir.empty() ? emptyFolder.Path() : workingDir)) << Report();
    SleepMs(300);  // a few more frames
}

RgbImage ProgramTest::Capture()
{
    RgbImage image;
    EXPECT_TRUE(client.CaptureWindow(window, &image));
    return image;
}

void ProgramTest::ExpectCleanExit()
{
    EXPECT_EQ(ExitCode(), 0) << Report();
}
