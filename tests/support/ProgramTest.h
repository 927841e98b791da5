// A fixture for end-to-end tests of one of the real programs: a private
// 1280 x 1024 X server, the program started from a folder, its start-up
// question answered No, and its window found at its client size.
#pragma once

// gtest before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>

#include "tests/support/XSession.h"

#include <string>

class ProgramTest : public ::testing::Test {
public:
    // build/bin/NAME, from the folder the test build names.
    static std::string ProgramPath(const std::string& name);
    static std::string ProgramDir();

    // A fresh empty folder under /tmp, for programs that read no files.
    static std::string EmptyDirectory();

protected:
    // Starts the program in workingDir, answers the question with No and
    // waits for its window at width x height; then lets a few frames pass.
    void StartAnsweredNo(const std::string& name, const std::string& title, int width, int height,
                         const std::string& workingDir);

    // Polls the window until it shows anything but black.
    bool WaitForFirstFrame(int timeoutMs);

    void TearDown() override { run.Kill(); }

    ScreenImage Capture();

    // Waits for the run to end and expects exit code 0.
    void ExpectCleanExit();

    XServer server;
    ProgramRun run;
    XClient client;
    unsigned long window = 0;
};
