// Start-up to first frame: runs the given programs in rounds, each from spawn
// to the end of its first frame (as the probe reports it), and prints for each
// the medians of time and peak resident memory and the medians of the
// per-round ratios of both against the first program, the floor. The order in
// which the programs run turns by one place every round, so that none always
// follows another.
//
//   bench_startup <rounds> <name>=<floor program> <name>=<program>...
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
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <rounds> <name>=<floor program> <name>=<program>...\n", argv[0]);
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));

    struct TSeries
    {
        std::string name;
        std::string path;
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
        void print() const
        {
            const char *n = name.c_str();
            std::printf("startup.time.%s_ms %.2f\n", n, median(time));
            std::printf("startup.time.%s_ratio %.3f\n", n, median(timeRatio));
            std::printf("startup.peak.%s_mib %.2f\n", n, median(peak));
            std::printf("startup.peak.%s_ratio %.3f\n", n, median(peakRatio));
            std::printf("startup.maxrss.%s_mib %.2f\n", n, median(exitPeak));
            std::printf("startup.maxrss.%s_ratio %.3f\n", n, median(exitRatio));
        }
    };

    std::vector<TSeries> series;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const size_t equals = argument.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::fprintf(stderr, "bench_startup: expected <name>=<program>, got %s\n", argv[i]);
            return 2;
        }
        series.push_back({argument.substr(0, equals), argument.substr(equals + 1), {}, {}, {}, {}, {}, {}});
    }

    try {
        // One unmeasured round brings the files of all into the page cache.
        for (const TSeries &s : series)
            runOnce(s.path.c_str());

        const size_t count = series.size();
        std::vector<TRun> runs(count);
        for (int round = 0; round < rounds; ++round) {
            for (size_t k = 0; k < count; ++k) {
                const size_t which = (static_cast<size_t>(round) + k) % count;
                runs[which] = runOnce(series[which].path.c_str());
                // A program with a transcript must show the first message in its first frame.
                if (runs[which].transcriptLines == 0)
                    throw std::runtime_error(series[which].name + ": the first frame had no message in the transcript");
            }
            for (size_t k = 0; k < count; ++k)
                series[k].add(runs[k], runs[0]);
        }
        std::printf("startup.rounds %d\n", rounds);
        std::printf("startup.floor %s\n", series[0].name.c_str());
        for (const TSeries &s : series)
            s.print();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        return 1;
    }
    return 0;
}
