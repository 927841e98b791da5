// Brightfold's techniques and the sections of its one fragment shader
// source; the program objects that draw them are TechniquePrograms.h's.
//
// The technique table below is the one list of them: the keys and the
// overlay, the shader's lines, the quality benchmark's --technique and the
// tests all read it. A technique is known by its name here and its key,
// never by its place in the table, so one can be added (docs/
// adding-a-technique.md) without renumbering the others or the start.
// Plain data and text, no OpenGL: the program table's key table for
// Brightfold (BrightfoldInput.h) reads the names from here.
#pragma once

#include <iterator>
#include <string>

enum class Technique {
    TextureOnly,        // the colour image lit with the flat square's normal
    NormalMapping,      // per-pixel normals, no offset
    OffsetParallax,     // one offset step, limited to the height
    SteepParallax,      // fixed layers, no interpolation
    ParallaxOcclusion,  // the same layers, the crossing interpolated
    ReliefOutline,      // our march and the outline that follows the bricks
    ReliefAndShadow,    // the same with the self-shadow: the start
};

// Where a technique looks the surface up: one of the fragment shader's
// lookups, each chosen by a macro of its own (LookupMacro).
enum class Lookup {
    Flat,                // PARALLAX_FLAT: the flat square's normal and texture
    Normals,             // PARALLAX_NORMALS: the normal image, no offset
    Offset,              // PARALLAX_OFFSET: one offset by the height
    Layers,              // PARALLAX_LAYERS: fixed layers, the first below the surface
    InterpolatedLayers,  // PARALLAX_INTERPOLATED_LAYERS: the same, the crossing interpolated
    March,               // PARALLAX_MARCH: our march, the outline following the bricks
};

struct TechniqueInfo {
    Technique technique;
    char key;          // the key that takes it, and its number in the overlay
    const char* name;  // the overlay's name for it
    Lookup lookup;
    bool shadow;       // the self-shadow toward the light (with the march)

    // The march discards what lies outside the bricks; the other lookups
    // keep the square's straight edges.
    constexpr bool Marches() const { return lookup == Lookup::March; }
};

inline constexpr TechniqueInfo kTechniqueTable[] = {
    {Technique::TextureOnly, '1', "Texture only", Lookup::Flat, false},
    {Technique::NormalMapping, '2', "Normal mapping", Lookup::Normals, false},
    {Technique::OffsetParallax, '3', "Offset parallax", Lookup::Offset, false},
    {Technique::SteepParallax, '4', "Steep parallax", Lookup::Layers, false},
    {Technique::ParallaxOcclusion, '5', "Parallax occlusion", Lookup::InterpolatedLayers, false},
    {Technique::ReliefOutline, '6', "Relief outline", Lookup::March, false},
    {Technique::ReliefAndShadow, '7', "Relief and self-shadow", Lookup::March, true},
};
constexpr int kTechniques = static_cast<int>(std::size(kTechniqueTable));

// The technique the scene starts with: the fragment source as it is, with
// no line added, draws it.
constexpr Technique kStartTechnique = Technique::ReliefAndShadow;

// The technique's place in the table (for arrays beside it), or -1.
constexpr int TechniqueIndex(Technique technique)
{
    for (int index = 0; index < kTechniques; ++index) {
        if (kTechniqueTable[index].technique == technique) {
            return index;
        }
    }
    return -1;
}

// Every technique has one line, and every key takes one technique.
constexpr bool TechniqueTableIsWhole()
{
    for (int a = 0; a < kTechniques; ++a) {
        if (TechniqueIndex(kTechniqueTable[a].technique) != a) {
            return false;
        }
        for (int b = a + 1; b < kTechniques; ++b) {
            if (kTechniqueTable[a].key == kTechniqueTable[b].key) {
                return false;
            }
        }
    }
    return TechniqueIndex(kStartTechnique) >= 0;
}
static_assert(TechniqueTableIsWhole(), "each technique has one line in kTechniqueTable, each with a key of its own");

// The macro that chooses the lookup's section of the fragment source.
const char* LookupMacro(Lookup lookup);

// The technique's line; the start's for a technique with no line.
const TechniqueInfo& TechniqueOf(Technique technique);
// The technique a key takes, or null.
const TechniqueInfo* TechniqueForKey(int key);

// The name the overlay gives the technique.
const char* TechniqueName(Technique technique);

// The lines after #version that choose the technique's section of the
// fragment source ("#define PARALLAX_OFFSET"); empty for the start
// technique, whose section is the source as it is.
std::string TechniqueLine(Technique technique);
// The same lines written out in full, also for the start, whose defines the
// source makes for itself when it is given none.
std::string TechniqueDefines(Technique technique);

// Samples per texel of the reference's dense marches, the quality
// benchmark's default, and the lines that turn them on: the reference as
// the start technique's converged picture, with the self-shadow, or the
// same march with the shadow term off, the fair measure of the techniques
// that have no self-shadow.
constexpr int kReferenceDensity = 8;
enum class ReferenceKind { WithShadow, ShadowFree };
std::string ReferenceLine(ReferenceKind kind = ReferenceKind::WithShadow, int density = kReferenceDensity);
