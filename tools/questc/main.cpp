#include "FileName.h"
#include "Questc.h"
#include "StandardDescriptors.h"
#include "StandardStreams.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

int main(int argc, char *argv[])
{
    // A closed descriptor would be taken by the next file opened, and the quest
    // written into it; a closed standard output still counts as a failed write.
    const bool outOpen = !openClosedStandardDescriptors().test(1);
    prepareStandardStreams();

    try {
        QCoreApplication app(argc, argv);
        // The user's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); English without a translation.
        // In the C locale (LC_ALL=C, LANG=C or nothing set) LANGUAGE is ignored, as gettext ignores it.
        QTranslator translator;
        const QLocale locale = QLocale::system();
        if (locale.language() != QLocale::C
            && translator.load(locale, QStringLiteral("questc"), QStringLiteral("_"), QStringLiteral(":/i18n")))
            app.installTranslator(&translator);

        TStandardStream out(TStandardStream::TWhich::Output);
        TStandardStream err(TStandardStream::TWhich::Error);
        TStandardInput in;

        TQuestcIo io;
        io.out = &out;
        io.err = &err;
        io.program = QString::fromLocal8Bit(calledName());
        io.folder = QCoreApplication::applicationDirPath();
        io.readLine = [&in] { return in.readLine(); };
        const QStringList arguments = commandLineArguments(argc, argv);

        int exitCode = runQuestc(arguments, io);
        if (!outOpen || out.failed()) {
            const QString reason = outOpen ? out.failure() : QCoreApplication::translate("questc", "it is closed");
            err.write(QCoreApplication::translate("questc", "%1: cannot write to standard output: %2\n").arg(io.program, reason).toUtf8());
            if (exitCode == qeOk)
                exitCode = qeProblems;
        }
        return exitCode;
    } catch (const std::exception &error) {
        // The name it was called by (questc or osricvantle-quest), without Qt.
        std::fprintf(stderr, "%s: %s\n", calledName(), error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: an unexpected error\n", calledName());
    }
    return qeProblems;
}
