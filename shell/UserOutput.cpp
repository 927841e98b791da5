#include "shell/UserOutput.h"

#if !defined(_WIN32)

#include <cstdio>

bool PrintForUser(const char*, const std::string& text)
{
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

#else  // _WIN32

#include "platform/Win32.h"

namespace {

// Windows' line ends, for a console, Notepad or a message box.
std::string WithCrLf(const std::string& text)
{
    std::string converted;
    for (char c : text) {
        if (c == '\n') {
            converted += '\r';
        }
        converted += c;
    }
    return converted;
}

bool WriteAll(HANDLE handle, const std::string& text)
{
    DWORD done = 0;
    for (std::size_t at = 0; at < text.size(); at += done) {
        if (!WriteFile(handle, text.data() + at, static_cast<DWORD>(text.size() - at), &done, nullptr) || done == 0) {
            return false;
        }
    }
    return true;
}

// A handle the program was given that leads somewhere: a GUI program started
// from a console without redirection gets none, or one of no known type.
bool Usable(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

bool PrintForUser(const char* title, const std::string& text)
{
    const std::string lines = WithCrLf(text);
    const HANDLE given = GetStdHandle(STD_OUTPUT_HANDLE);
    if (Usable(given) && WriteAll(given, lines)) {
        return true;
    }
    // cmd.exe does not wait for a GUI program, so the text follows its
    // prompt; it is still where the user typed the command.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, OPEN_EXISTING, 0, nullptr);
        const bool written = console != INVALID_HANDLE_VALUE && WriteAll(console, lines);
        if (console != INVALID_HANDLE_VALUE) {
            CloseHandle(console);
        }
        FreeConsole();
        if (written) {
            return true;
        }
    }
    // Started from a shortcut or Explorer: there is no console to write to.
    std::string box = lines;
    while (!box.empty() && (box.back() == '\n' || box.back() == '\r')) {
        box.pop_back();
    }
    return MessageBoxA(nullptr, box.c_str(), title, MB_OK | MB_ICONINFORMATION) != 0;
}

#endif  // _WIN32
