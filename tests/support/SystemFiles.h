// What this system's files are like, for the tests of the code that opens
// data files: the things at a path that are not regular files, the words for
// a path where nothing is, and what text mode makes of a file's bytes.
#pragma once

#include "testkit/TempFolder.h"

#include <string>
#include <vector>

struct NotAFile {
    const char* name;    // for the test's trace
    std::string path;    // where it is
    const char* reason;  // the data-file opener's refusal: "is a directory, not a regular file"
};

// Each kind of such thing this system has, made for the test: on POSIX
// systems a FIFO with no writer (opened the ordinary way it waits for ever),
// a directory, a link to /dev/zero (a device that never ends) and a socket,
// in the folder; on Windows a directory, the NUL device and a named pipe
// whose server never writes (its path opens four times at most). Empty
// when one could not be made.
std::vector<NotAFile> MakeNotAFiles(const TempFolder& folder);

#ifndef _WIN32
// The POSIX kinds one at a time, made at the path; false when they cannot be.
bool MakeFifo(const std::string& path);
bool MakeSocket(const std::string& path);
bool LinkToDevZero(const std::string& path);
#endif

// Whether the reason is the one for a path where nothing is: the system's
// own words after "cannot be opened: ", on one line.
bool IsMissingFileReason(const char* reason);

// The bytes a text-mode read of a file holding these bytes delivers: on
// Windows each CR LF arrives as LF; elsewhere nothing changes.
std::string TextModeRead(const std::string& bytes);
