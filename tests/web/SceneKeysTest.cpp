// The scenes' technique keys on WebGL in headless Chromium, each scene on a
// canvas of its own with its clock set by the test, so two techniques can be
// compared frame for frame: the cases of the desktop's key tests
// (tests/texturecopy/MirrorcopyKeyCases.cpp, tests/displacement/
// StampfieldKeyCases.cpp), here with the browser's OpenGL, through the
// emulation and the web backend.
#include <gtest/gtest.h>

#include <cstdlib>

// exit() rather than a return, as the programs end: once a query's result
// has waited on the browser, main's return reaches no one, and the page
// would never hear the exit code.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::exit(RUN_ALL_TESTS());
}
