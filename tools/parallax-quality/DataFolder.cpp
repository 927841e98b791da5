#include "tools/parallax-quality/DataFolder.h"

#include "demos/parallax/ParallaxDemo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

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

ScratchFolder::ScratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/parallax-quality-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

ScratchFolder::~ScratchFolder()
{
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

bool MakeDataFolder(const std::string& target, const std::string& images, const std::string& shaders,
                    int referenceDensity, std::string& failure)
{
    std::error_code error;
    std::filesystem::create_directories(target, error);
    struct File {
        const char* name;
        const std::string& from;
    };
    const File files[] = {{ParallaxColorTextureFile, images},
                          {ParallaxNormBumpTextureFile, images},
                          {ParallaxVertexShaderFile, shaders},
                          {ParallaxFragmentShaderFile, shaders}};
    for (const File& file : files) {
        std::string text;
        const std::string from = file.from + "/" + file.name;
        if (!ReadText(from, text)) {
            failure = "cannot read " + from;
            return false;
        }
        if (referenceDensity > 0 && file.name == ParallaxFragmentShaderFile) {
            text = WithDefine(text, "#define PARALLAX_REFERENCE " + std::to_string(referenceDensity));
        }
        const std::string to = target + "/" + file.name;
        if (!WriteText(to, text)) {
            failure = "cannot write " + to;
            return false;
        }
    }
    return true;
}
