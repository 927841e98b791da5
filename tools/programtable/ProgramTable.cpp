// Writes the program table to a text file for the scripts, one program a
// line, tab-separated: name, client width, client height, title, data files
// (space-separated), summary. It checks the table against the programs the
// build defines, given after the file name, so neither can lose the other.
//   program_table OUTPUT PROGRAM...
#include "demos/Programs.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: program_table OUTPUT PROGRAM...\n");
        return 2;
    }
    bool consistent = true;
    for (int i = 2; i < argc; ++i) {
        if (FindProgram(argv[i]) == nullptr) {
            std::fprintf(stderr, "program_table: %s is built but has no line in demos/Programs.h\n", argv[i]);
            consistent = false;
        }
    }
    for (const ProgramInfo& program : kPrograms) {
        bool built = false;
        for (int i = 2; i < argc; ++i) {
            built = built || std::strcmp(argv[i], program.name) == 0;
        }
        if (!built) {
            std::fprintf(stderr, "program_table: %s has a line in demos/Programs.h but no program\n", program.name);
            consistent = false;
        }
    }
    if (!consistent) {
        return 1;
    }

    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "program_table: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "# name\twidth\theight\ttitle\tdata files\tsummary\n");
    for (const ProgramInfo& program : kPrograms) {
        std::fprintf(out, "%s\t%d\t%d\t%s\t%s\t%s\n", program.name, program.width, program.height, program.title,
                     program.dataFiles, program.summary);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
