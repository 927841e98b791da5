// Opening the data files the programs read, and the reason a load failed.
// Every file operation that depends on the system stays in DataFile.cpp.
#pragma once

#include <cstdio>
#include <string>

// Where a program's data file of this name is: the name itself when the
// working directory holds anything of that name (a FIFO there is then
// refused when opened, not passed over), else the file of that name in the
// folder of the running executable when that one exists, else the one in
// the installed data folder, share/<project>/ beside the executable's
// folder (../share/velkor/ from bin/). Empty, with the reason kept for
// LastLoadFailure naming all three places, when none has it; a name with a
// folder in it is taken as it is.
std::string FindDataFile(const char* name);

// Opens the file at path for reading when it is a regular file. A FIFO or
// pipe, a device, a socket or a directory is refused without waiting on it:
// opening or reading such a file the ordinary way can block for ever (a FIFO
// without a writer) or never reach an end (a device). text selects text mode, which matters
// only where line ends are translated. Null on failure, with the reason kept
// for LastLoadFailure.
std::FILE* OpenDataFile(const char* path, bool text);

// Why the last TgaImage::Load or LoadShader call failed, in words that follow
// the file's name ("is a FIFO, not a regular file"), or null when it gave no
// reason. Each of those calls forgets the reason of the one before.
const char* LastLoadFailure();

// For the loaders: records the reason of a failure, printf-style, or forgets it.
void SetLoadFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ClearLoadFailure();
