// The tool's messages in Russian: every message of the sources has a
// finished translation, and the tool speaks the user's language while the
// severity words stay English for editors' problem matchers.
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include "TsMessages.h"

#ifndef QUESTC_PROGRAM
#error "QUESTC_PROGRAM names the questc binary"
#endif

namespace {

// exitCode stays -1 when the process does not finish in time, because runQuestc then returns a
// default TRun.
struct TRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The four inherited locale variables are removed so that only the row's settings choose the
// language; each setting is split at its first '=', so "LANG=ru_RU.UTF-8" becomes the name LANG
// and the value ru_RU.UTF-8.
TRun runQuestc(const QStringList &arguments, const QStringList &environment)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    for (const QString &setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUESTC_PROGRAM), arguments);
    // After 30 s without an end the run counts as failed: exit code -1 and both outputs empty.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestQuestcTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyMessageHasAFinishedRussianTranslation();
    void translationsKeepThePlaceholders();
    void messagesFollowTheUserLanguage_data();
    void messagesFollowTheUserLanguage();
    void problemsAreNotCalledErrors();
    void findingsAndRefusalsReadAsRussian_data();
    void findingsAndRefusalsReadAsRussian();

private:
    // Path of the Russian .ts file, set in initTestCase and read by every translation test.
    QString FTs;
};

void TestQuestcTranslations::initTestCase()
{
    // The path is relative to the test's source; an empty result means the file was not found.
    FTs = QFINDTESTDATA("../../tools/questc/translations/questc_ru.ts");
    QVERIFY(!FTs.isEmpty());
    QVERIFY(QDir::setCurrent(QFINDTESTDATA("data")));
}

void TestQuestcTranslations::everyMessageHasAFinishedRussianTranslation()
{
    // Every message must be marked finished and have at least one translation, none of them blank
    // once trimmed; the failure names the source text.
    const QList<TTsMessage> messages = tsMessagesOf(FTs);
    QVERIFY(!messages.isEmpty());
    for (const TTsMessage &message : messages) {
        QVERIFY2(message.finished, qPrintable(message.source));
        QVERIFY2(!message.translations.isEmpty(), qPrintable(message.source));
        for (const QString &translation : message.translations)
            QVERIFY2(!translation.trimmed().isEmpty(), qPrintable(message.source));
    }

    // The sources hold no message that the file lacks: lupdate, run on them
    // afresh, finds the same source texts.
    const QString lupdate = u"/usr/lib/qt6/bin/lupdate"_qs;
    if (!QFile::exists(lupdate))
        QSKIP("lupdate (qt6-l10n-tools) is not installed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fresh = folder.filePath(u"fresh.ts"_qs);
    QProcess process;
    // lupdate scans the tool's sources, the folder above translations, and the engine sources,
    // with no locations and no chatter, into a new .ts file in the temporary folder.
    process.start(lupdate, {u"-locations"_qs, u"none"_qs, u"-silent"_qs,
                            QFileInfo(FTs).dir().filePath(u".."_qs),
                            QFileInfo(FTs).dir().filePath(u"../../../src/engine"_qs), u"-ts"_qs, fresh});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QStringList inSources;
    for (const TTsMessage &message : tsMessagesOf(fresh))
        inSources << message.source;
    QStringList inFile;
    for (const TTsMessage &message : messages)
        inFile << message.source;
    // Both lists are sorted before the comparison, so only the set of source texts matters, not
    // the order in which the two files list them; a message missing from the file, or kept after
    // leaving the sources, makes them differ.
    inSources.sort();
    inFile.sort();
    QCOMPARE(inFile, inSources);
}

void TestQuestcTranslations::translationsKeepThePlaceholders()
{
    // A %1 lost or a "questc" renamed would garble the message.
    const QRegularExpression placeholder(u"%[0-9n]"_qs);
    for (const TTsMessage &message : tsMessagesOf(FTs)) {
        QStringList wanted;
        for (auto it = placeholder.globalMatch(message.source); it.hasNext();)
            wanted << it.next().captured();
        wanted.removeDuplicates();
        wanted.sort();
        for (const QString &translation : message.translations) {
            QStringList found;
            for (auto it = placeholder.globalMatch(translation); it.hasNext();)
                found << it.next().captured();
            found.removeDuplicates();
            found.sort();
            QVERIFY2(found == wanted, qPrintable(message.source + u" -> "_qs + translation));
            // The word questc must appear as often in each translation as in its source.
            QCOMPARE(translation.count(u"questc"_qs), message.source.count(u"questc"_qs));
        }
    }
}

void TestQuestcTranslations::messagesFollowTheUserLanguage_data()
{
    // Each row gives the environment and whether Russian is expected: LC_ALL wins over LANG,
    // LANGUAGE counts only under a set locale other than C or POSIX, and a locale without a
    // translation, such as German, gives English.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("russian");
    QTest::addRow("no language set: English") << QStringList() << false;
    QTest::addRow("LANG=C: English") << QStringList{u"LANG=C"_qs} << false;
    QTest::addRow("LANG=de_DE.UTF-8, no German: English") << QStringList{u"LANG=de_DE.UTF-8"_qs} << false;
    QTest::addRow("LANG=ru_RU.UTF-8: Russian") << QStringList{u"LANG=ru_RU.UTF-8"_qs} << true;
    QTest::addRow("LC_ALL=ru_RU.UTF-8 over LANG=C: Russian")
        << QStringList{u"LANG=C"_qs, u"LC_ALL=ru_RU.UTF-8"_qs} << true;
    QTest::addRow("LC_ALL=C over LANG=ru_RU.UTF-8: English")
        << QStringList{u"LANG=ru_RU.UTF-8"_qs, u"LC_ALL=C"_qs} << false;
    // gettext ignores LANGUAGE in the C locale.
    QTest::addRow("LANGUAGE=ru under LC_ALL=C: English")
        << QStringList{u"LANGUAGE=ru"_qs, u"LC_ALL=C"_qs, u"LANG=ru_RU.UTF-8"_qs} << false;
    QTest::addRow("LANGUAGE=ru under LANG=C: English") << QStringList{u"LANGUAGE=ru"_qs, u"LANG=C"_qs} << false;
    QTest::addRow("LANGUAGE=ru under LC_ALL=POSIX: English")
        << QStringList{u"LANGUAGE=ru"_qs, u"LC_ALL=POSIX"_qs} << false;
    QTest::addRow("LANGUAGE=ru with no locale set: English") << QStringList{u"LANGUAGE=ru"_qs} << false;
    QTest::addRow("LANGUAGE=ru over LANG=en_US.UTF-8: Russian")
        << QStringList{u"LANGUAGE=ru"_qs, u"LANG=en_US.UTF-8"_qs} << true;
}

void TestQuestcTranslations::messagesFollowTheUserLanguage()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, russian);

    // The two data files hold findings of all three severities; nul-byte.xml has an error, so
    // check exits with 1.
    const TRun checked = runQuestc({u"check"_qs, u"duplicate-answer.xml"_qs, u"nul-byte.xml"_qs}, environment);
    QCOMPARE(checked.exitCode, 1);
    const QStringList lines = checked.out.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 4);
    // The machine-readable form stays: FILE:LINE:COLUMN: error|warning|note: text.
    const QRegularExpression finding(u"^[^:]+:\\d+:\\d+: (error|warning|note): .+$"_qs);
    // Seven lines keep the FILE:LINE:COLUMN form with the English severity word in every language:
    // the 2 errors, 2 warnings and 3 notes counted in the last line.
    QCOMPARE(lines.filter(finding).size(), 7);
    QVERIFY2(lines.contains(russian ? u"duplicate-answer.xml:9:4: warning: ответ \" ветер \" шага 1 указан дважды"_qs
                                    : u"duplicate-answer.xml:9:4: warning: answer \" ветер \" of entry 1 is listed twice"_qs),
             qPrintable(checked.out));
    QVERIFY2(lines.contains(russian ? u"nul-byte.xml:4:16: error: байт NUL (0x00), которого не может быть в тексте квеста"_qs
                                    : u"nul-byte.xml:4:16: error: a NUL byte (0x00), which no quest text may hold"_qs),
             qPrintable(checked.out));
    // The loader's reason is the game's own text, in every language.
    QVERIFY2(lines.contains(u"nul-byte.xml:4:17: error: Unexpected character U+0000."_qs), qPrintable(checked.out));
    QCOMPARE(lines.last(), russian ? u"проверено: 2 файла; 2 ошибки, 2 предупреждения, 3 замечания"_qs
                                   : u"checked 2 files: 2 errors, 2 warnings, 3 notes"_qs);
    // The first line names how the first file was read.
    QCOMPARE(lines.first(), russian ? u"duplicate-answer.xml: прочитан как XML в UTF-8"_qs
                                    : u"duplicate-answer.xml: read as UTF-8 XML"_qs);

    const TRun help = runQuestc({u"--help"_qs}, environment);
    QCOMPARE(help.exitCode, 0);
    // Exactly one of the two usage openings must start the help, the one of the expected language.
    QCOMPARE(help.out.startsWith(u"Использование: questc КОМАНДА"_qs), russian);
    QCOMPARE(help.out.startsWith(u"Usage: questc COMMAND"_qs), !russian);
}

// Notes and warnings are not errors: where the English says "problem", the
// Russian says "ошибка" no more often than the English says "error".
void TestQuestcTranslations::problemsAreNotCalledErrors()
{
    // Counts the messages checked, so that the test fails instead of passing with nothing checked
    // if no source says "problem".
    qsizetype checked = 0;
    for (const TTsMessage &message : tsMessagesOf(FTs)) {
        if (!message.source.contains(u"problem"_qs))
            continue;
        ++checked;
        for (const QString &translation : message.translations) {
            // "ошибк" is the stem of every form of the Russian word, matched in any letter case.
            QVERIFY2(translation.count(u"ошибк"_qs, Qt::CaseInsensitive) <= message.source.count(u"error"_qs),
                     qPrintable(message.source + u" -> "_qs + translation));
        }
    }
    QVERIFY(checked > 0);
}

void TestQuestcTranslations::findingsAndRefusalsReadAsRussian_data()
{
    // Each row gives the arguments and one line that the output must hold; any %1 in either is
    // replaced by the temporary folder's path before the run.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");

    QTest::addRow("the left-out line counts warnings and notes as such")
        << QStringList{u"check"_qs, u"%1/twice.xml"_qs}
        << u"%1/twice.xml: пропущено: ещё 31 предупреждение, ещё 30 замечаний; показываются только первые 100 сообщений файла"_qs;
    // many-errors.xml leaves out 50 errors past the first 100 messages of the file.
    QTest::addRow("the left-out line of errors")
        << QStringList{u"check"_qs, u"many-errors.xml"_qs}
        << u"many-errors.xml: пропущено: ещё 50 ошибок; показываются только первые 100 сообщений файла"_qs;
    QTest::addRow("a UTF-16 file is named as what it is")
        << QStringList{u"check"_qs, u"utf16le-with-bom.xml"_qs}
        << u"utf16le-with-bom.xml:1:1: error: файл — текст в UTF-16 (little-endian), с меткой порядка байтов; questc читает "
           "квест в UTF-8, в Windows-1251 или ресурс в Base64: сохраните его в UTF-8"_qs;
    // sound.xml given as the program to pack into has neither an ELF nor a PE header.
    QTest::addRow("a program to pack into that is no program")
        << QStringList{u"pack"_qs, u"sound.xml"_qs, u"--program"_qs, u"sound.xml"_qs, u"-o"_qs, u"%1/game"_qs}
        << u"questc: pack: sound.xml: это не программа (нет заголовка ELF или PE)"_qs;
    QTest::addRow("an MZ file without a PE header")
        << QStringList{u"pack"_qs, u"sound.xml"_qs, u"--program"_qs, u"%1/mz.exe"_qs, u"-o"_qs, u"%1/game"_qs}
        << u"questc: pack: %1/mz.exe: это не программа (файл MZ без заголовка PE)"_qs;
    QTest::addRow("an ELF file cut short")
        << QStringList{u"pack"_qs, u"sound.xml"_qs, u"--program"_qs, u"%1/cut.elf"_qs, u"-o"_qs, u"%1/game"_qs}
        << u"questc: pack: %1/cut.elf: образ ELF обрезан (его заголовки указывают за конец файла)"_qs;
}

void TestQuestcTranslations::findingsAndRefusalsReadAsRussian()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // 131 equal answers: 130 warnings, each with a note, of which 100 are shown;
    // the last entry without answers is one warning more.
    QString answers;
    // i runs from 0 to 130, which gives 131 answers; of the 131 warnings, 100 are shown with their
    // notes, which leaves 30 warnings, their 30 notes and the last entry's warning: 31 warnings
    // and 30 notes.
    for (int i = 0; i <= 130; ++i)
        answers += u"<answer value=\"кот\"/>\n"_qs;
    // The tool's own binary is opened only to take its first 64 KiB for cut.elf.
    QFile tool(QStringLiteral(QUESTC_PROGRAM));
    QVERIFY(tool.open(QIODevice::ReadOnly));
    // Every file is written for every row, so each row finds whatever file its arguments name;
    // mz.exe is "MZ" and 126 zero bytes, 128 in all.
    const QByteArray files[][2] = {
        {"twice.xml", (u"<quests><quest><question>Кто?</question><answers>\n"_qs + answers
                       + u"</answers></quest><quest><question>Всё</question></quest></quests>\n"_qs).toUtf8()},
        {"mz.exe", QByteArray("MZ") + QByteArray(126, '\0')},
        // The tool's own program cut to its first 64 KiB, its section headers gone.
        {"cut.elf", tool.read(65536)},
    };
    for (const auto &file : files) {
        QFile out(folder.filePath(QString::fromLatin1(file[0])));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A short write would leave a file that tests something else, so the whole size must be
        // written.
        QCOMPARE(out.write(file[1]), file[1].size());
    }
    for (QString &argument : arguments)
        argument.replace(u"%1"_qs, folder.path());
    line.replace(u"%1"_qs, folder.path());

    // Only LANG is set to Russian; both outputs are searched because the rows mix findings of
    // check and refusals of pack.
    const TRun run = runQuestc(arguments, {u"LANG=ru_RU.UTF-8"_qs});
    const QStringList lines = (run.out + run.err).split(u'\n');
    QVERIFY2(lines.contains(line), qPrintable(run.out + run.err));
}

QTEST_GUILESS_MAIN(TestQuestcTranslations)
#include "tst_questctranslations.moc"
