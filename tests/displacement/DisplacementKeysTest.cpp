// Stampfield's keys on a real context: the start frame call for call, the
// GPU displacement drawing the CPU's picture, C flattening the map, the
// overlay naming the technique and hiding without a trace.
#include "demos/displacement/DisplacementDemo.h"
#include "testkit/SceneWindow.h"
#include "testkit/StampfieldColours.h"
#include "tests/support/OverlayReader.h"
#include "tests/support/RecordedFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using glrecord::Call;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;


// What Mesh::Draw calls for these flags.
void ExpectDraw(std::vector<std::string>& calls, const Mesh& mesh, bool wireframe, bool colours, bool texCoords)
{
    for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY}) {
        calls.push_back(Call("glDisableClientState", array));
    }
    calls.push_back(Call("glEnableClientState", GL_VERTEX_ARRAY));
    calls.push_back(Call("glVertexPointer", 3, GL_FLOAT, 0, static_cast<const void*>(mesh.positions)));
    if (colours) {
        calls.push_back(Call("glEnableClientState", GL_COLOR_ARRAY));
        calls.push_back(Call("glColorPointer", 4, GL_UNSIGNED_BYTE, 0, static_cast<const void*>(mesh.colours)));
    }
    if (texCoords) {
        calls.push_back(Call("glEnableClientState", GL_TEXTURE_COORD_ARRAY));
        calls.push_back(Call("glTexCoordPointer", 2, GL_FLOAT, 0, static_cast<const void*>(mesh.texCoords)));
    }
    GLenum primitive = mesh.mode;
    if (wireframe) {
        primitive = mesh.mode == GL_TRIANGLES ? GL_LINES : GL_LINE_STRIP;
    }
    calls.push_back(Call("glDrawElements", primitive, mesh.indexCount, GL_UNSIGNED_SHORT,
                         static_cast<const void*>(mesh.indices)));
}

// The frame the scene draws without keys, call for call, from its state.
std::vector<std::string> ExpectedFrame(const DisplacementDemo& scene)
{
    std::vector<std::string> calls = {
        Call("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
        Call("glNormal3f", 0.0f, 1.0f, 0.0f),
        Call("glMatrixMode", GL_PROJECTION),
        Call("glLoadIdentity"),
        Call("gluPerspective", 45.0, static_cast<double>(scene.width) / scene.height, 1.0, 1000.0),
        Call("glMatrixMode", GL_MODELVIEW),
        Call("glLoadIdentity"),
        Call("gluLookAt", 0.0, 12.0, 14.0, -1.5, 0.0, 0.0, 0.0, 1.0, 0.0),
        Call("glRotatef", static_cast<float>(25.0 * scene.clock), 0.0f, 1.0f, 0.0f),
        Call("glDisable", GL_TEXTURE_2D),
        Call("glEnable", GL_DEPTH_TEST),
        Call("glEnable", GL_POLYGON_OFFSET_FILL),
        Call("glPolygonOffset", 1.0f, 1.0f),
        Call("glColor4f", 1.0f, 1.0f, 1.0f, 1.0f),
    };
    ExpectDraw(calls, *scene.grid, false, true, false);
    calls.push_back(Call("glColor4f", 0.0f, 0.0f, 0.0f, 1.0f));
    ExpectDraw(calls, *scene.grid, true, false, false);
    const std::vector<std::string> panel = {
        Call("glMatrixMode", GL_PROJECTION),
        Call("glLoadIdentity"),
        Call("glOrtho", 0.0, static_cast<double>(scene.width), 0.0, static_cast<double>(scene.height), -1.0, 1.0),
        Call("glMatrixMode", GL_MODELVIEW),
        Call("glLoadIdentity"),
        Call("glBindTexture", GL_TEXTURE_2D, scene.heightMap.texture),
        Call("glEnable", GL_TEXTURE_2D),
        Call("glTexEnvi", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE),
        Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR),
        Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR),
        Call("glDisable", GL_DEPTH_TEST),
        Call("glDisable", GL_POLYGON_OFFSET_FILL),
    };
    calls.insert(calls.end(), panel.begin(), panel.end());
    ExpectDraw(calls, *scene.panel, false, true, true);
    calls.push_back(Call("glDisable", GL_TEXTURE_2D));
    calls.push_back(Call("glColor4f", 0.5f, 0.5f, 0.5f, 0.5f));
    ExpectDraw(calls, *scene.panel, true, false, false);
    return calls;
}

class StampfieldKeys : public ::testing::Test, public SceneWindow<DisplacementDemo> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Open(kWidth, kHeight));
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        glrecord::Stop();
        Stop();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    std::vector<std::string> RecordFrame(double seconds = 0.0) { return ::RecordFrame(*this, seconds); }


    // Strokes of every kind: rubbed to the top, at the panel's corners.
    void Paint(int shift = 0)
    {
        for (int n = 0; n < 40; ++n) {
            scene->PaintAt(30 + n + shift, kHeight - 100 + n / 2);
            scene->PaintAt(75 + shift, kHeight - 75);
        }
        for (int n = 0; n < 30; ++n) {
            scene->PaintAt(2, kHeight - 1);
            scene->PaintAt(149, kHeight - 149);
        }
    }

    // The key, and H at once if it showed the overlay.
    void PressHidden(int key)
    {
        scene->KeyDown(key);
        if (scene->overlay.Shown()) {
            scene->KeyDown('H');
        }
    }
};

// Until a key is pressed the frame is the one the scene always drew, call
// for call, at the start and after strokes and time; pressing 1 (the
// start's own technique) and then H leaves it so.
TEST_F(StampfieldKeys, WithoutKeysTheFrameIsTheStartFrameCallForCall)
{
    std::vector<std::string> calls = RecordFrame();
    EXPECT_EQ(glrecord::FirstDifference(calls, ExpectedFrame(*scene)), "");

    Paint();
    calls = RecordFrame(2.9);
    EXPECT_EQ(glrecord::FirstDifference(calls, ExpectedFrame(*scene)), "");

    scene->KeyDown('1');
    calls = RecordFrame(0.01);
    EXPECT_NE(glrecord::FirstDifference(calls, ExpectedFrame(*scene)), "") << "the overlay draws";
    scene->KeyDown('H');
    calls = RecordFrame(0.01);
    EXPECT_EQ(glrecord::FirstDifference(calls, ExpectedFrame(*scene)), "");
}

// The GPU's grid is the CPU's: the same picture at several turns, after
// strokes made with either technique; at most a rare pixel differs, by one
// step of one channel, where the shader's interpolation rounds otherwise.
TEST_F(StampfieldKeys, GpuDisplacementDrawsTheCpuPicture)
{
    for (const double clock : {0.0, 3.3, 9.1}) {
        SCOPED_TRACE("clock " + std::to_string(clock));
        const RgbImage flat = FrameAt(clock);
        PressHidden('2');
        ASSERT_EQ(scene->technique, DisplacementDemo::Technique::Gpu) << scene->overlay.Line(3);
        const RgbImage gpuFlat = FrameAt(clock);
        EXPECT_EQ(CountDifferent(gpuFlat, flat, 1), 0) << "flat";
        EXPECT_LE(CountDifferent(gpuFlat, flat, 0), 8) << "flat";

        // Painted while on the GPU, then drawn by the CPU again, and back.
        Paint(static_cast<int>(clock));
        const RgbImage gpu = FrameAt(clock);
        PressHidden('1');
        const RgbImage cpu = FrameAt(clock);
        EXPECT_GT(cpu.Count(IsGridRed), 500);
        EXPECT_EQ(CountDifferent(cpu, gpu, 1), 0);
        EXPECT_LE(CountDifferent(cpu, gpu, 0), 8);
        Paint(5);
        const RgbImage cpuAgain = FrameAt(clock);
        PressHidden('2');
        EXPECT_EQ(CountDifferent(FrameAt(clock), cpuAgain, 1), 0);
        PressHidden('1');
    }
}

// C flattens the map with either technique: heights, both textures and the
// grid, so the frame is the start's again.
TEST_F(StampfieldKeys, ClearFlattensTheMap)
{
    const RgbImage start = FrameAt(1.0);
    for (const int technique : {'1', '2'}) {
        SCOPED_TRACE(std::string("technique ") + static_cast<char>(technique));
        PressHidden(technique);
        Paint();
        ASSERT_GT(FrameAt(1.0).Count(IsGridRed), 500);
        PressHidden('C');
        EXPECT_EQ(CountDifferent(FrameAt(1.0), start, 0), 0);
        for (int n = 0; n < 64 * 64; ++n) {
            ASSERT_EQ(scene->heightMap.heights[n], 0.0f) << n;
        }
        for (int k = 0; k < scene->grid->vertexCount; ++k) {
            ASSERT_EQ(scene->grid->positions[k].y, 0.0f) << k;
            ASSERT_EQ(scene->grid->colours[4 * k + 2], 255) << k;
        }
    }
}

// The overlay names the technique in use, the stroke's costs, the frame
// time and the keys, within 520 x 80 of the top-left corner; H hides it.
TEST_F(StampfieldKeys, OverlayNamesTheTechniqueAndHides)
{
    const RgbImage without = FrameAt(0.0);
    scene->KeyDown('C');
    std::vector<std::string> lines = ReadOverlay(FrameAt(0.0));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "1: CPU displacement");
    EXPECT_EQ(lines[1], "stroke: paint in the panel to time one");
    EXPECT_EQ(lines[2], "frame: measuring");
    EXPECT_EQ(lines[3], "keys 1-2 technique, C clear, H overlay");

    scene->PaintAt(75, kHeight - 75);
    lines = ReadOverlay(FrameAt(0.0));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].rfind("stroke: displace ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" us + upload "), std::string::npos) << lines[1];

    scene->KeyDown('2');
    for (int n = 0; n < 30; ++n) {
        Frame(0.02);
    }
    lines = ReadOverlay(Frame(0.02).Flipped());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "2: GPU displacement");
    EXPECT_EQ(lines[1].rfind("stroke: upload ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "frame 20.00 ms");
    EXPECT_LE(scene->overlay.BandWidth(), 520);
    EXPECT_LE(scene->overlay.BandHeight(), 80);

    scene->KeyDown('H');
    EXPECT_TRUE(NoOverlay(FrameAt(0.0), without));
    scene->KeyDown('H');
    EXPECT_EQ(OverlayLine(FrameAt(0.0), 0), "2: GPU displacement");
}

}  // namespace
