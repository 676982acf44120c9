// Start-up to first frame: runs the chat program's probe copy and the bare
// window alternately, each from spawn to the end of its first frame (as the
// probe reports it), and prints the medians and the median of the ratios of
// time and of peak resident memory. A third program, when given, takes its
// turn in every round too and is set against the bare window the same way.
//
//   bench_startup <program> <bare program> [pairs] [third program]
//
// Plain C++ on purpose: a small parent keeps fork and exec cheap and fair to both.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct TRun
{
    double milliseconds = 0;  // spawn to the end of the first frame
    double peakMiB = 0;       // VmHWM at that moment
    double exitPeakMiB = 0;   // ru_maxrss over the whole run, as time -v has it
    long transcriptLines = -1;
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

TRun runOnce(const char *program)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);

    char *argv[] = { const_cast<char *>(program), nullptr };
    pid_t pid = 0;
    const long long started = monotonicNs();
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        throw std::runtime_error(std::string("cannot start ") + program + ": " + std::strerror(rc));
    }

    std::string output;
    char buffer[512];
    for (;;) {
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got > 0)
            output.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipeFds[0]);

    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        throw std::runtime_error("wait4 failed");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(program) + " did not exit with 0");

    long long frameNs = 0;
    long peakKiB = 0;
    long lines = -1;
    const size_t at = output.find("FRAME ");
    if (at == std::string::npos
        || std::sscanf(output.c_str() + at, "FRAME %lld %ld %ld", &frameNs, &peakKiB, &lines) != 3)
        throw std::runtime_error(std::string(program) + " reported no frame");

    TRun run;
    run.milliseconds = static_cast<double>(frameNs - started) / 1e6;
    run.peakMiB = static_cast<double>(peakKiB) / 1024.0;
    run.exitPeakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.transcriptLines = lines;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program> <bare program> [pairs]\n", argv[0]);
        return 2;
    }
    const char *program = argv[1];
    const char *bare = argv[2];
    const int pairs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 41;
    const char *third = argc > 4 ? argv[4] : nullptr;

    struct TSeries
    {
        std::vector<double> time, timeRatio, peak, peakRatio, exitPeak, exitRatio;
        void add(const TRun &run, const TRun &floor)
        {
            time.push_back(run.milliseconds);
            timeRatio.push_back(run.milliseconds / floor.milliseconds);
            peak.push_back(run.peakMiB);
            peakRatio.push_back(run.peakMiB / floor.peakMiB);
            exitPeak.push_back(run.exitPeakMiB);
            exitRatio.push_back(run.exitPeakMiB / floor.exitPeakMiB);
        }
        void print(const char *name) const
        {
            std::printf("startup.time.%s_ms %.2f\n", name, median(time));
            std::printf("startup.time.%s_ratio %.3f\n", name, median(timeRatio));
            std::printf("startup.peak.%s_mib %.2f\n", name, median(peak));
            std::printf("startup.peak.%s_ratio %.3f\n", name, median(peakRatio));
            std::printf("startup.maxrss.%s_mib %.2f\n", name, median(exitPeak));
            std::printf("startup.maxrss.%s_ratio %.3f\n", name, median(exitRatio));
        }
    };

    try {
        // One unmeasured round brings the files of all into the page cache.
        runOnce(program);
        runOnce(bare);
        if (third)
            runOnce(third);

        TSeries programSeries, thirdSeries;
        std::vector<double> bareTime, barePeak, bareExit;
        for (int i = 0; i < pairs; ++i) {
            // Alternate which goes first, so neither always follows the other.
            TRun app, floor, other;
            if (i % 2 == 0) {
                app = runOnce(program);
                floor = runOnce(bare);
            } else {
                floor = runOnce(bare);
                app = runOnce(program);
            }
            if (third)
                other = runOnce(third);
            if (app.transcriptLines < 1)
                throw std::runtime_error("the program's first frame had no message in the transcript");
            programSeries.add(app, floor);
            if (third)
                thirdSeries.add(other, floor);
            bareTime.push_back(floor.milliseconds);
            barePeak.push_back(floor.peakMiB);
            bareExit.push_back(floor.exitPeakMiB);
        }
        std::printf("startup.pairs %d\n", pairs);
        std::printf("startup.time.bare_ms %.2f\n", median(bareTime));
        std::printf("startup.peak.bare_mib %.2f\n", median(barePeak));
        std::printf("startup.maxrss.bare_mib %.2f\n", median(bareExit));
        programSeries.print("program");
        if (third)
            thirdSeries.print("text");
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        return 1;
    }
    return 0;
}
