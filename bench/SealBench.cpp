// Send latency of a sealed quest against the same quest unsealed: the median
// of many sends of a wrong answer (the costliest send: one derivation and
// every slot tried), and the peak memory of the process. Prints one line per
// form; the targets (about 0.25 s a sealed send, at most 64 MiB for the
// derivation) are read off by hand into docs/performance.md.
#include "QuestReader.h"
#include "SealedQuest.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

const QString kQuest = QStringLiteral(
    "<quests><quest><question>Первое</question><answers><answer value=\"дятел\"/><answer value=\"woodpecker\"/>"
    "</answers></quest><quest><question>Конец</question><answers/></quest></quests>");

double medianSendMs(TQuestReader &reader, int rounds)
{
    reader.Process(QString());
    QList<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        reader.Process(QStringLiteral("не знаю"));
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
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
    const double plainMs = medianSendMs(plain, rounds);
    const double beforeMiB = peakMiB();
    const TSealLimits limits = defaultSealLimits();
    TQuestReader sealed(sealQuest(questEntriesOf(resource), limits));
    const double sealedMs = medianSendMs(sealed, rounds);
    std::printf("unsealed: median send %.3f ms over %d sends; peak memory %.1f MiB\n", plainMs, rounds, beforeMiB);
    std::printf("sealed (Argon2id, %llu passes, %llu MiB): median send %.1f ms over %d sends; peak memory %.1f MiB\n",
                static_cast<unsigned long long>(limits.opslimit),
                static_cast<unsigned long long>(limits.memlimit >> 20), sealedMs, rounds, peakMiB());
    return 0;
}
