#pragma once

#include "ProgramRun.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

// A run of a program with glibc's iconv modules hidden under an empty tmpfs,
// in a mount namespace of its own, as on a system that ships them in an
// optional package or a container image that strips them. That takes root
// (as in CI); skip says why the run could not be made here, and is empty
// when it was.
struct THiddenModulesRun
{
    QString skip;
    TProgramRun run;
};

inline THiddenModulesRun runWithoutCodePageModules(const QString &program, const QStringList &arguments,
                                                   const QString &folder = QString())
{
    const QString modules = QStringLiteral("/usr/lib/x86_64-linux-gnu/gconv");
    if (!QFileInfo(modules).isDir())
        return {QStringLiteral("iconv's modules are not where Debian keeps them on amd64"), {}};
    THiddenModulesRun hidden;
    hidden.run = runProgram(QStringLiteral("unshare"),
                            QStringList{QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                        QStringLiteral("mount -t tmpfs none \"$1\" && shift && exec \"$@\""),
                                        QStringLiteral("hide"), modules, program}
                                + arguments,
                            60000, folder);
    // Without root, or in a container that forbids it, unshare or mount says so.
    if (hidden.run.err.startsWith(u"unshare:") || hidden.run.err.startsWith(u"mount:"))
        hidden.skip = hidden.run.err.trimmed();
    return hidden;
}
