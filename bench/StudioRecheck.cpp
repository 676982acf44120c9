// Re-checking a 1,000-entry quest as the studio does after a keystroke:
// the source written from the entries, checked, each finding placed on its
// entry. Prints the median and the slowest of 31 rounds against the target
// of 50 ms; exits 1 when the median misses it.
#include "QuestDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    TQuestDocument document;
    for (int i = 0; i < 1000; ++i) {
        TQuestEntry entry;
        entry.message = QStringLiteral("Osric Vantle - Загадка номер %1: без рук, без ног, а ворота открывает. "
                                       "Кто это? Подумайте и ответьте одним словом.").arg(i + 1);
        entry.answers << QStringLiteral("ветер") << QStringLiteral("сквозняк") << QStringLiteral("ёлка");
        // Every tenth entry has a Latin look-alike, every twentieth an answer twice.
        if (i % 10 == 0)
            entry.answers << QStringLiteral("вeтер");
        if (i % 20 == 0)
            entry.answers << QStringLiteral("ветер");
        document.entries << entry;
    }
    document.entries.last() = TQuestEntry{QStringLiteral("Сквер, квадрат Б2"), {}, true};

    QList<double> rounds;
    qsizetype findings = 0;
    for (int round = 0; round < 31; ++round) {
        QElapsedTimer timer;
        timer.start();
        const TWrittenQuest written = writeQuest(document);
        const QList<TDiagnostic> kept = questFindings(written.text).kept();
        int placed = 0;
        for (const TDiagnostic &finding : kept)
            placed += written.placeOfLine(finding.line).entry >= 0;
        findings = placed;
        rounds << timer.nsecsElapsed() / 1e6;
    }
    std::sort(rounds.begin(), rounds.end());
    const double median = rounds.at(rounds.size() / 2);
    std::printf("studio re-check of 1000 entries (%lld findings placed): median %.2f ms, slowest %.2f ms (target < 50 ms)\n",
                static_cast<long long>(findings), median, rounds.last());
    return median < 50 ? 0 : 1;
}
