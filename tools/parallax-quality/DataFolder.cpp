#include "tools/parallax-quality/DataFolder.h"

#include "demos/parallax/ParallaxDemo.h"
#include "tests/support/Files.h"

namespace {

// The source with a #define placed after its #version line, which must
// stay first.
std::string WithDefine(const std::string& source, const std::string& define)
{
    std::size_t at = 0;
    if (source.compare(0, 8, "#version") == 0) {
        const std::size_t end = source.find('\n');
        at = end == std::string::npos ? source.size() : end + 1;
    }
    std::string line = define + "\n";
    if (at == source.size() && at > 0 && source.back() != '\n') {
        line = "\n" + line;
    }
    return source.substr(0, at) + line + source.substr(at);
}

}  // namespace

bool MakeDataFolder(const TempFolder& target, const std::string& images, const std::string& shaders,
                    int referenceDensity, std::string& failure)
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
            text = WithDefine(text, "#define PARALLAX_REFERENCE " + std::to_string(referenceDensity));
        }
        if (!target.Write(file.name, text)) {
            failure = "cannot write " + target.File(file.name);
            return false;
        }
    }
    return true;
}
