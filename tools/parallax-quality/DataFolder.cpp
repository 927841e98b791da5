#include "tools/parallax-quality/DataFolder.h"

#include "demos/parallax/ParallaxFiles.h"
#include "testkit/Files.h"
#include "assets/ShaderText.h"

bool MakeDataFolder(const TempFolder& target, const std::string& images, const std::string& shaders,
                    int referenceDensity, std::string& failure, Technique technique)
{
    if (target.Path().empty()) {
        failure = "cannot make a temporary folder";
        return false;
    }
    struct File {
        const char* name;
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
        if (referenceDensity > 0 && file.name == ParallaxFragmentShaderFile) {
            text = WithLineAfterVersion(text, "#define PARALLAX_REFERENCE " + std::to_string(referenceDensity));
        }
        const std::string techniqueLine = TechniqueLine(technique);
        if (!techniqueLine.empty() && file.name == ParallaxFragmentShaderFile) {
            text = WithLineAfterVersion(text, techniqueLine);
        }
        if (!target.Write(file.name, text)) {
            failure = "cannot write " + target.File(file.name);
            return false;
        }
    }
    return true;
}
