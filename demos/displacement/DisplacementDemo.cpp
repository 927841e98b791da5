#include "demos/displacement/DisplacementDemo.h"

#include "geometry/MeshBuilders.h"
#include "shell/StartupFailure.h"

namespace {

constexpr int kMapCells = 64;
constexpr float kGridExtent = 10.0f;
constexpr float kPanelSize = 150.0f;
constexpr int kPanelPixels = 150;
constexpr int kGridVertices = (kMapCells + 1) * (kMapCells + 1);
constexpr float kPanelToMap = 0.006666667f;  // 1/150
constexpr double kDegreesPerSecond = 25.0;

}  // namespace

bool DisplacementDemo::Init()
{
    if (!GLeeInit()) {
        ReportStartupFailure("no OpenGL context with extensions");
        return false;
    }
    clock = 0.0;
    if (!heightMap.Create(kMapCells, kMapCells)) {
        ReportStartupFailure("the height map could not be allocated");
        return false;
    }
    heightMap.Upload();
    grid = CreatePlane(kGridExtent, kGridExtent, kMapCells, kMapCells);
    if (grid == nullptr) {
        ReportStartupFailure("the grid mesh could not be built");
        return false;
    }
    overlay = CreateQuad(kPanelSize, kPanelSize);
    if (overlay == nullptr) {
        ReportStartupFailure("the panel mesh could not be built");
        DeleteMesh(&grid);
        return false;
    }
    DisplaceGrid();
    return true;
}

bool DisplacementDemo::Shutdown()
{
    DeleteMesh(&grid);
    DeleteMesh(&overlay);
    heightMap.Release();
    return true;
}

void DisplacementDemo::Resize(int width_, int height_)
{
    if (height_ == 0) {
        height_ = 1;
    }
    width = width_;
    height = height_;
    glViewport(0, 0, width, height);
}

void DisplacementDemo::Advance(double seconds)
{
    clock = clock + seconds;
}

void DisplacementDemo::DisplaceGrid()
{
    if (grid == nullptr) {
        return;
    }
    const int count = grid->vertexCount < kGridVertices ? grid->vertexCount : kGridVertices;
    // Held in locals: the colour bytes are written through a byte pointer,
    // which may alias anything, so fields read in the loop would be reloaded.
    Vector3* const positions = grid->positions;
    std::uint8_t* const colours = grid->colours;
    for (int k = 0; k < count; ++k) {
        Vector3& position = positions[k];
        const float u = static_cast<float>(position.x * static_cast<double>(0.1f) + 0.5f);
        const float v = static_cast<float>(position.z * static_cast<double>(0.1f) + 0.5f);
        const float h = heightMap.Sample(u, v);
        position.y = static_cast<float>(5.0 * h);
        const auto red = static_cast<std::uint8_t>(static_cast<int>(5.0 * h * 42.5) & 0xFF);
        std::uint8_t* colour = colours + 4 * k;
        colour[0] = red;
        colour[1] = 0;
        colour[2] = static_cast<std::uint8_t>(~red);
    }
}

void DisplacementDemo::PaintAt(int x, int y)
{
    if (x >= kPanelPixels) {
        return;
    }
    const int up = height - y;
    if (up >= kPanelPixels) {
        return;
    }
    const float u = static_cast<float>(x * static_cast<double>(kPanelToMap));
    const float v = static_cast<float>(up * static_cast<double>(kPanelToMap));
    heightMap.Stamp(u, v);
    heightMap.Upload();
    DisplaceGrid();
}

void DisplacementDemo::Render()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glNormal3f(0.0f, 1.0f, 0.0f);

    // The turning grid, filled in height colours with black lines over it.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 12.0, 14.0, -1.5, 0.0, 0.0, 0.0, 1.0, 0.0);
    glRotatef(static_cast<float>(kDegreesPerSecond * clock), 0.0f, 1.0f, 0.0f);

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (grid != nullptr) {
        grid->Draw(false, false, true, false);
    }
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    if (grid != nullptr) {
        grid->Draw(true, false, false, false);
    }

    // The panel, one unit to the pixel from the lower-left corner.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    heightMap.Bind(false);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);

    if (overlay != nullptr) {
        overlay->Draw(false, false, true, true);
    }
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
    if (overlay != nullptr) {
        overlay->Draw(true, false, false, false);
    }
}
