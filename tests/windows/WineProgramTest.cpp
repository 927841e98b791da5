// The Windows builds of the three programs, end to end under Wine on a
// private Xvfb, each test with a Wine prefix of its own: the start-up
// question answered No, the window at its size and title and its first
// frame, drags, Escape and closing ending with 0, Brightfold's missing,
// damaged and hostile files and missing extensions ending with 1 and one
// line, a warning shader refused on every start, and a Yes answer switching
// a virtual desktop to the program's size and back.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "testkit/Files.h"
#include "testkit/MirrorcopyColours.h"
#include "tests/support/BrightfoldFaults.h"
#include "tests/support/ClosedDescriptors.h"
#include "tests/support/FirstFrames.h"
#include "tests/support/OverlayReader.h"
#include "tests/windows/WineSession.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The table lines; a name missing from the table does not compile.
constexpr const ProgramInfo& kBrightfold = *FindProgram("Brightfold");
constexpr const ProgramInfo& kStampfield = *FindProgram("Stampfield");
constexpr const ProgramInfo& kMirrorcopy = *FindProgram("Mirrorcopy");

std::string Exe(const ProgramInfo& program)
{
    return std::string(program.name) + ".exe";
}

class WineProgram : public testing::Test, public WineSession {
protected:
    void TearDown() override { run.Kill(); }

    // Started answered No in a folder of the test's own; Brightfold's holds
    // copies of its data files.
    void Start(const ProgramInfo& program)
    {
        ASSERT_TRUE(DataFiles(program).empty() || data.Fill(program)) << "no data files in " << ProgramDir();
        ASSERT_TRUE(StartAnsweredNo(program, data.Path())) << Report();
    }

    // Started in the folder and its question answered No, for a run that
    // is to end at start-up; Brightfold.exe from ProgramDir unless another
    // is named.
    void StartToFail(const std::string& folder, const std::vector<std::string>& env = {},
                     const std::string& exe = Exe(kBrightfold))
    {
        ASSERT_TRUE(StartWine() && LaunchWindows(exe, folder, env) && AnswerWineBox(kBrightfold.title, XK_n))
            << Report();
    }

    // Polls the client area until a capture satisfies the condition.
    bool WaitForFrame(const std::function<bool(const RgbImage&)>& condition, int timeoutMs = kWaitMs)
    {
        const std::int64_t deadline = MonotonicMs() + timeoutMs;
        do {
            RgbImage image;
            if (client.CaptureWindow(window, &image) && condition(image)) {
                last = image;
                return true;
            }
            SleepMs(50);
        } while (MonotonicMs() < deadline);
        return false;
    }

    RgbImage Capture()
    {
        RgbImage image;
        EXPECT_TRUE(client.CaptureWindow(window, &image));
        return image;
    }

    void ExpectEscapeEndsWithZero()
    {
        ASSERT_TRUE(TapKeyInWindow(XK_Escape)) << Report();
        EXPECT_EQ(ExitCode(), 0) << Report();
    }

    BrightfoldDataFolder data;
    RgbImage last;
};

// ---- every program ----------------------------------------------------------

class EveryProgram : public WineProgram, public testing::WithParamInterface<ProgramInfo> {};

TEST_P(EveryProgram, AnsweredNoShowsItsWindowAndFirstFrameAndEscapeEndsWithZero)
{
    const ProgramInfo& program = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(program));
    EXPECT_EQ(client.Title(top), program.title);
    SleepMs(300);  // a few frames more: the first may be partly drawn
    ExpectFirstFrame(program, Capture());

    ExpectEscapeEndsWithZero();
    EXPECT_EQ(run.Stderr(), "");
    EXPECT_TRUE(client.WaitForWindowGone(top, 5000));
}

TEST_P(EveryProgram, ClosingTheWindowEndsWithZero)
{
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    ASSERT_TRUE(client.SendDeleteWindow(top));
    EXPECT_EQ(ExitCode(), 0) << Report();
    EXPECT_EQ(run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryProgram, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramInfo>& param) { return std::string(param.param.name); });

// --help, -h and Windows' own /? answer on the standard output the program
// was given (a pipe here), in Windows' line ends: the options, every mouse
// input and every key of the table by its label and name. The program ends
// with 0 and no window, question or line on stderr.
class Help : public WineProgram, public testing::WithParamInterface<ProgramInfo> {};

TEST_P(Help, PrintsEveryKeyAndEndsWithZeroWithoutAWindow)
{
    const ProgramInfo& program = GetParam();
    ASSERT_TRUE(StartWine()) << Report();
    std::string first;
    for (const char* option : {"--help", "-h", "/?"}) {
        SCOPED_TRACE(option);
        ASSERT_TRUE(Launch(WinePrefix::Loader(), ProgramDir(), prefix.Environment(), {ProgramPath(Exe(program)), option}))
            << Report();
        EXPECT_EQ(ExitCode(), 0) << Report();
        EXPECT_EQ(run.Stderr(), "");
        const std::string text = run.Stdout();
        EXPECT_EQ(text.rfind(std::string(program.name) + " (Velkor) ", 0), 0u) << text;
        EXPECT_NE(text.find("  --help, -h, /?  prints this"), std::string::npos) << text;
        EXPECT_EQ(text.find("\n\n\n"), std::string::npos);
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
            ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a line end without CR at " << at;
        }
        for (const KeyInfo& key : program.input.keys) {
            EXPECT_NE(text.find(std::string("\r\n  ") + key.label), std::string::npos) << key.label;
            EXPECT_NE(text.find(std::string(key.name) + "  "), std::string::npos) << key.name;
        }
        for (const MouseInfo& mouse : program.input.mouse) {
            EXPECT_NE(text.find(std::string("\r\n  ") + mouse.input + "  "), std::string::npos) << mouse.input;
        }
        if (first.empty()) {
            first = text;
        } else {
            EXPECT_EQ(text, first) << "each name of the option gives the same help";
        }
        EXPECT_EQ(client.WaitForWindow(program.title, 300), 0u) << "the help opened a window";
        EXPECT_EQ(FindTopLevel(client, program.title), 0u) << "the help asked the question";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Help, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramInfo>& param) { return std::string(param.param.name); });

// ---- drags --------------------------------------------------------------------

struct DragCase {
    const char* name;
    const ProgramInfo* program;
    MouseButton button;
    int x1, y1, x2, y2;
    // Whether the frame after the drag shows what the drag must do, given the
    // frame before it.
    bool (*done)(const RgbImage& before, const RgbImage& after);
};

bool MuchChanged(const RgbImage& before, const RgbImage& after)
{
    return ChangedPixels(before, after, 40) > 20000;
}

// Grey under the stroke across the panel (which the first frame shows
// black), and black far from it. Wine merges the moves that wait in the
// queue, as Windows does, so how many stamps a stroke makes, and so how
// bright it gets, varies from run to run; where it paints does not.
bool Painted(const RgbImage&, const RgbImage& after)
{
    const int bottom = after.Height();
    return after.Pixel(75, 700).r > 0 && after.Pixel(20, bottom - 140).r == 0 && after.Pixel(140, bottom - 5).r == 0;
}

void PrintTo(const DragCase& drag, std::ostream* out)
{
    *out << drag.name;
}

const DragCase kDrags[] = {
    // 90 pixels turn the camera 30 degrees: the wall's outline moves.
    {"BrightfoldLeftTurnsTheCamera", &kBrightfold, MouseButton::Left, 500, 400, 500, 490, MuchChanged},
    // The light swings from the right to the far left: the lighting changes.
    {"BrightfoldRightMovesTheLight", &kBrightfold, MouseButton::Right, 900, 400, 100, 400, MuchChanged},
    // A stroke across the panel paints grey under the pointer.
    {"StampfieldLeftPaintsThePanel", &kStampfield, MouseButton::Left, 40, 700, 110, 700, Painted},
    // 270 pixels turn the teapot a quarter.
    {"MirrorcopyLeftTurnsTheTeapot", &kMirrorcopy, MouseButton::Left, 100, 300, 370, 300, MuchChanged},
};

class Drag : public WineProgram, public testing::WithParamInterface<DragCase> {};

TEST_P(Drag, ShowsItsEffect)
{
    const DragCase& drag = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(*drag.program));
    SleepMs(300);
    const RgbImage before = Capture();
    ASSERT_TRUE(client.Drag(window, drag.button, drag.x1, drag.y1, drag.x2, drag.y2, 16));
    EXPECT_TRUE(WaitForFrame([&](const RgbImage& after) { return drag.done(before, after); }))
        << "changed pixels: " << ChangedPixels(before, last, 40);
    ExpectEscapeEndsWithZero();
}

INSTANTIATE_TEST_SUITE_P(Programs, Drag, testing::ValuesIn(kDrags),
                         [](const testing::TestParamInfo<DragCase>& param) { return std::string(param.param.name); });

// A technique key, pressed as a real key in Wine's window, names its
// technique in the overlay; F1, the first key, shows the list of keys; H
// hides the overlay again.
struct KeyCase {
    const char* name;
    const ProgramInfo* program;
    XKeySym key;
    const char* line;
};

const KeyCase kKeys[] = {
    {"MirrorcopyFourDrawsIntoTheTexture", &kMirrorcopy, XK_4, "4: Framebuffer object"},
    {"StampfieldTwoDisplacesOnTheGpu", &kStampfield, XK_2, "2: GPU displacement"},
    {"BrightfoldFiveTakesParallaxOcclusion", &kBrightfold, XK_5, "5: Parallax occlusion"},
    {"MirrorcopyF1ListsTheKeys", &kMirrorcopy, XK_F1, "every key; F1 again hides this"},
    {"BrightfoldF1ListsTheKeys", &kBrightfold, XK_F1, "every key; F1 again hides this"},
};

void PrintTo(const KeyCase& key, std::ostream* out)
{
    *out << key.name;
}

class Key : public WineProgram, public testing::WithParamInterface<KeyCase> {};

TEST_P(Key, NamesItsTechniqueAndHHidesTheOverlay)
{
    const KeyCase& key = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(*key.program));
    EXPECT_TRUE(ReadOverlay(Capture()).empty());
    ASSERT_TRUE(TapKeyInWindow(key.key)) << Report();
    EXPECT_TRUE(WaitForFrame([&](const RgbImage& image) { return OverlayLine(image, 0) == key.line; }))
        << "the overlay reads: " << OverlayLine(last, 0) << " / " << OverlayLine(last, 3);
    ASSERT_TRUE(TapKeyInWindow(XK_h)) << Report();
    EXPECT_TRUE(WaitForFrame([](const RgbImage& image) { return ReadOverlay(image).empty(); }));
    ExpectEscapeEndsWithZero();
}

INSTANTIATE_TEST_SUITE_P(Programs, Key, testing::ValuesIn(kKeys),
                         [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

// Brightfold's keys that are not letters or digits reach it as Windows'
// own virtual keys through Wine's keyboard: ] deepens the relief, = doubles
// the steps, Home takes a drag back to the start view; D shows the
// difference image's legend and its colours in place of the wall.
TEST_F(WineProgram, BrightfoldPunctuationAndHomeKeysReachTheScene)
{
    ASSERT_NO_FATAL_FAILURE(Start(kBrightfold));
    // The overlay's lines: 4 the view, 5 the relief, 7 D's legend.
    const auto line = [this](int n, const std::string& text) {
        return WaitForFrame([&](const RgbImage& image) { return OverlayLine(image, n) == text; });
    };
    ASSERT_TRUE(TapKeyInWindow(XK_bracketright)) << Report();
    EXPECT_TRUE(line(5, "depth 16 texels, steps x1 of 1-2 a texel")) << "the relief: " << OverlayLine(last, 5);
    ASSERT_TRUE(TapKeyInWindow(XK_equal)) << Report();
    EXPECT_TRUE(line(5, "depth 16 texels, steps x2 of 1-2 a texel")) << "the relief: " << OverlayLine(last, 5);
    ASSERT_TRUE(client.Drag(window, MouseButton::Left, 400, 300, 430, 360, 6));
    EXPECT_TRUE(line(4, "--camera 30 60 --light 0 0")) << "the view: " << OverlayLine(last, 4);
    ASSERT_TRUE(TapKeyInWindow(XK_Home)) << Report();
    EXPECT_TRUE(line(4, "--camera 0 0 --light 0 0")) << "the view: " << OverlayLine(last, 4);
    ASSERT_TRUE(TapKeyInWindow(XK_d)) << Report();
    EXPECT_TRUE(line(7, "D: error, blue <= 32/255 < yellow < red")) << "the legend: " << OverlayLine(last, 7);
    // Below the band, only the difference image's colours: black, blue, or
    // full red with yellow or magenta.
    long other = 0;
    for (int y = 160; y < last.Height(); ++y) {
        for (int x = 0; x < last.Width(); ++x) {
            const Rgb c = last.Pixel(x, y);
            other += (c.r == 0 && c.g == 0) || (c.r == 255 && (c.g == 0 || c.b == 0)) ? 0 : 1;
        }
    }
    EXPECT_EQ(other, 0) << "the difference image in place of the wall";
    ExpectEscapeEndsWithZero();
}

// Nothing in Brightfold moves by itself: a drag down and the same drag back
// up must bring back the picture it started from. Every move of both drags
// must have arrived, however Wine merged them.
TEST_F(WineProgram, BrightfoldCameraDragThereAndBackRestoresTheView)
{
    ASSERT_NO_FATAL_FAILURE(Start(kBrightfold));
    SleepMs(300);
    const RgbImage before = Capture();
    ASSERT_TRUE(client.Drag(window, MouseButton::Left, 400, 300, 470, 420, 16));
    ASSERT_TRUE(WaitForFrame([&](const RgbImage& after) { return MuchChanged(before, after); }));
    ASSERT_TRUE(client.Drag(window, MouseButton::Left, 470, 420, 400, 300, 5));
    EXPECT_TRUE(WaitForFrame([&](const RgbImage& after) { return ChangedPixels(before, after, 40) < 100; }))
        << "changed pixels: " << ChangedPixels(before, last, 40);
    ExpectEscapeEndsWithZero();
}

// ---- Brightfold's start-up failures ---------------------------------------------

// The same faults as the Linux program's: the Windows program reads the
// folder through Wine's drive of the build host's files, so FIFOs, devices
// and sockets reach it as Wine presents them (a FIFO as a pipe).
class BrightfoldDataFault : public WineProgram, public testing::WithParamInterface<DataFault> {};

TEST_P(BrightfoldDataFault, EndsWithOneAndOneLineNamingTheFile)
{
    const DataFault& fault = GetParam();
    ASSERT_TRUE(data.FillWith(fault)) << "no data files in " << ProgramDir();
    ASSERT_NO_FATAL_FAILURE(StartToFail(data.Path(), {}, ProgramForFault(fault, data, Exe(kBrightfold))));
    EXPECT_EQ(ExitCode(), 1) << Report();
    EXPECT_TRUE(ReportsFault(fault, run.Stderr(), true));
}

INSTANTIATE_TEST_SUITE_P(Files, BrightfoldDataFault, testing::ValuesIn(BrightfoldDataFaults()),
                         [](const testing::TestParamInfo<DataFault>& param) { return std::string(param.param.name); });

// Mesa runs on the build host's side, so its override comes from outside
// the Windows program; Wine's opengl32 hands on what is left.
class BrightfoldWithout : public WineProgram, public testing::WithParamInterface<MissingExtension> {};

TEST_P(BrightfoldWithout, EndsWithOneAndNamesTheExtension)
{
    const MissingExtension& missing = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartToFail(ProgramDir(), {WithoutExtension(missing)}));
    EXPECT_EQ(ExitCode(), 1) << Report();
    EXPECT_TRUE(ReportsMissingExtension(missing, run.Stderr()));
}

INSTANTIATE_TEST_SUITE_P(Extensions, BrightfoldWithout, testing::ValuesIn(BrightfoldMissingExtensions()),
                         [](const testing::TestParamInfo<MissingExtension>& param) {
                             return std::string(param.param.name);
                         });

// A shader that compiles with a warning is refused on the second start too,
// with Mesa's shader cache (beside the prefix) kept between the two: the
// compiler's log is printed before the line both times.
TEST_F(WineProgram, AWarningShaderIsRefusedOnEveryStart)
{
    ASSERT_TRUE(data.Fill()) << "no data files in " << ProgramDir();
    ASSERT_TRUE(data.Write("parallax_frag_shad.txt", WithWarning(ReadText(data.File("parallax_frag_shad.txt")))));
    ASSERT_TRUE(StartWine()) << Report();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE("start " + std::to_string(attempt));
        ASSERT_TRUE(LaunchWindows(Exe(kBrightfold), data.Path()) && AnswerWineBox(kBrightfold.title, XK_n))
            << Report();
        EXPECT_EQ(ExitCode(), 1) << Report();
        const std::string printed = run.Stderr();
        EXPECT_NE(printed.find(kWarningExtension), std::string::npos) << "no compiler log:\n" << printed;
        const std::vector<std::string> failures = FailureLines("Brightfold", printed);
        ASSERT_EQ(failures.size(), 1u) << printed;
        EXPECT_NE(failures[0].find("parallax_frag_shad.txt"), std::string::npos) << failures[0];
    }
}

// Started from a folder without its data, Brightfold finds the files beside
// its executable, whose folder it asks Windows for.
TEST_F(WineProgram, BrightfoldFindsItsDataBesideItsExecutable)
{
    ASSERT_TRUE(StartAnsweredNo(kBrightfold, data.Path())) << Report();
    ExpectEscapeEndsWithZero();
}

// Neither there nor beside the executable nor in the installed data folder
// beside its folder: the line names all three, in Windows' own form.
TEST_F(WineProgram, BrightfoldNamesBothFoldersWhenNeitherHasItsData)
{
    const std::string exe = data.CopyOfProgram(Exe(kBrightfold));
    ASSERT_FALSE(exe.empty());
    const TempFolder workingDir("velkor-working");
    ASSERT_NO_FATAL_FAILURE(StartToFail(workingDir.Path(), {}, exe));
    EXPECT_EQ(ExitCode(), 1) << Report();
    const std::vector<std::string> failures = FailureLines("Brightfold", run.Stderr());
    ASSERT_EQ(failures.size(), 1u) << run.Stderr();
    const auto leaf = [](const TempFolder& folder) { return std::filesystem::path(folder.Path()).filename().string(); };
    EXPECT_NE(failures[0].find("parallax_color_texture.tga is in none of the working directory ("), std::string::npos)
        << failures[0];
    EXPECT_NE(failures[0].find(leaf(workingDir) + "), the program's folder ("), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find(leaf(data) + ") and the installed data folder ("), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("\\share\\velkor)"), std::string::npos) << failures[0];
}

// The build draws Brightfold's textures with a generator built for the build
// host; the generator built for Windows writes the same bytes.
TEST_F(WineProgram, TheWindowsTextureGeneratorWritesTheSameFiles)
{
    ASSERT_TRUE(std::filesystem::is_regular_file(VELKOR_WINDOWS_ASSETGEN)) << VELKOR_WINDOWS_ASSETGEN;
    ASSERT_TRUE(StartWine()) << Report();
    ASSERT_TRUE(Launch(WinePrefix::Loader(), data.Path(), prefix.Environment(), {VELKOR_WINDOWS_ASSETGEN, data.Path()}))
        << Report();
    ASSERT_EQ(ExitCode(), 0) << Report();
    for (const char* file : {"parallax_color_texture.tga", "parallax_normbump_texture.tga"}) {
        const Bytes made = ReadBytes(data.File(file));
        EXPECT_FALSE(made.empty()) << file;
        EXPECT_TRUE(made == ReadBytes(ProgramPath(file))) << file << " differs";
    }
}

// ---- fullscreen -------------------------------------------------------------------

// In a virtual desktop the display mode can change: Yes turns the desktop to
// the program's size with a borderless window filling it, and the end of the
// run gives the desktop its size back.
TEST_F(WineProgram, YesSwitchesTheDesktopToTheProgramsSizeAndBack)
{
    ASSERT_TRUE(StartWine("1280x1024") && LaunchWindows(Exe(kMirrorcopy), data.Path()) &&
                AnswerWineBox(kMirrorcopy.title, XK_y))
        << Report();
    const XWindow desktop = FindTopLevel(client, "Default - Wine desktop");
    ASSERT_NE(desktop, 0u) << "no virtual desktop";
    EXPECT_TRUE(client.WaitForSize(desktop, 800, 600, kWaitMs)) << "the desktop kept its size";
    // The program's popup is the desktop's client area: the whole 800 x 600.
    ASSERT_TRUE(WaitForWineWindow("Default - Wine desktop", 800, 600)) << Report();
    ASSERT_TRUE(WaitForFrame([](const RgbImage& image) { return Near(image.Pixel(10, 10), kTeapotBackground, 2); }))
        << "no frame of the program on the desktop";

    ExpectEscapeEndsWithZero();
    EXPECT_TRUE(client.WaitForSize(desktop, 1280, 1024, kWaitMs)) << "the desktop did not get its size back";
}

// Bare Xvfb offers one mode only: Yes ends in the error box, with Wine's
// default caption, and a framed window of the client size.
TEST_F(WineProgram, YesOnADisplayThatRefusesTheModeShowsTheErrorAndOpensAWindow)
{
    ASSERT_TRUE(StartWine() && LaunchWindows(Exe(kStampfield), data.Path()) &&
                AnswerWineBox(kStampfield.title, XK_y) && AnswerWineBox("Error", XK_Return) &&
                WaitForWineWindow(kStampfield.title, kStampfield.width, kStampfield.height))
        << Report();
    ExpectEscapeEndsWithZero();
}

// ---- a window destroyed by another client -------------------------------------

// `xdotool windowclose`: Wine sends the program nothing and keeps the
// handle, but drops its record of the X window; the frame loop notices within
// a quarter of a second and ends the run as closing the window ends it, with
// exit code 0 and, in fullscreen, the screen's own mode back.
struct DestroyedCase {
    const char* name;
    const ProgramInfo* program;
    bool fullscreen;  // on a screen that offers the program's size as a second mode
};

void PrintTo(const DestroyedCase& c, std::ostream* out)
{
    *out << c.name;
}

// The frame being drawn when the X window goes can still reach Mesa's
// software path, which sizes its buffers from a geometry request that then
// fails, with values it never set: now and then that run crashes inside
// Mesa instead. One case of each kind keeps that rare.
const DestroyedCase kDestroyed[] = {
    {"StampfieldWindowed", &kStampfield, false},
    {"MirrorcopyFullscreen", &kMirrorcopy, true},
};

class WindowDestroyed : public WineProgram, public testing::WithParamInterface<DestroyedCase> {};

TEST_P(WindowDestroyed, EndsTheRunAsACloseWithinFiveSeconds)
{
    const DestroyedCase& c = GetParam();
    const ProgramInfo& program = *c.program;
    if (c.fullscreen) {
        ServerOptions options;
        options.modeWidth = program.width;
        options.modeHeight = program.height;
        ASSERT_TRUE(StartWine("", options) && LaunchWindows(Exe(program), data.Path()) &&
                    AnswerWineBox(program.title, XK_y) && WaitForWineWindow(program.title, program.width, program.height))
            << Report();
        int width = 0;
        int height = 0;
        ASSERT_TRUE(client.ScreenSize(&width, &height));
        ASSERT_EQ(width, program.width) << "Yes switched the screen to the program's mode";
    } else {
        ASSERT_NO_FATAL_FAILURE(Start(program));
    }
    ASSERT_TRUE(WaitForFirstFrame()) << Report();

    ASSERT_TRUE(client.DestroyWindow(top));
    int code = -1;
    ASSERT_TRUE(run.WaitForExit(5000, &code)) << "still running 5 s after its window was destroyed\n" << Report();
    EXPECT_EQ(code, 0) << Report();
    EXPECT_EQ(run.Stderr(), "");
    if (c.fullscreen) {
        int width = 0;
        int height = 0;
        EXPECT_TRUE(client.ScreenSize(&width, &height));
        EXPECT_EQ(width, ProgramOnServer::kScreenWidth) << "the display mode is restored";
        EXPECT_EQ(height, ProgramOnServer::kScreenHeight) << "the display mode is restored";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowDestroyed, testing::ValuesIn(kDestroyed),
                         [](const testing::TestParamInfo<DestroyedCase>& param) { return std::string(param.param.name); });

// ---- closed descriptors -------------------------------------------------------

// Wine started with standard input, output or error closed, as a shell starts
// it after `2>&-`: the Windows program's failure still ends with 1, and a run
// with 0; neither hangs. (With all three closed Wine's own files take the
// numbers before the program exists, and Wine makes the program's standard
// handles of them: a failure line then goes into one of Wine's own files.
// A Windows program cannot tell, so that case is Wine's, not tested here.)
struct ClosedCase {
    const char* name;
    ClosedDescriptors closed;
    bool fails;  // Brightfold without its colour texture, else Stampfield run to Escape
};

void PrintTo(const ClosedCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<ClosedCase> ClosedCases()
{
    static std::vector<std::string> names;
    names.reserve(16);
    std::vector<ClosedCase> cases;
    for (const ClosedDescriptors& closed : EveryClosing()) {
        if (std::string(closed.name) == "All") {
            continue;
        }
        names.push_back(std::string("BrightfoldMissingItsTextureWithout") + closed.name);
        cases.push_back({names.back().c_str(), closed, true});
        names.push_back(std::string("StampfieldRunWithout") + closed.name);
        cases.push_back({names.back().c_str(), closed, false});
    }
    return cases;
}

class ClosedDescriptor : public WineProgram, public testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedDescriptor, EndsAsItWouldWithThemOpen)
{
    const ClosedCase& c = GetParam();
    const ProgramInfo& program = c.fails ? kBrightfold : kStampfield;
    std::string exe = ProgramPath(Exe(program));
    if (c.fails) {
        ASSERT_TRUE(data.Fill() && data.Remove("parallax_color_texture.tga"));
        exe = data.CopyOfProgram(Exe(program));
    }
    ASSERT_TRUE(StartWine()) << Report();
    ASSERT_TRUE(Launch(kShell, data.Path(), prefix.Environment(),
                       WithDescriptorsClosed(c.closed, {WinePrefix::Loader(), exe})) &&
                AnswerWineBox(program.title, XK_n))
        << Report();
    if (c.fails) {
        EXPECT_EQ(ExitCode(), 1) << "hung, or ended otherwise\n" << Report();
        return;
    }
    ASSERT_TRUE(WaitForWineWindow(program.title, program.width, program.height) && FocusWindow() &&
                WaitForFirstFrame())
        << Report();
    ExpectEscapeEndsWithZero();
}

INSTANTIATE_TEST_SUITE_P(Programs, ClosedDescriptor, testing::ValuesIn(ClosedCases()),
                         [](const testing::TestParamInfo<ClosedCase>& param) { return std::string(param.param.name); });

}  // namespace
