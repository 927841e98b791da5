// What the shell and the tools know of a program: one line of the program
// table (demos/Programs.h), or of a test's own table for its probes.
#pragma once

#include "shell/InputTable.h"

struct ProgramInfo {
    const char* name;       // executable, and the name its failure lines start with
    const char* title;      // window title, also the caption of the start-up question
    int width;              // client size, and the fullscreen display mode
    int height;
    const char* dataFiles;  // files it reads from its working directory, space-separated
    const char* summary;    // what ./run says of it
    InputTable input = {};  // its mouse input and keys, for --help and the overlay's help
};
