// Stampfield's keys on a real context: the start frame call for call, which
// the recorder takes natively only; the cases the browser runs too are
// StampfieldKeyCases.cpp.
#include "tests/displacement/StampfieldKeys.h"
#include "tests/support/RecordedFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using glrecord::Call;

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
    ExpectDraw(calls, *scene.overlay, false, true, true);
    calls.push_back(Call("glDisable", GL_TEXTURE_2D));
    calls.push_back(Call("glColor4f", 0.5f, 0.5f, 0.5f, 0.5f));
    ExpectDraw(calls, *scene.overlay, true, false, false);
    return calls;
}

// The key fixture with the GL call recorder, stopped also when a test
// fails while it records.
class StampfieldStartFrame : public StampfieldKeys {
protected:
    void TearDown() override
    {
        glrecord::Stop();
        StampfieldKeys::TearDown();
    }

    std::vector<std::string> RecordFrame(double seconds = 0.0) { return ::RecordFrame(*this, seconds); }
};

// Until a key is pressed the frame is the one the scene always drew, call
// for call, at the start and after strokes and time; pressing 1 (the
// start's own technique) and then H leaves it so.
TEST_F(StampfieldStartFrame, WithoutKeysTheFrameIsTheStartFrameCallForCall)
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

}  // namespace
