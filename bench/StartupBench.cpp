// Time from start to the first presented frame of each program, with the
// start-up question answered at once: a preloaded shim answers it and
// reports the moment the first buffer swap returns. Each iteration starts
// the program afresh from its own folder and kills it after that report.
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

const char* ProgramDir()
{
    const char* dir = std::getenv("VELKOR_PROGRAM_DIR");
    return dir != nullptr ? dir : VELKOR_DEFAULT_PROGRAM_DIR;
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
        if (fd < 0 || chdir(ProgramDir()) != 0) {
            _exit(127);
        }
        setenv("VELKOR_FIRST_FRAME_FD", std::to_string(fd).c_str(), 1);
        setenv("LD_PRELOAD", VELKOR_FIRST_FRAME_SHIM, 1);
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
    const std::string path = std::string(ProgramDir()) + "/" + program;
    if (access(path.c_str(), X_OK) != 0) {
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

}  // namespace

int main(int argc, char** argv)
{
    for (const char* program : {"Brightfold", "Stampfield", "Mirrorcopy"}) {
        benchmark::RegisterBenchmark((std::string("Startup/") + program).c_str(), FirstFrame, std::string(program))
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
