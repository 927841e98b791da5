#include "demos/displacement/DisplacementDemo.h"

#include "demos/displacement/StampfieldInput.h"
#include "geometry/MeshBuilders.h"
#include "overlay/KeysLine.h"
#include "shell/StartupFailure.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kMapCells = 64;
constexpr float kGridExtent = 10.0f;
constexpr float kPanelSize = 150.0f;
constexpr int kPanelPixels = 150;
constexpr int kGridSide = kMapCells + 1;
constexpr int kGridVertices = kGridSide * kGridSide;
constexpr float kPanelToMap = 0.006666667f;  // 1/150
constexpr double kDegreesPerSecond = 25.0;

// The overlay's lines.
constexpr int kTechniqueLine = 0;
constexpr int kStrokeLine = 1;
constexpr int kFrameLine = 2;
constexpr int kViewLine = 3;
constexpr int kKeysLine = 4;

void SetKeysLine(Overlay& overlay)
{
    overlay.SetLine(kKeysLine, "%s", KeysLine(kStampfieldInput.keys, Overlay::kLineChars).c_str());
}

double NowMicroseconds()
{
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::micro>(Clock::now().time_since_epoch()).count();
}

// A grid position along x or z as a map coordinate, 0.1 x + 0.5, with the
// single-precision constants. The product of two floats is exact in double
// precision, so the sum is rounded once, to the float Sample takes: the cell
// a vertex at a cell's edge reads is then the same on every build.
float MapCoordinate(float position)
{
    return static_cast<float>(position * static_cast<double>(0.1f) + 0.5f);
}

// One vertex raised to y = 5 h and coloured from blue (0) to red (1):
// red = 5 h x 42.5 truncated, green 0, blue its complement; alpha is kept.
// Both products are exact in double precision (a float times 5, or 212.5,
// needs at most 34 bits), so the float product and the one double product
// below give exactly what the products formed step by step in double
// precision give.
void Displace(Vector3& position, std::uint8_t* colour, float h)
{
    position.y = 5.0f * h;
    const auto red = static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(h) * 212.5) & 0xFF);
    colour[0] = red;
    colour[1] = 0;
    colour[2] = static_cast<std::uint8_t>(~red);
}

// The grid pass over the whole 65 x 65 plane. Every vertex takes the cell
// under its own (u, v), u from its x and v from its z. The plane keeps one x
// along each of its rows and one z down each of its columns, and nothing
// moves them, so the 65 column cells and the 65 row cells are found once per
// pass, from its first column and first row, instead of clamping and scaling
// both coordinates at each of the 4,225 vertices.
void DisplacePlane(const HeightMap& map, Vector3* positions, std::uint8_t* colours)
{
    int columnOf[kGridSide];
    int rowStart[kGridSide];
    for (int n = 0; n < kGridSide; ++n) {
        columnOf[n] = HeightMap::CellAt(map.width, HeightMap::Clamp01(MapCoordinate(positions[n * kGridSide].x)));
        rowStart[n] = HeightMap::CellAt(map.height, HeightMap::Clamp01(MapCoordinate(positions[n].z))) * map.width;
    }
    for (int i = 0; i < kGridSide; ++i) {
        const float* const column = map.heights + columnOf[i];
        Vector3* const row = positions + i * kGridSide;
        std::uint8_t* const rowColours = colours + 4 * i * kGridSide;
        for (int j = 0; j < kGridSide; ++j) {
            Displace(row[j], rowColours + 4 * j, column[rowStart[j]]);
        }
    }
}

// For every grid vertex, the centre of the map texel it shows: the very cell
// the CPU pass reads for it, so both techniques show the same heights.
std::vector<float> CellCentres(const Mesh& grid, const HeightMap& map)
{
    const int count = grid.vertexCount < kGridVertices ? grid.vertexCount : kGridVertices;
    std::vector<float> cells(2 * static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const Vector3& p = grid.positions[k];
        const int column = HeightMap::CellAt(map.width, HeightMap::Clamp01(MapCoordinate(p.x)));
        const int row = HeightMap::CellAt(map.height, HeightMap::Clamp01(MapCoordinate(p.z)));
        cells[2 * k] = (static_cast<float>(column) + 0.5f) / static_cast<float>(map.width);
        cells[2 * k + 1] = (static_cast<float>(row) + 0.5f) / static_cast<float>(map.height);
    }
    return cells;
}

}  // namespace

bool DisplacementDemo::Init()
{
    if (!GLeeInit()) {
        ReportNoOpenGl();
        return false;
    }
    clock = 0.0;
    heldSeconds = 0.0;
    paused = false;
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
    technique = Technique::Cpu;
    return true;
}

bool DisplacementDemo::Shutdown()
{
    DeleteMesh(&grid);
    DeleteMesh(&overlay);
    heightMap.Release();
    gpu.Release();
    textOverlay.Release();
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
    if (paused) {
        heldSeconds = heldSeconds + seconds;
    }
}

void DisplacementDemo::DisplaceGrid()
{
    if (grid == nullptr) {
        return;
    }
    // Held in locals: the colour bytes are written through a byte pointer,
    // which may alias anything, so fields read in the loop would be reloaded.
    Vector3* const positions = grid->positions;
    std::uint8_t* const colours = grid->colours;
    if (heightMap.heights != nullptr && grid->vertexCount >= kGridVertices) {
        DisplacePlane(heightMap, positions, colours);
        return;
    }
    // A smaller grid or an empty map (which samples 0): vertex by vertex.
    const int count = grid->vertexCount < kGridVertices ? grid->vertexCount : kGridVertices;
    for (int k = 0; k < count; ++k) {
        Vector3& position = positions[k];
        Displace(position, colours + 4 * k, heightMap.Sample(MapCoordinate(position.x), MapCoordinate(position.z)));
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
    // Pixels times the float 1/150, exact in double precision and rounded
    // once to the float Stamp takes, as MapCoordinate does for the grid.
    const float u = static_cast<float>(x * static_cast<double>(kPanelToMap));
    const float v = static_cast<float>(up * static_cast<double>(kPanelToMap));
    heightMap.Stamp(u, v);
    // The CPU time of the upload and of the displacement, for the overlay.
    const double start = NowMicroseconds();
    heightMap.Upload();
    const double uploaded = NowMicroseconds();
    if (technique == Technique::Cpu) {
        DisplaceGrid();
    }
    if (textOverlay.Shown()) {
        uploadTimes.Add(uploaded - start);
        if (technique == Technique::Cpu) {
            displaceTimes.Add(NowMicroseconds() - uploaded);
        }
    }
}

void DisplacementDemo::ClearMap()
{
    if (heightMap.heights == nullptr) {
        return;
    }
    std::memset(heightMap.heights, 0, static_cast<std::size_t>(heightMap.byteSize));
    heightMap.Upload();
    DisplaceGrid();
}

// The technique's name is its key's in the key table.
const char* DisplacementDemo::TechniqueName(Technique technique_)
{
    const KeyInfo* key = FindKey(kStampfieldInput.keys, '0' + static_cast<int>(technique_));
    return key != nullptr ? key->name : "";
}

void DisplacementDemo::KeyDown(int key)
{
    const KeyInfo* info = FindKey(kStampfieldInput.keys, key);
    if (info == nullptr) {
        return;
    }
    const bool wasShown = textOverlay.Shown();
    if (!keysUsed) {
        // The first key shows the overlay, H included.
        keysUsed = true;
        textOverlay.SetLine(kTechniqueLine, "%d: %s", static_cast<int>(technique), TechniqueName(technique));
        SetKeysLine(textOverlay);
        ShowStroke();
        textOverlay.SetHelp(kStampfieldInput.keys);
        textOverlay.Show();
    } else if (key == 'H') {
        textOverlay.Toggle();
    }
    if (info->code == kHelpKey.code) {
        textOverlay.ToggleHelp();
    }
    if ((key == '1' || key == '2') && !TakeTechnique(static_cast<Technique>(key - '0'))) {
        textOverlay.Show();  // a refusal is for reading
    } else if (key == 'C') {
        ClearMap();
    } else if (key == 'P') {
        paused = !paused;
    } else if (key == keycode::kHome) {
        heldSeconds = clock;  // the grid as it started, not turned
    }
    if (textOverlay.Shown()) {
        frameMeter.Restart();
        lastClock = clock;
        textOverlay.SetLine(kFrameLine, "frame: measuring");
        if (!wasShown) {
            // Strokes are timed while the overlay shows them.
            uploadTimes.Take();
            displaceTimes.Take();
        }
    }
}

bool DisplacementDemo::TakeTechnique(Technique wanted)
{
    const int key = static_cast<int>(wanted);
    if (wanted == Technique::Gpu && !gpu.Created() && grid != nullptr) {
        const char* refused = gpu.Create(CellCentres(*grid, heightMap), heightMap.floatTexture);
        if (refused != nullptr) {
            // The technique in use stays, and the overlay says why.
            textOverlay.SetLine(kKeysLine, "key %d refused: %s", key, refused);
            return false;
        }
    }
    if (wanted == Technique::Cpu && technique != Technique::Cpu) {
        // The CPU grid was left alone while the GPU displaced.
        DisplaceGrid();
    }
    if (wanted != technique) {
        // No figure of the technique left behind stands for the new one.
        uploadTimes.Take();
        displaceTimes.Take();
        strokeShown = false;
    }
    technique = wanted;
    textOverlay.SetLine(kTechniqueLine, "%d: %s", key, TechniqueName(wanted));
    SetKeysLine(textOverlay);
    ShowStroke();
    return true;
}

// Until the technique in use has a stroke's figure, how to get one.
void DisplacementDemo::ShowStroke()
{
    if (!strokeShown) {
        textOverlay.SetLine(kStrokeLine, "stroke: paint in the panel to time one");
    }
}

// The strokes' CPU times, each the mean over the strokes of the last half
// second in which there were any.
void DisplacementDemo::TakeStroke()
{
    if (uploadTimes.Count() == 0) {
        return;
    }
    strokeShown = true;
    const double upload = uploadTimes.Take();
    if (technique == Technique::Cpu) {
        textOverlay.SetLine(kStrokeLine, "stroke CPU: displace %.0f + upload %.0f us", displaceTimes.Take(), upload);
    } else {
        textOverlay.SetLine(kStrokeLine, "stroke CPU: upload %.0f us, GPU displaces", upload);
    }
}

void DisplacementDemo::ShowFigures()
{
    const double frameSeconds = clock - lastClock;
    lastClock = clock;
    if (frameMeter.AddFrame(frameSeconds)) {
        textOverlay.SetLine(kFrameLine, "frame %.2f ms", frameMeter.Milliseconds());
        TakeStroke();
    }
    // The turn as glRotatef gets it, within a turn, and whether P holds it.
    const double degrees = std::fmod(kDegreesPerSecond * MotionSeconds(), 360.0);
    textOverlay.SetLine(kViewLine, "turn %.1f deg%s", degrees, paused ? ", paused" : "");
}

// The filled cells in their height colours, then the black lines over them.
void DisplacementDemo::DrawGrid()
{
    if (technique == Technique::Gpu && grid != nullptr) {
        gpu.Begin(heightMap.floatTexture);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        gpu.ColourFromHeight(true);
        grid->Draw(false, false, false, false);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        gpu.ColourFromHeight(false);
        grid->Draw(true, false, false, false);
        gpu.End();
        return;
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (grid != nullptr) {
        grid->Draw(false, false, true, false);
    }
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    if (grid != nullptr) {
        grid->Draw(true, false, false, false);
    }
}

void DisplacementDemo::BeginGrid(int width, int height, double turnSeconds)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 12.0, 14.0, -1.5, 0.0, 0.0, 0.0, 1.0, 0.0);
    glRotatef(static_cast<float>(kDegreesPerSecond * turnSeconds), 0.0f, 1.0f, 0.0f);

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
}

void DisplacementDemo::Render()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glNormal3f(0.0f, 1.0f, 0.0f);

    // The turning grid, filled in height colours with black lines over it.
    BeginGrid(width, height, MotionSeconds());
    DrawGrid();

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

    if (textOverlay.Shown()) {
        ShowFigures();
    }
    textOverlay.Draw(width, height);
}
