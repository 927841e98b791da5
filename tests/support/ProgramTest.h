// The fixture of the programs' end-to-end tests: one of the programs on a
// private 1280 x 1024 X server, started from a folder with its start-up
// question answered No, and its window found at its client size.
#pragma once

// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>

#include "testkit/Files.h"
#include "testkit/TempFolder.h"
#include "tests/support/ProgramSession.h"

#include <string>

// The program's line of the table; the test fails when there is none.
const ProgramInfo& TheProgram(const std::string& name);

class ProgramTest : public ::testing::Test, public ProgramSession {
protected:
    // Starts the program in workingDir (by default an empty folder of the
    // test's own) and lets its first frames pass.
    void Start(const std::string& name, const std::string& workingDir = std::string());

    void TearDown() override { run.Kill(); }

    // What the window shows now, top row first.
    RgbImage Capture();

    // Waits for the run to end and expects exit code 0.
    void ExpectCleanExit();

    // Waits until the overlay's line reads text, or (with prefix) starts
    // with it; false on timeout. The overlay's lines as they stand, for a
    // failure message.
    bool WaitForOverlayLine(int line, const std::string& text, bool prefix = false, int timeoutMs = kWaitMs);
    // Waits until the window shows no overlay.
    bool WaitForNoOverlay(int timeoutMs = kWaitMs);
    std::string OverlayNow();

    TempFolder emptyFolder{"velkor-run"};
};
