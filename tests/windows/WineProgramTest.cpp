// The Windows builds of the three programs, end to end under Wine on a
// private Xvfb, each test with a Wine prefix of its own: the start-up
// question answered No, the window at its size and title and its first
// frame, drags, Escape and closing ending with 0, Brightfold's missing and
// damaged files ending with 1 and one line, and a Yes answer switching a
// virtual desktop to the program's size and back.
// gtest first: the X headers behind the harness define None and Bool.
#include <gtest/gtest.h>

#include "tests/windows/WineSession.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct WindowsProgram {
    const char* name;
    const char* title;
    int width;
    int height;
};

const WindowsProgram kBrightfold{"Brightfold", "VELKOR - Chapter 5 - Parallax Mapping", 1024, 768};
const WindowsProgram kStampfield{"Stampfield", "VELKOR - Chapter 5 - Displacement Mapping", 1024, 768};
const WindowsProgram kMirrorcopy{"Mirrorcopy", "VELKOR - Chapter 5 - Render To Texture 1", 800, 600};
const WindowsProgram kAll[] = {kBrightfold, kStampfield, kMirrorcopy};

// Test names carry the cases' names; gtest prints parameters with these.
void PrintTo(const WindowsProgram& program, std::ostream* out)
{
    *out << program.name;
}

const char* const kDataFiles[] = {
    "parallax_color_texture.tga",
    "parallax_normbump_texture.tga",
    "parallax_vert_shad.txt",
    "parallax_frag_shad.txt",
};

std::string ProgramDir()
{
    return VELKOR_WINDOWS_PROGRAM_DIR;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A folder of the test's own, removed with it; with Brightfold's data files
// copied in when asked.
class Folder {
public:
    bool Make(bool withData)
    {
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
        for (int attempt = 0; attempt < 100 && path_.empty() && !error; ++attempt) {
            const fs::path candidate = base / ("velkor-data-" + std::to_string(std::rand()));
            if (fs::create_directory(candidate, error)) {
                path_ = candidate;
            }
        }
        if (path_.empty()) {
            return false;
        }
        for (const char* file : kDataFiles) {
            if (withData && !fs::copy_file(fs::path(ProgramDir()) / file, path_ / file, error)) {
                return false;
            }
        }
        return true;
    }
    ~Folder()
    {
        std::error_code error;
        if (!path_.empty()) {
            fs::remove_all(path_, error);
        }
    }
    std::string Path() const { return path_.string(); }
    fs::path File(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

bool Black(const ScreenPixel& c)
{
    return c.r == 0 && c.g == 0 && c.b == 0;
}

int Count(const ScreenImage& image, const std::function<bool(const ScreenPixel&)>& test)
{
    int count = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            count += test(image.Pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Pixels whose brightness differs by more than 40 between two captures.
int Changed(const ScreenImage& a, const ScreenImage& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.Height(), b.Height()); ++y) {
        for (int x = 0; x < std::min(a.Width(), b.Width()); ++x) {
            const ScreenPixel p = a.Pixel(x, y);
            const ScreenPixel q = b.Pixel(x, y);
            count += std::abs((p.r + p.g + p.b) - (q.r + q.g + q.b)) > 40 ? 1 : 0;
        }
    }
    return count;
}

// The brightest grey of Stampfield's height-map panel, its outline left out.
int BrightestInPanel(const ScreenImage& image)
{
    int best = -1;
    for (int y = image.Height() - 146; y < image.Height(); ++y) {
        for (int x = 0; x < 146; ++x) {
            best = std::max(best, image.Pixel(x, y).r);
        }
    }
    return best;
}

// What each program's first frame shows, as the Linux build shows it.
void ExpectFirstFrame(const WindowsProgram& program, const ScreenImage& frame)
{
    ASSERT_EQ(frame.Width(), program.width);
    ASSERT_EQ(frame.Height(), program.height);
    if (std::string(program.name) == "Brightfold") {
        // The lit wall face-on in the middle, black around it.
        EXPECT_TRUE(Black(frame.Pixel(10, 10)));
        EXPECT_TRUE(Black(frame.Pixel(1010, 750)));
        const int bricks = Count(frame, [](const ScreenPixel& c) { return c.r > c.g + 25 && c.r > c.b + 25; });
        EXPECT_GT(bricks, 100000);
    } else if (std::string(program.name) == "Stampfield") {
        // The blue grid, nothing raised, the panel black.
        EXPECT_GT(Count(frame, [](const ScreenPixel& c) { return c.b > 200 && c.r < 40 && c.g < 40; }), 50000);
        EXPECT_EQ(BrightestInPanel(frame), 0);
    } else {
        // The second clear colour around the teapot, the copy's green on it.
        const ScreenPixel background{179, 77, 77};
        EXPECT_TRUE(NearPixel(frame.Pixel(10, 10), background, 2));
        EXPECT_TRUE(NearPixel(frame.Pixel(790, 10), background, 2));
        EXPECT_GT(Count(frame, [](const ScreenPixel& c) { return c.g > c.r + 30 && c.g > c.b + 30; }), 5000);
    }
}

class WineProgram : public testing::Test {
protected:
    void TearDown() override
    {
        run.Kill();
        client.Close();
        wine.Remove();
    }

    // The X server and the prefix, with or without a virtual desktop.
    void StartSession(const std::string& desktopSize = "")
    {
        ASSERT_TRUE(server.Start(1280, 1024)) << server.Log();
        ASSERT_TRUE(client.Open(server.Display()));
        ASSERT_TRUE(wine.Create(server.Display(), desktopSize)) << wine.Log();
    }

    // Starts the program in the folder and answers its question with the key.
    void StartAndAnswer(const WindowsProgram& program, const std::string& folder, XKeySym answer)
    {
        const std::string exe = ProgramDir() + "/" + program.name + ".exe";
        ASSERT_TRUE(fs::is_regular_file(exe)) << exe;
        ASSERT_TRUE(run.Start(WinePrefix::Loader(), folder, server.Display(), wine.Environment(), {exe}));
        const XWindow box = WaitForWineBox(client, program.title, 30000);
        if (box == 0) {
            std::string windows;
            for (XWindow window : client.TopLevelWindows()) {
                windows += " '" + client.Title(window) + "'";
            }
            FAIL() << "no start-up question; running: " << run.Running() << "; windows:" << windows
                   << "; stderr: " << run.Stderr();
        }
        // Escape on Wine's Yes/No box answers Cancel; the buttons' keys are
        // what a user types.
        ASSERT_TRUE(client.AnswerMessageBox(box, answer));
    }

    // Answered No: the framed window at the screen's origin, its client area
    // at the program's size, and a first frame on it.
    void StartAnsweredNo(const WindowsProgram& program, const std::string& folder)
    {
        ASSERT_NO_FATAL_FAILURE(StartSession());
        ASSERT_NO_FATAL_FAILURE(StartAndAnswer(program, folder, XK_n));
        top = client.WaitForWindow(program.title, 30000);
        ASSERT_NE(top, 0u) << run.Stderr();
        area = WaitForClientArea(client, top, program.width, program.height, 15000);
        ASSERT_NE(area, 0u) << "no client area of " << program.width << " x " << program.height;
        // Keys reach only Wine's foreground window, and a window shown while
        // the prefix's foreground is elsewhere does not become it by itself;
        // a window manager would focus it: so does the test, as one.
        ASSERT_TRUE(client.MovePointerTo(area, program.width / 2, program.height / 2));
        ASSERT_TRUE(client.Focus(top));
        WindowGeometry outer;
        ASSERT_TRUE(client.Geometry(top, &outer));
        EXPECT_EQ(outer.x, 0);
        EXPECT_EQ(outer.y, 0);
        EXPECT_GT(outer.width, program.width) << "the frame";
        EXPECT_GT(outer.height, program.height) << "the frame and caption";
        ASSERT_TRUE(WaitForFrame([](const ScreenImage& image) {
            return Count(image, [](const ScreenPixel& c) { return !Black(c); }) > 1000;
        })) << "no frame shown: " << run.Stderr();
    }

    // Polls the client area until a capture satisfies the condition.
    bool WaitForFrame(const std::function<bool(const ScreenImage&)>& condition, int timeoutMs = 20000)
    {
        const std::int64_t deadline = MonotonicMs() + timeoutMs;
        do {
            ScreenImage image;
            if (client.CaptureWindow(area, &image) && condition(image)) {
                last = image;
                return true;
            }
            SleepMs(50);
        } while (MonotonicMs() < deadline);
        return false;
    }

    ScreenImage Capture()
    {
        ScreenImage image;
        EXPECT_TRUE(client.CaptureWindow(area, &image));
        return image;
    }

    void PressEscape()
    {
        ASSERT_TRUE(client.MovePointerTo(area, 20, 20));
        ASSERT_TRUE(client.Focus(top));
        ASSERT_TRUE(client.TapKey(XK_Escape));
    }

    int ExitCode()
    {
        int code = -1;
        EXPECT_TRUE(run.WaitForExit(30000, &code)) << "still running";
        return code;
    }

    XServer server;
    WinePrefix wine;
    ProgramRun run;
    XClient client;
    XWindow top = 0;
    XWindow area = 0;
    ScreenImage last;
};

// ---- every program ----------------------------------------------------------

class EveryProgram : public WineProgram, public testing::WithParamInterface<WindowsProgram> {};

TEST_P(EveryProgram, AnsweredNoShowsItsWindowAndFirstFrameAndEscapeEndsWithZero)
{
    const WindowsProgram& program = GetParam();
    Folder folder;
    ASSERT_TRUE(folder.Make(std::string(program.name) == "Brightfold"));
    ASSERT_NO_FATAL_FAILURE(StartAnsweredNo(program, folder.Path()));
    EXPECT_EQ(client.Title(top), program.title);
    SleepMs(300);  // a few frames more: the first may be partly drawn
    ExpectFirstFrame(program, Capture());

    PressEscape();
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(run.Stderr(), "");
    EXPECT_TRUE(client.WaitForWindowGone(top, 5000));
}

TEST_P(EveryProgram, ClosingTheWindowEndsWithZero)
{
    const WindowsProgram& program = GetParam();
    Folder folder;
    ASSERT_TRUE(folder.Make(std::string(program.name) == "Brightfold"));
    ASSERT_NO_FATAL_FAILURE(StartAnsweredNo(program, folder.Path()));
    ASSERT_TRUE(client.SendDeleteWindow(top));
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(run.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryProgram, testing::ValuesIn(kAll),
                         [](const testing::TestParamInfo<WindowsProgram>& param) { return std::string(param.param.name); });

// ---- drags --------------------------------------------------------------------

struct DragCase {
    const char* name;
    WindowsProgram program;
    MouseButton button;
    int x1, y1, x2, y2;
    // Whether the frame after the drag shows what the drag must do, given the
    // frame before it.
    bool (*done)(const ScreenImage& before, const ScreenImage& after);
};

bool MuchChanged(const ScreenImage& before, const ScreenImage& after)
{
    return Changed(before, after) > 20000;
}

// Grey under the stroke across the panel (which the first frame shows
// black), and black far from it. Wine merges the moves that wait in the
// queue, as Windows does, so how many stamps a stroke makes, and so how
// bright it gets, varies from run to run; where it paints does not.
bool Painted(const ScreenImage&, const ScreenImage& after)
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
    {"BrightfoldLeftTurnsTheCamera", kBrightfold, MouseButton::Left, 500, 400, 500, 490, MuchChanged},
    // The light swings from the right to the far left: the lighting changes.
    {"BrightfoldRightMovesTheLight", kBrightfold, MouseButton::Right, 900, 400, 100, 400, MuchChanged},
    // A stroke across the panel paints grey under the pointer.
    {"StampfieldLeftPaintsThePanel", kStampfield, MouseButton::Left, 40, 700, 110, 700, Painted},
    // 270 pixels turn the teapot a quarter.
    {"MirrorcopyLeftTurnsTheTeapot", kMirrorcopy, MouseButton::Left, 100, 300, 370, 300, MuchChanged},
};

class Drag : public WineProgram, public testing::WithParamInterface<DragCase> {};

TEST_P(Drag, ShowsItsEffect)
{
    const DragCase& drag = GetParam();
    Folder folder;
    ASSERT_TRUE(folder.Make(std::string(drag.program.name) == "Brightfold"));
    ASSERT_NO_FATAL_FAILURE(StartAnsweredNo(drag.program, folder.Path()));
    SleepMs(300);
    const ScreenImage before = Capture();
    ASSERT_TRUE(client.Drag(area, drag.button, drag.x1, drag.y1, drag.x2, drag.y2, 16));
    EXPECT_TRUE(WaitForFrame([&](const ScreenImage& after) { return drag.done(before, after); }))
        << "changed pixels: " << Changed(before, last);
    PressEscape();
    EXPECT_EQ(ExitCode(), 0);
}

// Nothing in Brightfold moves by itself: a drag down and the same drag back
// up must bring back the picture it started from. Every move of both drags
// must have arrived, however Wine merged them.
TEST_F(WineProgram, BrightfoldCameraDragThereAndBackRestoresTheView)
{
    Folder folder;
    ASSERT_TRUE(folder.Make(true));
    ASSERT_NO_FATAL_FAILURE(StartAnsweredNo(kBrightfold, folder.Path()));
    SleepMs(300);
    const ScreenImage before = Capture();
    ASSERT_TRUE(client.Drag(area, MouseButton::Left, 400, 300, 470, 420, 16));
    ASSERT_TRUE(WaitForFrame([&](const ScreenImage& after) { return MuchChanged(before, after); }));
    ASSERT_TRUE(client.Drag(area, MouseButton::Left, 470, 420, 400, 300, 5));
    EXPECT_TRUE(WaitForFrame([&](const ScreenImage& after) { return Changed(before, after) < 100; }))
        << "changed pixels: " << Changed(before, last);
    PressEscape();
    EXPECT_EQ(ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, Drag, testing::ValuesIn(kDrags),
                         [](const testing::TestParamInfo<DragCase>& param) { return std::string(param.param.name); });

// ---- Brightfold's data files ----------------------------------------------------

struct DataFault {
    const char* name;
    const char* file;
    std::string (*contents)(const std::string& original);  // null: the file is missing
};

std::string Truncated(const std::string& original) { return original.substr(0, 18 + 4000); }
std::string NotGlsl(const std::string&) { return "this is not a shader {\n"; }

void PrintTo(const DataFault& fault, std::ostream* out)
{
    *out << fault.name;
}

const DataFault kFaults[] = {
    {"MissingColourTexture", "parallax_color_texture.tga", nullptr},
    {"MissingFragmentShader", "parallax_frag_shad.txt", nullptr},
    {"TruncatedNormBumpTexture", "parallax_normbump_texture.tga", Truncated},
    {"VertexShaderNotGlsl", "parallax_vert_shad.txt", NotGlsl},
};

class BrightfoldDataFault : public WineProgram, public testing::WithParamInterface<DataFault> {};

TEST_P(BrightfoldDataFault, EndsWithOneAndOneLineNamingTheFile)
{
    const DataFault& fault = GetParam();
    Folder folder;
    ASSERT_TRUE(folder.Make(true));
    if (fault.contents == nullptr) {
        ASSERT_TRUE(fs::remove(folder.File(fault.file)));
    } else {
        ASSERT_TRUE(WriteFile(folder.File(fault.file), fault.contents(ReadFile(folder.File(fault.file)))));
    }
    ASSERT_NO_FATAL_FAILURE(StartSession());
    ASSERT_NO_FATAL_FAILURE(StartAndAnswer(kBrightfold, folder.Path(), XK_n));
    EXPECT_EQ(ExitCode(), 1);
    const std::vector<std::string> lines = SplitLines(run.Stderr());
    ASSERT_FALSE(lines.empty());
    // A shader that does not compile has its compiler log printed first.
    if (fault.contents != NotGlsl) {
        EXPECT_EQ(lines.size(), 1u) << run.Stderr();
    }
    EXPECT_EQ(lines.back().rfind("Brightfold: start-up failed: ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find(fault.file), std::string::npos) << lines.back();
}

INSTANTIATE_TEST_SUITE_P(Files, BrightfoldDataFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<DataFault>& param) { return std::string(param.param.name); });

// A shader that compiles with a warning is refused on the second start too,
// with Mesa's shader cache (inside the prefix) kept between the two.
TEST_F(WineProgram, AWarningShaderIsRefusedOnEveryStart)
{
    Folder folder;
    ASSERT_TRUE(folder.Make(true));
    const std::string source = ReadFile(folder.File("parallax_frag_shad.txt"));
    const std::size_t versionEnd = source.find('\n') + 1;
    ASSERT_TRUE(WriteFile(folder.File("parallax_frag_shad.txt"),
                          source.substr(0, versionEnd) + "#extension GL_VELKOR_no_such_extension : warn\n" +
                              source.substr(versionEnd)));
    ASSERT_NO_FATAL_FAILURE(StartSession());
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(StartAndAnswer(kBrightfold, folder.Path(), XK_n));
        EXPECT_EQ(ExitCode(), 1) << "attempt " << attempt;
        EXPECT_NE(run.Stderr().find("parallax_frag_shad.txt"), std::string::npos) << run.Stderr();
    }
}

// The build draws Brightfold's textures with a generator built for the build
// host; the generator built for Windows writes the same bytes.
TEST_F(WineProgram, TheWindowsTextureGeneratorWritesTheSameFiles)
{
    ASSERT_TRUE(fs::is_regular_file(VELKOR_WINDOWS_ASSETGEN)) << VELKOR_WINDOWS_ASSETGEN;
    ASSERT_NO_FATAL_FAILURE(StartSession());
    Folder folder;
    ASSERT_TRUE(folder.Make(false));
    ASSERT_TRUE(run.Start(WinePrefix::Loader(), folder.Path(), server.Display(), wine.Environment(),
                          {VELKOR_WINDOWS_ASSETGEN, folder.Path()}));
    ASSERT_EQ(ExitCode(), 0) << run.Stderr();
    for (const char* file : {"parallax_color_texture.tga", "parallax_normbump_texture.tga"}) {
        const std::string made = ReadFile(folder.File(file));
        EXPECT_FALSE(made.empty()) << file;
        EXPECT_TRUE(made == ReadFile(fs::path(ProgramDir()) / file)) << file << " differs";
    }
}

// ---- fullscreen -------------------------------------------------------------------

// In a virtual desktop the display mode can change: Yes turns the desktop to
// the program's size with a borderless window filling it, and the end of the
// run gives the desktop its size back.
TEST_F(WineProgram, YesSwitchesTheDesktopToTheProgramsSizeAndBack)
{
    ASSERT_NO_FATAL_FAILURE(StartSession("1280x1024"));
    Folder folder;
    ASSERT_TRUE(folder.Make(false));
    ASSERT_NO_FATAL_FAILURE(StartAndAnswer(kMirrorcopy, folder.Path(), XK_y));

    const XWindow desktop = FindTopLevel(client, "Default - Wine desktop");
    ASSERT_NE(desktop, 0u) << "no virtual desktop";
    EXPECT_TRUE(client.WaitForSize(desktop, 800, 600, 15000)) << "the desktop kept its size";
    // The program's popup is the desktop's client area: the whole 800 x 600.
    area = WaitForClientArea(client, desktop, 800, 600, 15000);
    ASSERT_NE(area, 0u);
    top = desktop;
    ASSERT_TRUE(WaitForFrame([](const ScreenImage& image) {
        return NearPixel(image.Pixel(10, 10), ScreenPixel{179, 77, 77}, 2);
    })) << "no frame of the program on the desktop";

    PressEscape();
    EXPECT_TRUE(client.WaitForSize(desktop, 1280, 1024, 15000)) << "the desktop did not get its size back";
    EXPECT_EQ(ExitCode(), 0);
}

// Bare Xvfb offers one mode only: Yes ends in the error box and a window.
TEST_F(WineProgram, YesOnADisplayThatRefusesTheModeShowsTheErrorAndOpensAWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartSession());
    Folder folder;
    ASSERT_TRUE(folder.Make(false));
    ASSERT_NO_FATAL_FAILURE(StartAndAnswer(kStampfield, folder.Path(), XK_y));
    const XWindow error = WaitForWineBox(client, "Error", 30000);
    ASSERT_NE(error, 0u) << "no error box; stderr: " << run.Stderr();
    ASSERT_TRUE(client.AnswerMessageBox(error, XK_Return));
    top = client.WaitForWindow(kStampfield.title, 30000);
    ASSERT_NE(top, 0u);
    area = WaitForClientArea(client, top, 1024, 768, 15000);
    ASSERT_NE(area, 0u) << "not the framed window of the client size";
    PressEscape();
    EXPECT_EQ(ExitCode(), 0);
}

}  // namespace
