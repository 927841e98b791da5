// Writes the parallax demo's two textures into the folder given on the
// command line: "parallax_color_texture.tga" (run-length encoded, top row
// first) and "parallax_normbump_texture.tga" (uncompressed, bottom row
// first), so that loading them takes both of the reader's paths. The same
// seed gives the same bytes on every run.
#include "tools/assetgen/BrickWall.h"
#include "tools/assetgen/TgaWriter.h"

#include <cstdio>
#include <string>

namespace {

bool Write(const std::string& folder, const char* name, const std::vector<std::uint8_t>& rgba, TgaLayout layout)
{
    const std::string path = folder + "/" + name;
    const std::vector<std::uint8_t> file = EncodeTga(kWallSize, kWallSize, rgba, layout);
    if (file.empty() || !WriteBytes(path, file)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const WallImages wall = BuildBrickWall(kWallSize, kWallSeed);
    if (wall.size != kWallSize) {
        std::fprintf(stderr, "assetgen: the wall could not be built\n");
        return 1;
    }
    const bool ok = Write(folder, "parallax_color_texture.tga", wall.color, TgaLayout{true, true}) &&
                    Write(folder, "parallax_normbump_texture.tga", wall.normBump, TgaLayout{false, false});
    return ok ? 0 : 1;
}
