// Linked into the two programs that the start-up benchmark runs: a copy of the
// chat program and the bare window it is measured against. It waits for the
// first paint of a shown top-level window, lets that frame finish, then
// writes one line on standard output and ends the process at once:
//   FRAME <CLOCK_MONOTONIC ns> <VmHWM kB> <transcript lines, or -1 without one>
// Ending there keeps the teardown out of the counts: under callgrind the whole
// process is exactly the start-up to the first frame.
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Peak resident size of this process image so far. Unlike getrusage, it does
// not carry the high-water mark of the process that spawned us over the exec.
long peakResidentKiB()
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

void reportFrame(QWidget *window)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long peak = peakResidentKiB();
    qsizetype lines = -1;
    if (const auto *transcript = window->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
        lines = transcript->document()->blockCount() - 1; // each line ends with a line end
    std::printf("FRAME %lld %ld %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, peak,
                static_cast<long long>(lines));
    std::fflush(stdout);
    std::_Exit(0);
}

void watchFirstFrame()
{
    afterFirstFrame(reportFrame);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstFrame)
