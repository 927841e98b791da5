// Writes the program table for the scripts, and every program's input
// table for the pages and the docs. It checks the table against the
// programs the build defines, given after the two file names, so neither
// can lose the other.
//   program_table PROGRAMS_TXT KEYS_JSON PROGRAM...
//
// PROGRAMS_TXT: one program a line, tab-separated: name, client width,
// client height, title, data files (space-separated), summary; a first line
// starting with '#' names the columns.
//
// KEYS_JSON: one JSON object, a member per program in the table's order,
// each an object with two arrays:
//   {"Brightfold": {
//      "mouse": [{"input": "left-button drag", "does": "moves the camera ..."}, ...],
//      "keys": [{"code": 49, "label": "1", "name": "Texture only", "does": "draws ...",
//                "group": "technique"}, ...,
//               {"code": 112, "label": "F1", "name": "help", "does": "...",
//                "also": {"code": 191, "label": "?"}}, ...]},
//    "Stampfield": {...}, "Mirrorcopy": {...}}
// "code" is the Windows virtual-key code the program's KeyDown takes (a
// letter or digit its upper-case ASCII code, F1 0x70, Home 0x24, the
// punctuation keys VK_OEM_*); "label" what the user presses; "name" the
// short name the overlay's help page gives it; "does" one line. "group"
// is there for keys that read as one range ("1-4 copy path"), "also" for a
// second key that does the same. Escape (code 27) ends the program.
#include "demos/Programs.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A JSON string: quotes, backslashes and control characters escaped; the
// rest (UTF-8 included) as it stands.
std::string Json(const char* text)
{
    std::string out = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u == '"' || u == '\\') {
            out += '\\';
            out += *c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

bool WriteKeys(std::FILE* out)
{
    std::fprintf(out, "{");
    const char* programSeparator = "\n";
    for (const ProgramInfo& program : kPrograms) {
        std::fprintf(out, "%s  %s: {\n    \"mouse\": [", programSeparator, Json(program.name).c_str());
        programSeparator = ",\n";
        const char* separator = "\n";
        for (const MouseInfo& mouse : program.input.mouse) {
            std::fprintf(out, "%s      {\"input\": %s, \"does\": %s}", separator, Json(mouse.input).c_str(),
                         Json(mouse.does).c_str());
            separator = ",\n";
        }
        std::fprintf(out, "\n    ],\n    \"keys\": [");
        separator = "\n";
        for (const KeyInfo& key : program.input.keys) {
            std::fprintf(out, "%s      {\"code\": %d, \"label\": %s, \"name\": %s, \"does\": %s", separator, key.code,
                         Json(key.label).c_str(), Json(key.name).c_str(), Json(key.does).c_str());
            if (key.group != nullptr) {
                std::fprintf(out, ", \"group\": %s", Json(key.group).c_str());
            }
            if (key.alsoCode != 0) {
                std::fprintf(out, ", \"also\": {\"code\": %d, \"label\": %s}", key.alsoCode,
                             Json(key.alsoLabel).c_str());
            }
            std::fprintf(out, "}");
            separator = ",\n";
        }
        std::fprintf(out, "\n    ]\n  }");
    }
    return std::fprintf(out, "\n}\n") > 0;
}

bool WritePrograms(std::FILE* out)
{
    std::fprintf(out, "# name\twidth\theight\ttitle\tdata files\tsummary\n");
    for (const ProgramInfo& program : kPrograms) {
        std::fprintf(out, "%s\t%d\t%d\t%s\t%s\t%s\n", program.name, program.width, program.height, program.title,
                     program.dataFiles, program.summary);
    }
    return true;
}

bool WriteFile(const char* path, bool (*write)(std::FILE*))
{
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) {
        std::fprintf(stderr, "program_table: cannot write %s\n", path);
        return false;
    }
    const bool written = write(out) && std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "program_table: cannot write %s\n", path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: program_table PROGRAMS_TXT KEYS_JSON PROGRAM...\n");
        return 2;
    }
    bool consistent = true;
    for (int i = 3; i < argc; ++i) {
        if (FindProgram(argv[i]) == nullptr) {
            std::fprintf(stderr, "program_table: %s is built but has no line in demos/Programs.h\n", argv[i]);
            consistent = false;
        }
    }
    for (const ProgramInfo& program : kPrograms) {
        bool built = false;
        for (int i = 3; i < argc; ++i) {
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
    return WriteFile(argv[1], WritePrograms) && WriteFile(argv[2], WriteKeys) ? 0 : 1;
}
