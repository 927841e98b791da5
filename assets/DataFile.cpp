#include "assets/DataFile.h"

#include <cstdarg>
#include <cstring>

namespace {

char Reason[4096];  // room for three folders' paths and the words between them
bool HasReason = false;

}  // namespace

const char* LastLoadFailure()
{
    return HasReason ? Reason : nullptr;
}

void SetLoadFailure(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(Reason, sizeof Reason, format, arguments);
    va_end(arguments);
    HasReason = true;
}

void ClearLoadFailure()
{
    HasReason = false;
    Reason[0] = '\0';
}

// ---- Finding and opening: the operations that depend on the system, with
// the same results on both.

namespace {

// The system's part of FindDataFile: whether the working directory has an
// entry of the name, whether a path exists, the folders themselves.
bool InWorkingDirectory(const char* name);
bool Exists(const std::string& path);
std::string ProgramFolder();
std::string WorkingDirectory();
#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

// Where an installed copy keeps its data: share/<project>/ beside the folder
// that holds the program's bin/ folder (/usr/bin -> /usr/share/velkor).
#ifndef VELKOR_SHARE_NAME
#error "VELKOR_SHARE_NAME must come from the build"
#endif
std::string InstalledDataFolder(const std::string& programFolder)
{
    if (programFolder.empty()) {
        return std::string();
    }
#ifdef _WIN32
    const std::size_t separator = programFolder.find_last_of("\\/");
#else
    const std::size_t separator = programFolder.rfind('/');
#endif
    const std::string parent = separator == std::string::npos ? std::string() : programFolder.substr(0, separator);
    return parent + Separator + "share" + Separator + VELKOR_SHARE_NAME;
}

bool HasFolder(const char* name)
{
    return std::strchr(name, '/') != nullptr
#ifdef _WIN32
           || std::strchr(name, '\\') != nullptr || std::strchr(name, ':') != nullptr
#endif
        ;
}

}  // namespace

std::string FindDataFile(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        SetLoadFailure("has no name");
        return std::string();
    }
    if (HasFolder(name) || InWorkingDirectory(name)) {
        return name;
    }
    const std::string folder = ProgramFolder();
    const std::string beside = folder.empty() ? std::string() : folder + Separator + name;
    if (!beside.empty() && Exists(beside)) {
        return beside;
    }
    const std::string installed = InstalledDataFolder(folder);
    const std::string shared = installed.empty() ? std::string() : installed + Separator + name;
    if (!shared.empty() && Exists(shared)) {
        return shared;
    }
    const std::string here = WorkingDirectory();
    if (folder.empty()) {
        SetLoadFailure("is not in the working directory (%s), and the program's folder is unknown",
                       here.empty() ? "unknown" : here.c_str());
    } else if (here == folder) {
        SetLoadFailure("is in neither the working directory, which is the program's folder (%s), nor the "
                       "installed data folder (%s)",
                       folder.c_str(), installed.c_str());
    } else {
        SetLoadFailure("is in none of the working directory (%s), the program's folder (%s) and the installed "
                       "data folder (%s)",
                       here.empty() ? "unknown" : here.c_str(), folder.c_str(), installed.c_str());
    }
    return std::string();
}

#if !defined(_WIN32)

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Anything of that name, a dangling link included, is the user's file there;
// so is a name that cannot be looked at for another reason than its absence.
bool InWorkingDirectory(const char* name)
{
    struct stat about {};
    return lstat(name, &about) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return std::string();
    }
    const std::string executable(path, static_cast<std::size_t>(length));
    const std::size_t slash = executable.rfind('/');
    return slash == std::string::npos ? std::string() : executable.substr(0, slash == 0 ? 1 : slash);
}

std::string WorkingDirectory()
{
    char path[PATH_MAX];
    return getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string();
}

bool Exists(const std::string& path)
{
    struct stat about {};
    return stat(path.c_str(), &about) == 0;
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a plain file";
}

}  // namespace

std::FILE* OpenDataFile(const char* path, bool text)
{
    if (path == nullptr) {
        SetLoadFailure("has no name");
        return nullptr;
    }
    // Non-blocking, so a FIFO with no writer opens at once and can be looked
    // at; no controlling terminal is taken from a terminal device.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat about {};
        if (error == ENXIO && stat(path, &about) == 0) {
            SetLoadFailure("is %s, not a regular file", KindOf(about.st_mode));  // a socket cannot be opened
        } else {
            SetLoadFailure("cannot be opened: %s", std::strerror(error));
        }
        return nullptr;
    }
    struct stat about {};
    if (fstat(fd, &about) != 0) {
        SetLoadFailure("cannot be examined: %s", std::strerror(errno));
        close(fd);
        return nullptr;
    }
    if (!S_ISREG(about.st_mode)) {
        SetLoadFailure("is %s, not a regular file", KindOf(about.st_mode));
        close(fd);
        return nullptr;
    }
    // A regular file never blocks, but reads go back to the ordinary mode.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        SetLoadFailure("cannot be read: %s", std::strerror(errno));
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, text ? "r" : "rb");
    if (file == nullptr) {
        SetLoadFailure("cannot be read: %s", std::strerror(errno));
        close(fd);
        return nullptr;
    }
    return file;
}

#else  // _WIN32

#include "platform/ErrorText.h"

#include <cerrno>
#include <cstring>

#include <direct.h>
#include <fcntl.h>
#include <io.h>

namespace {

bool InWorkingDirectory(const char* name)
{
    if (GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

std::string ProgramFolder()
{
    char path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path) {
        return std::string();
    }
    const std::string executable(path, length);
    const std::size_t separator = executable.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : executable.substr(0, separator);
}

std::string WorkingDirectory()
{
    char path[MAX_PATH + 1];
    return _getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string();
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The system's words for an error code, or its number when it has none.
const char* SystemMessage(DWORD code, char* text, DWORD size)
{
    if (ErrorText(code, text, size) == nullptr) {
        std::snprintf(text, size, "error %lu", static_cast<unsigned long>(code));
    }
    return text;
}

const char* KindOf(DWORD fileType)
{
    switch (fileType) {
    case FILE_TYPE_CHAR:
        return "a device";
    case FILE_TYPE_PIPE:
        return "a pipe";
    default:
        return "not a plain file";
    }
}

// Refuses the open handle: closes it and keeps the reason.
std::FILE* Refuse(HANDLE handle, const char* kind)
{
    SetLoadFailure("is %s, not a regular file", kind);
    CloseHandle(handle);
    return nullptr;
}

}  // namespace

std::FILE* OpenDataFile(const char* path, bool text)
{
    if (path == nullptr) {
        SetLoadFailure("has no name");
        return nullptr;
    }
    // Opening returns at once whatever the name is: a pipe with no free
    // instance fails instead of waiting, and backup semantics let a directory
    // open, so that it can be named rather than reported as access denied.
    HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        char message[200];
        SetLoadFailure("cannot be opened: %s", SystemMessage(GetLastError(), message, sizeof message));
        return nullptr;
    }
    // A pipe or a device would be read from, and could block for ever or
    // never end; only a file on a disk is read.
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK) {
        return Refuse(handle, KindOf(type));
    }
    BY_HANDLE_FILE_INFORMATION about;
    if (!GetFileInformationByHandle(handle, &about)) {
        char message[200];
        SetLoadFailure("cannot be examined: %s", SystemMessage(GetLastError(), message, sizeof message));
        CloseHandle(handle);
        return nullptr;
    }
    if ((about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Refuse(handle, "a directory");
    }
    // The C runtime's stream over the handle, in the mode asked for: text
    // mode turns each CR LF into LF.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | (text ? _O_TEXT : _O_BINARY));
    if (fd < 0) {
        SetLoadFailure("cannot be read");
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, text ? "rt" : "rb");
    if (file == nullptr) {
        SetLoadFailure("cannot be read: %s", std::strerror(errno));
        _close(fd);  // closes the handle too
        return nullptr;
    }
    return file;
}

#endif  // _WIN32
