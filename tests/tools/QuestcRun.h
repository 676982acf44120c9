/*
 * Runs questc inside the test process. runQuestcInProcess gives runQuestc an io whose out and err
 * are buffers over a TQuestcRun's byte arrays, whose clock always returns kFixedMoment, whose
 * locale defaults to Russian in Russia, and whose input comes from a list. It returns the run with
 * the exit code, everything written and how many input lines were read.
 */
#pragma once

#include "Questc.h"

#include <QBuffer>
#include <QDateTime>
#include <QLocale>
#include <QStringList>

// One in-process run of questc with buffers for its streams.
struct TQuestcRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    qsizetype linesRead = 0;

    QStringList outLines() const { return lines(out); }
    QStringList errLines() const { return lines(err); }

    static QStringList lines(const QByteArray &bytes)
    {
        // A trailing newline leaves an empty last piece, which is dropped: "a\nb\n" gives two
        // lines, and empty bytes give none.
        QStringList result = QString::fromUtf8(bytes).split(u'\n');
        if (!result.isEmpty() && result.last().isEmpty())
            result.removeLast();
        return result;
    }
};

inline const QDateTime kFixedMoment(QDate(2025, 12, 16), QTime(6, 5, 9));

inline TQuestcRun runQuestcInProcess(const QStringList &arguments, const QStringList &input = {},
                                     const QLocale &locale = QLocale(QLocale::Russian, QLocale::Russia))
{
    TQuestcRun run;
    QBuffer out(&run.out);
    QBuffer err(&run.err);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);

    TQuestcIo io;
    io.out = &out;
    io.err = &err;
    io.locale = locale;
    io.now = [] { return kFixedMoment; };
    // Lines are handed out in order and counted in run.linesRead; once the list runs out, a
    // default-made TInputLine comes back.
    io.readLine = [&run, &input]() -> TInputLine {
        if (run.linesRead >= input.size())
            return {};
        return {TInputLine::Line, input.at(run.linesRead++), {}};
    };
    run.exitCode = runQuestc(arguments, io);
    return run;
}
