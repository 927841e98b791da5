// The floors the frame benchmarks are measured against: for each program the
// least its picture can cost on the same renderer, so that a frame's time
// over its floor's says what the program's own way of drawing costs.
//   Brightfold: the wall under a one-fetch shader (tools/parallax-quality/WallFloor.h).
//   Stampfield: the same grid and panel from buffers sent to the GL once.
//   Mirrorcopy: an empty frame with the read-back and upload of the copy.
#pragma once

#include "demos/displacement/DisplacementDemo.h"
#include "demos/texturecopy/TextureCopyDemo.h"

#include <cstdint>
#include <vector>

// Stampfield's frame, the picture the scene draws (its first frame's, pixel
// for pixel: the benchmark checks it), with the grid's and the panel's
// arrays in static buffer objects sent once, where the scene draws from
// client memory every frame.
class StampfieldFloor {
public:
    StampfieldFloor() = default;
    ~StampfieldFloor() { Release(); }
    StampfieldFloor(const StampfieldFloor&) = delete;
    StampfieldFloor& operator=(const StampfieldFloor&) = delete;

    // Sends the started scene's grid and panel to the GL; the scene stays
    // alive for its height map's texture. False when a mesh is missing.
    bool Start(const DisplacementDemo& scene);
    void Release();

    // One frame at the scene time `clock` in a window of width x height, the
    // state calls the scene's Render makes, each mesh drawn from its buffers.
    void Render(double clock, int width, int height) const;

private:
    struct Buffers {
        GLuint positions = 0, colours = 0, texCoords = 0, indices = 0;
        GLenum mode = 0;
        GLsizei indexCount = 0;
    };
    static bool Send(const Mesh* mesh, Buffers& buffers);
    static void Draw(const Buffers& buffers, bool wireframe, bool colours, bool texCoords);

    Buffers grid_, panel_;
    GLuint heightTexture_ = 0;
};

// Mirrorcopy's floor: the first pass's clear, the read-back of the copied
// square and its upload into the default texture, as the scene's first path
// makes them, then the second pass's clear; no dodecahedron, teapot or text.
class MirrorcopyFloor {
public:
    void Render();

private:
    std::vector<std::uint8_t> copy_ = std::vector<std::uint8_t>(kCopySide * kCopySide * 3);
};
