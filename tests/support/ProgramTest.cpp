/*
 * Gives tests their start, capture and overlay checks on top of ProgramSession. The waits poll the
 * window by taking a fresh capture every 50 ms and reading the overlay from it, so they depend on
 * Start having found the window.
 */
#include "tests/support/ProgramTest.h"

#include "tests/support/OverlayReader.h"

const ProgramInfo& TheProgram(const std::string& name)
{
    const ProgramInfo* program = FindProgram(name);
    if (program == nullptr) {
        ADD_FAILURE() << name << " has no line in the program table";
        // A reference has to refer to something, so the test is marked as failed and goes on with
        // the first program.
        return kPrograms[0];
    }
    return *program;
}

void ProgramTest::Start(const std::string& name, const std::string& workingDir)
{
    ASSERT_FALSE(emptyFolder.Path().empty());
    // A failed ASSERT returns from Start only; the calling test body runs on unless it checks for
    // a fatal failure.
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

bool ProgramTest::WaitForOverlayLine(int line, const std::string& text, bool prefix, int timeoutMs)
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    // The window is looked at once even with a timeout of 0.
    do {
        RgbImage image;
        if (client.CaptureWindow(window, &image)) {
            const std::string shown = OverlayLine(image, line);
            // Searching backwards from position 0 can match only at the start.
            if (prefix ? shown.rfind(text, 0) == 0 : shown == text) {
                return true;
            }
        }
        SleepMs(50);
    } while (MonotonicMs() < deadline);
    return false;
}

bool ProgramTest::WaitForNoOverlay(int timeoutMs)
{
    const std::int64_t deadline = MonotonicMs() + timeoutMs;
    do {
        RgbImage image;
        // A failed capture must not pass for a missing overlay.
        if (client.CaptureWindow(window, &image) && ReadOverlay(image).empty()) {
            return true;
        }
        SleepMs(50);
    } while (MonotonicMs() < deadline);
    return false;
}

std::string ProgramTest::OverlayNow()
{
    RgbImage image;
    if (!client.CaptureWindow(window, &image)) {
        return "(no capture)";
    }
    std::string text;
    for (const std::string& line : ReadOverlay(image)) {
        text += "[" + line + "] ";
    }
    return text;
}
