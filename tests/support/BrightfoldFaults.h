// Brightfold's data files damaged, missing or replaced by what is not a
// plain file, as the start-up failure tests make them: for the Linux
// program, and for the Windows program under Wine, which reads the same
// folders. A fault is one row of a table; the test copies the data files
// into a folder of its own, makes the fault there, runs the program and
// looks for the one failure line.
#pragma once

#include <gtest/gtest.h>

#include "demos/Programs.h"
#include "testkit/TempFolder.h"

#include <ostream>
#include <string>
#include <vector>

struct DataFault {
    const char* name;   // test name
    const char* file;   // the data file changed
    bool remove;        // missing instead of rewritten
    std::string (*contents)(const std::string& original);
    bool logAllowed;    // a compiler log may come before the line
    bool (*replace)(const std::string& path) = nullptr;  // or replaced by something that is not a plain file
    const char* says = nullptr;                          // words the line must hold besides the file's name
    const char* saysOnWindows = nullptr;                 // the Windows program's words, where they differ
};

// gtest names the cases' parameters with these.
inline void PrintTo(const DataFault& fault, std::ostream* out)
{
    *out << fault.name;
}

// Every fault, each a case of its own.
const std::vector<DataFault>& BrightfoldDataFaults();

// Whether a run that met the fault printed what it must: one failure line
// that names the file (and the fault's words, the Windows program's where
// they differ), and nothing else but, where one may come, a compiler log
// before it.
::testing::AssertionResult ReportsFault(const DataFault& fault, const std::string& stderrText, bool windowsProgram);

// An extension Brightfold needs, taken away through Mesa's override.
struct MissingExtension {
    const char* name;
    const char* removed;  // from MESA_EXTENSION_OVERRIDE
    const char* named;    // what the line names as missing
};

inline void PrintTo(const MissingExtension& missing, std::ostream* out)
{
    *out << missing.name;
}

const std::vector<MissingExtension>& BrightfoldMissingExtensions();

// The variable that takes the extension away, for the program's environment.
std::string WithoutExtension(const MissingExtension& missing);

// Whether the run printed the one line naming the missing extension, with
// at most Mesa's warnings about the override beside it.
::testing::AssertionResult ReportsMissingExtension(const MissingExtension& missing, const std::string& stderrText);

// The files a program reads from its working directory, from its table line.
std::vector<std::string> DataFiles(const ProgramInfo& program);

// A private folder holding copies of Brightfold's data files from its
// program folder (ProgramDir).
class BrightfoldDataFolder : public TempFolder {
public:
    BrightfoldDataFolder() : TempFolder("velkor-startup") {}
    // Copies of Brightfold's data files from ProgramDir, or of another
    // program's (those its line of the program table names).
    bool Fill() const;
    bool Fill(const ProgramInfo& program) const;
    // Fill, then the fault made on the copy.
    bool FillWith(const DataFault& fault) const;
    // A copy of the executable (from ProgramDir) in the folder, whose path it
    // returns, empty on failure: run from here the program finds no data
    // file beside it that the folder does not hold.
    std::string CopyOfProgram(const std::string& executable) const;
};

// The program to run for a fault: a missing file must be missing beside the
// program too (it looks there after its working directory), so the folder's
// own copy; otherwise the program in ProgramDir.
std::string ProgramForFault(const DataFault& fault, const BrightfoldDataFolder& folder, const std::string& executable);

// The lines of stderr that report a failed start-up of the program.
std::vector<std::string> FailureLines(const std::string& program, const std::string& stderrText);

// A shader source with one more line, after its #version line, on which
// the compiler warns and that changes nothing else; the warning names
// kWarningExtension.
std::string WithWarning(const std::string& source);
inline constexpr const char* kWarningExtension = "GL_VELKOR_no_such_extension";
