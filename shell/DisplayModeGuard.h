// The display mode given back when a fullscreen run under Wine ends without
// its end sequence. Windows gives a switched mode back itself when the
// process that switched it ends, however it ends; under Wine the mode
// outlives the process: after a kill, or a crash or deadlock inside a thread
// of the OpenGL driver's own, where no handler of the process runs (Mesa's
// software path after another X client destroyed the window mid-frame:
// docs/faults.md), the screen stays switched. So under Wine the run starts a
// guard once it has switched: the same program again, with kGuardOption and
// a mutex the run's thread owns. The guard waits on the mutex. A run that
// gives the mode back releases it first, and the guard ends without
// touching the screen; a run that is gone leaves it abandoned, and the guard
// gives the mode back. The run's own exit code, a crash's included, is
// untouched. On Windows itself nothing is started.
#pragma once

#include "platform/Win32.h"

#ifdef _WIN32

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

class DisplayModeGuard {
public:
    static constexpr const char* kGuardOption = "--give-back-display-mode";

    // Right after the mode was switched. Without a guard (on Windows, or no
    // mutex, no process) the run goes on as it would have.
    static void Start()
    {
        if (!UnderWine()) {
            return;
        }
        SECURITY_ATTRIBUTES inherited;
        std::memset(&inherited, 0, sizeof inherited);
        inherited.nLength = sizeof inherited;
        inherited.bInheritHandle = TRUE;
        mutex_ = CreateMutexA(&inherited, TRUE, nullptr);
        char path[MAX_PATH];
        const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
        char commandLine[MAX_PATH + 64];
        STARTUPINFOA startup;
        std::memset(&startup, 0, sizeof startup);
        startup.cb = sizeof startup;
        PROCESS_INFORMATION guard;
        // The mutex is inherited as the guard is made, so it holds it even
        // if this run is gone before the guard has started.
        if (mutex_ == nullptr || length == 0 || length >= sizeof path ||
            std::snprintf(commandLine, sizeof commandLine, "\"%s\" %s %llu", path, kGuardOption,
                          static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(mutex_))) <= 0 ||
            CreateProcessA(path, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &guard) == 0) {
            Release();
            return;
        }
        CloseHandle(guard.hThread);
        CloseHandle(guard.hProcess);
    }

    // Once the run has given the mode back: its guard ends.
    static void Release()
    {
        if (mutex_ != nullptr) {
            ReleaseMutex(mutex_);
            CloseHandle(mutex_);
            mutex_ = nullptr;
        }
    }

    // The mutex of a guard's command line (WinMain's argument text), else null.
    static HANDLE GuardedBy(const char* commandLine)
    {
        const std::size_t length = std::strlen(kGuardOption);
        if (commandLine == nullptr || std::strncmp(commandLine, kGuardOption, length) != 0) {
            return nullptr;
        }
        return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::strtoull(commandLine + length, nullptr, 10)));
    }

    // The guard's whole run: the mode given back when the run is gone
    // without having given it back. Exit code 0.
    static int Guard(HANDLE mutex)
    {
        const DWORD waited = WaitForSingleObject(mutex, INFINITE);
        if (waited == WAIT_ABANDONED) {
            ChangeDisplaySettingsA(nullptr, 0);
        }
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            ReleaseMutex(mutex);
        }
        CloseHandle(mutex);
        return 0;
    }

private:
    // Wine's ntdll exports its version; Windows' has no such function.
    static bool UnderWine()
    {
        const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }

    static inline HANDLE mutex_ = nullptr;
};

#else

// Elsewhere the platform layer gives a switched mode back itself, also after
// a crash (platform/sdl/: its signal handlers and the desktop's agreement).
class DisplayModeGuard {
public:
    static void Start() {}
    static void Release() {}
};

#endif
