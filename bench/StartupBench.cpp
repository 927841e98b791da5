// Time from start to the first presented frame of each program, with the
// start-up question answered at once: a preloaded shim answers it and
// reports the moment the first buffer swap returns. Each iteration starts
// the program afresh from its own folder and kills it after that report.
#include "demos/Programs.h"
#include "testkit/Files.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

long long MonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The shim goes in by name, found through the library path: LD_PRELOAD
// splits at spaces, and the build folder's path may hold one.
void PreloadShim()
{
    std::string libraries = VELKOR_FIRST_FRAME_SHIM_DIR;
    const char* others = std::getenv("LD_LIBRARY_PATH");
    if (others != nullptr && others[0] != '\0') {
        libraries += std::string(":") + others;
    }
    setenv("LD_LIBRARY_PATH", libraries.c_str(), 1);
    setenv("LD_PRELOAD", VELKOR_FIRST_FRAME_SHIM_NAME, 1);
}

// One start: seconds to the first presented frame, or a negative value when
// the program ended or stalled first.
double TimeOneStart(const std::string& program, std::string& failure)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        failure = "pipe";
        return -1;
    }
    const long long started = MonotonicNanoseconds();
    const pid_t child = fork();
    if (child == 0) {
        const int fd = dup(report[1]);  // without close-on-exec
        if (fd < 0 || chdir(ProgramDir().c_str()) != 0) {
            _exit(127);
        }
        setenv("VELKOR_FIRST_FRAME_FD", std::to_string(fd).c_str(), 1);
        PreloadShim();
        const std::string path = std::string("./") + program;
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        failure = "fork";
        return -1;
    }

    char line[64] = {};
    std::size_t got = 0;
    pollfd waiting{report[0], POLLIN, 0};
    while (got < sizeof line - 1 && std::memchr(line, '\n', got) == nullptr) {
        if (poll(&waiting, 1, 10000) <= 0) {
            break;
        }
        const ssize_t n = read(report[0], line + got, sizeof line - 1 - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    close(report[0]);
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (std::memchr(line, '\n', got) == nullptr) {
        failure = program + " presented no frame";
        return -1;
    }
    const long long presented = std::atoll(line);
    return static_cast<double>(presented - started) * 1e-9;
}

void FirstFrame(benchmark::State& state, const std::string& program)
{
    if (access(ProgramPath(program).c_str(), X_OK) != 0) {
        state.SkipWithError((program + " is not built").c_str());
        return;
    }
    for (auto _ : state) {
        std::string failure;
        const double seconds = TimeOneStart(program, failure);
        if (seconds < 0) {
            state.SkipWithError(failure.c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const ProgramInfo& program : kPrograms) {
        benchmark::RegisterBenchmark((std::string("Startup/") + program.name).c_str(), FirstFrame,
                                     std::string(program.name))
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
