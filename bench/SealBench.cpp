// Send latency of a sealed quest against the same quest unsealed: the median
// of many sends of a wrong answer (the costliest send: one derivation and
// every slot tried), and the peak memory of the process. Beside the wall time,
// the CPU time of the sending thread: on a machine loaded by other work the
// wall time counts the waits for a core, the CPU time what the send costs
// where it has one. Prints one line per form; the targets (about 0.25 s a sealed send, at most 64 MiB for the
// derivation) are read off by hand into docs/performance.md.
#include "QuestReader.h"
#include "SealedQuest.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

const QString kQuest = QStringLiteral(
    "<quests><quest><question>Первое</question><answers><answer value=\"дятел\"/><answer value=\"woodpecker\"/>"
    "</answers></quest><quest><question>Конец</question><answers/></quest></quests>");

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

struct TSendTimes
{
    double wallMs = 0;
    double cpuMs = 0;
};

TSendTimes medianSend(TQuestReader &reader, int rounds)
{
    reader.Process(QString());
    QList<double> wall;
    QList<double> cpu;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        const double cpuBefore = threadCpuMs();
        timer.start();
        reader.Process(QStringLiteral("не знаю"));
        wall << double(timer.nsecsElapsed()) / 1e6;
        cpu << threadCpuMs() - cpuBefore;
    }
    return {median(wall), median(cpu)};
}

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const QByteArray resource = encodeQuestResource(kQuest);
    TQuestReader plain(resource);
    const TSendTimes plainTimes = medianSend(plain, rounds);
    const double beforeMiB = peakMiB();
    const TSealLimits limits = defaultSealLimits();
    TQuestReader sealed(sealQuest(questEntriesOf(resource), limits));
    const TSendTimes sealedTimes = medianSend(sealed, rounds);
    std::printf("unsealed: median send %.3f ms (CPU %.3f ms) over %d sends; peak memory %.1f MiB\n", plainTimes.wallMs,
                plainTimes.cpuMs, rounds, beforeMiB);
    std::printf("sealed (Argon2id, %llu passes, %llu MiB): median send %.1f ms (CPU %.1f ms) over %d sends; "
                "peak memory %.1f MiB\n",
                static_cast<unsigned long long>(limits.opslimit),
                static_cast<unsigned long long>(limits.memlimit >> 20), sealedTimes.wallMs, sealedTimes.cpuMs, rounds,
                peakMiB());
    return 0;
}
