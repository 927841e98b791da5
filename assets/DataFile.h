// Opening the data files the programs read, and the reason a load failed.
// Every file operation that depends on the system stays in DataFile.cpp.
#pragma once

#include <cstdio>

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
