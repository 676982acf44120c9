#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// One run of a program that a test starts and waits for: its exit code (-1
// when it crashed or did not finish in time) and what it wrote. It runs
// offscreen, as the suite does, in folder when one is given.
struct TProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline TProgramRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 60000,
                              const QString &folder = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, QString(), program + QStringLiteral(" did not finish")};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}
