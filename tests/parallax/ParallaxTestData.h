// Data folders for the parallax scene's tests: real files in a fresh
// temporary directory, which the scene then reads as its working directory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A fresh temporary directory, removed with everything in it on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const;
    void Remove(const std::string& name) const;
    // Copies the file of that name from another folder.
    void CopyFrom(const std::string& folder, const std::string& name) const;

private:
    std::string path_;
};

// An uncompressed true-colour TGA (type 2, bottom row first) of the given
// size and depth (24 or 32 bits); pixel(s, t) gives the colour at texture
// coordinates of the pixel centre, s to the right, t upward.
std::string TgaBytes(int width, int height, int bitsPerPixel, const std::function<Rgba(float s, float t)>& pixel);

// The scene's shader sources as committed.
std::string SourceShader(const char* name);

// Fills a folder with the four files the scene reads: the committed shaders
// and two 512 x 512, 32-bit images from the given functions.
void WriteSceneFiles(const TempFolder& folder, const std::function<Rgba(float, float)>& colour,
                     const std::function<Rgba(float, float)>& normBump);

// The folder the build puts the programs and their data files in.
std::string ProgramDataDir();

// Fills a folder with the program's own data: the generated brick wall and
// the committed shaders.
void WriteWallFiles(const TempFolder& folder);

// Runs the scene's Init with the folder as working directory, and returns
// to the previous one afterwards.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::string& path);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::string previous_;
};
