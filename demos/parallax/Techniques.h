// Brightfold's techniques, the sections of its one fragment shader source,
// and the program objects that draw them: the start program is technique 7,
// the others and the converged reference are compiled and linked with the
// scene's vertex shader the first time they are asked for, so the start
// compiles nothing more than it always did.
#pragma once

#include "platform/GLee.h"

#include <string>

enum class Technique {
    TextureOnly = 1,    // the colour image lit with the flat square's normal
    NormalMapping,      // per-pixel normals, no offset
    OffsetParallax,     // one offset step, limited to the height
    SteepParallax,      // fixed layers, no interpolation
    ParallaxOcclusion,  // the same layers, the crossing interpolated
    ReliefOutline,      // our march and the outline that follows the bricks
    ReliefAndShadow,    // the same with the self-shadow: the start
};
constexpr int kTechniques = 7;

// The name the overlay gives the technique.
const char* TechniqueName(Technique technique);

// The line after #version that chooses the technique's section
// ("#define PARALLAX_TECHNIQUE 3"); empty for technique 7, the source as it is.
std::string TechniqueLine(Technique technique);

// Samples per texel of the reference's dense marches, the quality
// benchmark's default, and the line that turns them on.
constexpr int kReferenceDensity = 8;
std::string ReferenceLine();

class TechniquePrograms {
public:
    TechniquePrograms() = default;
    ~TechniquePrograms() = default;  // the programs go in Release, with the context current
    TechniquePrograms(const TechniquePrograms&) = delete;
    TechniquePrograms& operator=(const TechniquePrograms&) = delete;

    // What the others are made from: the start program (technique 7, the
    // scene's own, never deleted here), the vertex shader, the fragment
    // source's text as the start compiled it, and where the start program
    // has its rm_Tangent attribute, which every program must share.
    void Begin(GLhandleARB startProgram, GLhandleARB vertexShader, const std::string& fragmentSource,
               GLuint tangentLocation);

    // The technique's program, or the reference's, made now if it is not
    // yet. 0 when it is refused: a compile or link log with any text, a
    // failure, rm_Tangent elsewhere, an OpenGL error; Refusal() then says
    // why, the compiler's or linker's whole log is on stderr, and nothing is
    // kept, so the next call tries again. inUse is the program in use, which
    // stays in use.
    GLhandleARB Program(Technique technique, GLhandleARB inUse);
    GLhandleARB Reference(GLhandleARB inUse);
    const char* Refusal() const { return refusal_; }

    // Whether the technique's program exists yet.
    bool Made(Technique technique) const;
    bool ReferenceMade() const { return reference_ != 0; }

    // Deletes the programs made here; the context must be current.
    void Release();

private:
    GLhandleARB Make(const std::string& line, GLhandleARB inUse);
    GLhandleARB Refuse(GLhandleARB program, const char* reason);

    GLhandleARB programs_[kTechniques] = {};  // [6] is the start program
    GLhandleARB reference_ = 0;
    GLhandleARB vertexShader_ = 0;
    GLuint tangentLocation_ = 0;
    std::string source_;
    char refusal_[64] = "";
};
