// The three programs as tests and tools drive them: executable name and the
// window title, which is also the caption of the start-up question.
#pragma once

struct ProgramInfo {
    const char* name;
    const char* title;
};

inline constexpr ProgramInfo kPrograms[] = {
    {"Brightfold", "VELKOR - Chapter 5 - Parallax Mapping"},
    {"Stampfield", "VELKOR - Chapter 5 - Displacement Mapping"},
    {"Mirrorcopy", "VELKOR - Chapter 5 - Render To Texture 1"},
};
