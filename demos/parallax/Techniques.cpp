/*
 * Builds the variants of one fragment shader that draw the scene's techniques and its reference. A
 * technique's table entry or a reference kind becomes a few #define lines, which Make puts into
 * the shared source, compiles and links with the shared vertex shader. Program and Reference keep
 * each finished handle, so a variant is built once, while a refusal leaves its slot at 0 and its
 * reason in refusal_. Begin has to supply the shaders first; Release empties every slot and
 * forgets them.
 */
#include "demos/parallax/TechniquePrograms.h"

#include "assets/LoadShader.h"
#include "assets/ShaderText.h"
#include "demos/parallax/InfoLog.h"
#include "demos/parallax/ParallaxFiles.h"

#include <cstdio>
#include <cstring>

namespace {

// Room for the log text that CompileShaderSource hands back; Make looks only at its length and
// prints the log through PrintInfoLog.
const int InfoLogCapacity = 128;

}  // namespace

// The switch has no default, so a value outside the enumerators falls through to the empty string.
const char* LookupMacro(Lookup lookup)
{
    switch (lookup) {
    case Lookup::Flat: return "PARALLAX_FLAT";
    case Lookup::Normals: return "PARALLAX_NORMALS";
    case Lookup::Offset: return "PARALLAX_OFFSET";
    case Lookup::Layers: return "PARALLAX_LAYERS";
    case Lookup::InterpolatedLayers: return "PARALLAX_INTERPOLATED_LAYERS";
    case Lookup::March: return "PARALLAX_MARCH";
    }
    return "";
}

const TechniqueInfo& TechniqueOf(Technique technique)
{
    const int index = TechniqueIndex(technique);
    // A negative index, a technique without a table entry, falls back to the start's entry, so
    // callers can use the reference unchecked.
    return kTechniqueTable[index >= 0 ? index : TechniqueIndex(kStartTechnique)];
}

// Null means that the key chooses no technique; KeyDown then tries its other keys.
const TechniqueInfo* TechniqueForKey(int key)
{
    for (const TechniqueInfo& info : kTechniqueTable) {
        if (info.key == key) {
            return &info;
        }
    }
    return nullptr;
}

const char* TechniqueName(Technique technique)
{
    return TechniqueOf(technique).name;
}

// The lines are joined without a final newline: Lookup::March with shadow gives "#define
// PARALLAX_MARCH", a newline, then "#define PARALLAX_SHADOW".
std::string TechniqueDefines(Technique technique)
{
    const TechniqueInfo& info = TechniqueOf(technique);
    std::string lines = std::string("#define ") + LookupMacro(info.lookup);
    if (info.shadow) {
        lines += "\n#define PARALLAX_SHADOW";
    }
    return lines;
}

std::string TechniqueLine(Technique technique)
{
    return technique == kStartTechnique ? std::string() : TechniqueDefines(technique);
}

std::string ReferenceLine(ReferenceKind kind, int density)
{
    const std::string dense = "#define PARALLAX_REFERENCE " + std::to_string(density);
    // The march's lookup without PARALLAX_SHADOW; with none the source
    // makes the start's, which has it.
    return kind == ReferenceKind::ShadowFree ? std::string("#define ") + LookupMacro(Lookup::March) + "\n" + dense
                                             : dense;
}

void TechniquePrograms::Begin(GLhandleARB startProgram, GLhandleARB vertexShader, const std::string& fragmentSource,
                              GLuint tangentLocation)
{
    // Release must come first: it deletes programs made from the former shaders, and it also
    // clears vertexShader_ and source_, which are set below.
    Release();
    programs_[TechniqueIndex(kStartTechnique)] = startProgram;
    vertexShader_ = vertexShader;
    source_ = fragmentSource;
    tangentLocation_ = tangentLocation;
}

GLhandleARB TechniquePrograms::Program(Technique technique, GLhandleARB inUse)
{
    const int index = TechniqueIndex(technique);
    if (index < 0) {
        std::snprintf(refusal_, sizeof refusal_, "there is no such technique");
        return 0;
    }
    if (programs_[index] == 0) {
        programs_[index] = Make(TechniqueLine(technique), inUse);
    }
    return programs_[index];
}

GLhandleARB TechniquePrograms::Reference(GLhandleARB inUse, ReferenceKind kind)
{
    // A reference to the slot, so that the assignment below keeps the handle for the next call.
    GLhandleARB& reference = reference_[static_cast<int>(kind)];
    if (reference == 0) {
        reference = Make(ReferenceLine(kind), inUse);
    }
    return reference;
}

bool TechniquePrograms::Made(Technique technique) const
{
    const int index = TechniqueIndex(technique);
    return index >= 0 && programs_[index] != 0;
}

GLhandleARB TechniquePrograms::Refuse(GLhandleARB program, const char* reason)
{
    if (program != 0) {
        glDeleteObjectARB(program);
    }
    // Cuts a reason longer than 63 characters to fit. The reason must not point into refusal_
    // itself, as snprintf's source and destination may not overlap.
    std::snprintf(refusal_, sizeof refusal_, "%s", reason);
    return 0;
}

// The fragment source with the line after its #version, linked with the
// vertex shader into a program that takes the tangents from where the start
// program does and the two images from the same units.
GLhandleARB TechniquePrograms::Make(const std::string& line, GLhandleARB inUse)
{
    if (vertexShader_ == 0 || source_.empty()) {
        return Refuse(0, "the scene has no shaders");
    }
    // An error left from before would be taken for this program's.
    for (int n = 0; n < 16 && glGetError() != GL_NO_ERROR; ++n) {
    }
    std::string heading = std::string(ParallaxFragmentShaderFile) + " with " + line;
    for (char& c : heading) {
        c = c == '\n' ? ';' : c;  // the lines, on the log's one heading line
    }

    char infoLog[InfoLogCapacity];
    // Goes in as the buffer's capacity and is read afterwards as the length of the log.
    GLint infoLogLength = InfoLogCapacity;
    const GLhandleARB fragment =
        CompileShaderSource(GL_FRAGMENT_SHADER_ARB, WithLineAfterVersion(source_, line), infoLog, &infoLogLength);
    if (fragment == 0) {
        return Refuse(0, "its shader did not compile");
    }
    // Any log text refuses the shader, even when it compiled; the status only selects which reason
    // is given. The shader object still exists here and has to be deleted.
    if (infoLogLength > 0) {
        GLint compiled = 0;
        glGetObjectParameterivARB(fragment, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
        PrintInfoLog(fragment, (heading + ", compiler log").c_str());
        glDeleteObjectARB(fragment);
        return Refuse(0, compiled != 0 ? "its compile log has text" : "its shader did not compile");
    }

    const GLhandleARB program = glCreateProgramObjectARB();
    if (program == 0) {
        glDeleteObjectARB(fragment);
        return Refuse(0, "no program object");
    }
    glAttachObjectARB(program, vertexShader_);
    glAttachObjectARB(program, fragment);
    // A binding takes effect at the next link, so it has to come before glLinkProgramARB.
    glBindAttribLocationARB(program, tangentLocation_, "rm_Tangent");
    glLinkProgramARB(program);
    glDeleteObjectARB(fragment);  // attached, it goes with the program
    GLint linked = 0;
    glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (linked == 0 || InfoLogLength(program) > 0) {
        PrintInfoLog(program, (heading + ", link log").c_str());
        return Refuse(program, linked != 0 ? "its link log has text" : "its shaders did not link");
    }
    // The location is -1 when the linked program has no active rm_Tangent, which is refused here
    // as well.
    if (glGetAttribLocationARB(program, "rm_Tangent") != static_cast<GLint>(tangentLocation_)) {
        return Refuse(program, "rm_Tangent moved");
    }

    // glUniform1iARB writes to the program in use, so the new one is made current for its sampler
    // units, which it then keeps. The caller's program is put back before the error check, so a
    // refused program is no longer in use when it is deleted.
    glUseProgramObjectARB(program);
    glUniform1iARB(glGetUniformLocationARB(program, "TextureColor"), 0);
    glUniform1iARB(glGetUniformLocationARB(program, "TextureNormBump"), 1);
    glUniform1iARB(glGetUniformLocationARB(program, "TextureHeights"), 2);
    glUseProgramObjectARB(inUse);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        // A buffer of its own, because Refuse prints the reason into refusal_.
        char reason[sizeof refusal_];
        std::snprintf(reason, sizeof reason, "OpenGL error 0x%04X", static_cast<unsigned>(error));
        return Refuse(program, reason);
    }
    return program;
}

void TechniquePrograms::Release()
{
    // The start program is the scene's own.
    for (int index = 0; index < kTechniques; ++index) {
        if (programs_[index] != 0 && index != TechniqueIndex(kStartTechnique)) {
            glDeleteObjectARB(programs_[index]);
        }
        // The start's slot is emptied too, though its program is not deleted. With every slot at
        // 0, a second Release deletes nothing.
        programs_[index] = 0;
    }
    for (GLhandleARB& reference : reference_) {
        if (reference != 0) {
            glDeleteObjectARB(reference);
            reference = 0;
        }
    }
    // With no vertex shader and no source, Make refuses every request until Begin is called again.
    vertexShader_ = 0;
    source_.clear();
}
