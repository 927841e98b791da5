#include "tests/parallax/ParallaxTestData.h"

#include "demos/parallax/ParallaxDemo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "parallax-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
    }
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << File(name);
}

void TempFolder::Remove(const std::string& name) const
{
    std::filesystem::remove(File(name));
}

void TempFolder::CopyFrom(const std::string& folder, const std::string& name) const
{
    std::error_code error;
    std::filesystem::copy_file(folder + "/" + name, File(name), std::filesystem::copy_options::overwrite_existing,
                               error);
    ASSERT_FALSE(error) << "cannot copy " << folder << "/" << name << ": " << error.message();
}

std::string TgaBytes(int width, int height, int bitsPerPixel, const std::function<Rgba(float s, float t)>& pixel)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;  // uncompressed true colour
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>((width >> 8) & 0xFF);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>((height >> 8) & 0xFF);
    bytes[16] = static_cast<char>(bitsPerPixel);
    bytes[17] = static_cast<char>(bitsPerPixel == 32 ? 8 : 0);  // alpha bits; bottom row first
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                 (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
            bytes.push_back(static_cast<char>(c.b));
            bytes.push_back(static_cast<char>(c.g));
            bytes.push_back(static_cast<char>(c.r));
            if (bitsPerPixel == 32) {
                bytes.push_back(static_cast<char>(c.a));
            }
        }
    }
    return bytes;
}

std::string SourceShader(const char* name)
{
    const char* root = std::getenv("VELKOR_SOURCE_DIR");
    EXPECT_NE(root, nullptr) << "VELKOR_SOURCE_DIR is not set";
    std::ifstream in(std::string(root != nullptr ? root : ".") + "/demos/parallax/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read the committed " << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteSceneFiles(const TempFolder& folder, const std::function<Rgba(float, float)>& colour,
                     const std::function<Rgba(float, float)>& normBump)
{
    folder.Write(ParallaxColorTextureFile, TgaBytes(512, 512, 32, colour));
    folder.Write(ParallaxNormBumpTextureFile, TgaBytes(512, 512, 32, normBump));
    folder.Write(ParallaxVertexShaderFile, SourceShader(ParallaxVertexShaderFile));
    folder.Write(ParallaxFragmentShaderFile, SourceShader(ParallaxFragmentShaderFile));
}

std::string ProgramDataDir()
{
    const char* dir = std::getenv("VELKOR_PROGRAM_DIR");
    EXPECT_NE(dir, nullptr) << "VELKOR_PROGRAM_DIR is not set";
    return dir != nullptr ? dir : ".";
}

void WriteWallFiles(const TempFolder& folder)
{
    folder.CopyFrom(ProgramDataDir(), ParallaxColorTextureFile);
    folder.CopyFrom(ProgramDataDir(), ParallaxNormBumpTextureFile);
    folder.Write(ParallaxVertexShaderFile, SourceShader(ParallaxVertexShaderFile));
    folder.Write(ParallaxFragmentShaderFile, SourceShader(ParallaxFragmentShaderFile));
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& path)
{
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
    std::filesystem::current_path(previous_);
}
