/*
 * Copies the scene's two images and two shaders into a temporary folder, adding lines to the
 * fragment shader on the way. Both public functions only choose the source folders and the lines;
 * one shared routine does the copying and stops at the first failure, leaving the files written so
 * far.
 */
#include "tools/parallax-quality/DataFolder.h"

#include "demos/parallax/ParallaxFiles.h"
#include "testkit/Files.h"
#include "assets/ShaderText.h"

namespace {

// The four files, with `line` after the fragment shader's #version line
// when it is not empty.
bool WriteDataFolder(const TempFolder& target, const std::string& images, const std::string& shaders,
                     const std::string& line, std::string& failure)
{
    if (target.Path().empty()) {
        failure = "cannot make a temporary folder";
        return false;
    }
    struct File {
        const char* name;
        // Refers to the caller's string, so the table must not outlive this call.
        const std::string& from;
    };
    const File files[] = {{ParallaxColorTextureFile, images},
                          {ParallaxNormBumpTextureFile, images},
                          {ParallaxVertexShaderFile, shaders},
                          {ParallaxFragmentShaderFile, shaders}};
    for (const File& file : files) {
        const std::string from = file.from + "/" + file.name;
        std::string text = ReadText(from);
        // Every one of the four files has content: empty means unreadable.
        if (text.empty()) {
            failure = "cannot read " + from;
            return false;
        }
        // This compares addresses, not text; it matches because the table entry was initialised
        // from this same constant.
        if (!line.empty() && file.name == ParallaxFragmentShaderFile) {
            text = WithLineAfterVersion(text, line);
        }
        if (!target.Write(file.name, text)) {
            failure = "cannot write " + target.File(file.name);
            return false;
        }
    }
    return true;
}

}  // namespace

bool MakeDataFolder(const TempFolder& target, const std::string& images, const std::string& shaders,
                    int referenceDensity, std::string& failure, Technique technique)
{
    // The technique's lines, then the reference's.
    std::string line = TechniqueLine(technique);
    if (referenceDensity > 0) {
        // The newline separates two sets of lines, so it is added only when the technique supplied
        // some. With density 0 and no technique lines, the shader is copied unchanged.
        line += (line.empty() ? "" : "\n") + ReferenceLine(ReferenceKind::WithShadow, referenceDensity);
    }
    return WriteDataFolder(target, images, shaders, line, failure);
}

bool MakeShadowFreeReferenceFolder(const TempFolder& target, const std::string& data, int density,
                                   std::string& failure)
{
    return WriteDataFolder(target, data, data, ReferenceLine(ReferenceKind::ShadowFree, density), failure);
}
