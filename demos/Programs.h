// The programs of this tree, one line each. The mains build their shell from
// it, tests and benchmarks find the programs, their windows and their data
// files through it, and the build writes it to bin/programs.txt for the
// scripts, with every program's keys in bin/keys.json. A new program is its
// folder under demos/ plus one line here, with its input table beside its
// scene (plain data: no header here includes OpenGL or a platform).
#pragma once

#include "demos/displacement/StampfieldInput.h"
#include "demos/parallax/BrightfoldInput.h"
#include "demos/texturecopy/MirrorcopyInput.h"
#include "shell/ProgramInfo.h"

#include <string_view>

inline constexpr ProgramInfo kPrograms[] = {
    {"Brightfold", "VELKOR - Chapter 5 - Parallax Mapping", 1024, 768,
     "parallax_color_texture.tga parallax_normbump_texture.tga parallax_vert_shad.txt parallax_frag_shad.txt",
     "parallax-mapped wall: a drag orbits the camera, a two-finger or right-button drag moves the light", kBrightfoldInput},
    {"Stampfield", "VELKOR - Chapter 5 - Displacement Mapping", 1024, 768, "",
     "paint a height map by dragging over the lower-left panel", kStampfieldInput},
    {"Mirrorcopy", "VELKOR - Chapter 5 - Render To Texture 1", 800, 600, "",
     "dodecahedron rendered into a texture on a teapot: a drag turns the teapot, a two-finger or right-button drag the dodecahedron", kMirrorcopyInput},
};

// The line of the named program, or null.
constexpr const ProgramInfo* FindProgram(std::string_view name)
{
    for (const ProgramInfo& program : kPrograms) {
        if (name == program.name) {
            return &program;
        }
    }
    return nullptr;
}
