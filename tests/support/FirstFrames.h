// What each program's first frame shows, one line per line of the program
// table (demos/Programs.h) and in its order. The end-to-end tests of the
// other backends and desktops (Wine, Weston) judge a program's first frame
// by its line here, so a new program needs one: the build stops until the
// two tables list the same programs.
#pragma once

#include "demos/Programs.h"
#include "testkit/BrightfoldColours.h"
#include "testkit/Image.h"
#include "testkit/MirrorcopyColours.h"
#include "testkit/StampfieldColours.h"

#include <iterator>
#include <string_view>

struct FirstFrame {
    const char* program;
    // Expects (with gtest's EXPECT_ and ASSERT_) what the program's first
    // frame shows, captured from its window at its client size, top row first.
    void (*expect)(const RgbImage& frame);
    // A colour much of the first frame shows, and how many pixels of it make
    // a picture the program's wherever it is drawn: in part of a larger
    // capture, scaled to a compositor's output.
    bool (*colour)(const Rgb& c);
    int least;
};

void ExpectBrightfoldFirstFrame(const RgbImage& frame);
void ExpectStampfieldFirstFrame(const RgbImage& frame);
void ExpectMirrorcopyFirstFrame(const RgbImage& frame);

inline constexpr FirstFrame kFirstFrames[] = {
    // The lit wall face-on in the middle, black around it.
    {"Brightfold", ExpectBrightfoldFirstFrame, IsBrickRed, 50000},
    // The blue grid, nothing raised, the panel black.
    {"Stampfield", ExpectStampfieldFirstFrame, IsGridBlue, 50000},
    // The second clear colour around the teapot, the copy's green on it.
    {"Mirrorcopy", ExpectMirrorcopyFirstFrame, Greenish, 5000},
};

constexpr bool FirstFramesMatchThePrograms()
{
    if (std::size(kFirstFrames) != std::size(kPrograms)) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(kPrograms); ++i) {
        if (std::string_view(kFirstFrames[i].program) != kPrograms[i].name) {
            return false;
        }
    }
    return true;
}
static_assert(FirstFramesMatchThePrograms(),
              "kFirstFrames (tests/support/FirstFrames.h) and kPrograms (demos/Programs.h) list the same programs "
              "in the same order: a new program needs its first-frame line (docs/adding-a-program.md)");

// The program's line. A program that has none (a test's own ProgramInfo)
// fails the test that asks, saying so, and gets a line that passes nothing.
const FirstFrame& FirstFrameOf(const ProgramInfo& program);

// Expects the window's capture to be at the program's client size and to
// show its first frame.
void ExpectFirstFrame(const ProgramInfo& program, const RgbImage& frame);

// Whether the picture shows at least `least` pixels of the program's colour.
bool ShowsFirstFrameOf(const ProgramInfo& program, const RgbImage& picture);
