// Writes Brightfold's technique table for the browser pages, one technique a
// line, tab-separated: key, name, whether it is the start (1 or 0), and the
// lines that choose its section of the fragment shader, joined by "; " (the
// very lines the program puts after the source's #version for it: none for
// the start, whose section the source chooses by itself). The converged
// reference follows as key R. The site's writer shows each
// technique's section of the shader from these lines (tools/web/lesson.mjs).
//   technique_lines OUTPUT
#include "demos/parallax/Techniques.h"

#include <cstdio>
#include <string>

namespace {

std::string OneLine(std::string lines)
{
    for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at)) {
        lines.replace(at, 1, "; ");
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: technique_lines OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "technique_lines: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "# key\tname\tstart\tshader lines\n");
    for (const TechniqueInfo& info : kTechniqueTable) {
        std::fprintf(out, "%c\t%s\t%d\t%s\n", info.key, info.name, info.technique == kStartTechnique ? 1 : 0,
                     OneLine(TechniqueLine(info.technique)).c_str());
    }
    std::fprintf(out, "R\tReference\t0\t%s\n", OneLine(ReferenceLine()).c_str());
    return std::fclose(out) == 0 ? 0 : 1;
}
