// The program objects that draw Brightfold's techniques (Techniques.h):
// the start program is the start technique's, the others and the converged
// reference are compiled and linked with the scene's vertex shader the
// first time they are asked for, so the start compiles nothing more than it
// always did. Defined in Techniques.cpp.
#pragma once

#include "demos/parallax/Techniques.h"
#include "platform/GLee.h"

#include <string>

class TechniquePrograms {
public:
    TechniquePrograms() = default;
    ~TechniquePrograms() = default;  // the programs go in Release, with the context current
    TechniquePrograms(const TechniquePrograms&) = delete;
    TechniquePrograms& operator=(const TechniquePrograms&) = delete;

    // What the others are made from: the start program (the start
    // technique's, the scene's own, never deleted here), the vertex shader, the fragment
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
    GLhandleARB Reference(GLhandleARB inUse, ReferenceKind kind = ReferenceKind::WithShadow);
    const char* Refusal() const { return refusal_; }

    // Whether the technique's program exists yet.
    bool Made(Technique technique) const;
    bool ReferenceMade(ReferenceKind kind = ReferenceKind::WithShadow) const
    {
        return reference_[static_cast<int>(kind)] != 0;
    }

    // Deletes the programs made here; the context must be current.
    void Release();

private:
    GLhandleARB Make(const std::string& line, GLhandleARB inUse);
    GLhandleARB Refuse(GLhandleARB program, const char* reason);

    GLhandleARB programs_[kTechniques] = {};  // by TechniqueIndex; the start's is the scene's program
    GLhandleARB reference_[2] = {};  // by ReferenceKind
    GLhandleARB vertexShader_ = 0;
    GLuint tangentLocation_ = 0;
    std::string source_;
    char refusal_[64] = "";
};
