// The studio in Russian: every message of its sources has a finished
// translation that keeps its placeholders, and the window speaks Russian,
// its findings included, once the translations are installed.
#include "StudioWindow.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include "TsMessages.h"

class TestStudioTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everyMessageHasAFinishedTranslation();
    void translationsKeepThePlaceholders();
    void theWindowSpeaksRussian();
};

// First every message in STUDIO_TS must be finished and have text. Then lupdate extracts the
// messages afresh from the sources, and the two lists of source texts must match.
void TestStudioTranslations::everyMessageHasAFinishedTranslation()
{
    const QList<TTsMessage> messages = tsMessagesOf(QStringLiteral(STUDIO_TS));
    QVERIFY(!messages.isEmpty());
    QStringList inFile;
    for (const TTsMessage &message : messages) {
        // Plural forms are joined, so a message counts as translated when any form has text other
        // than whitespace.
        QVERIFY2(message.finished && !message.translations.join(u'\n').trimmed().isEmpty(), qPrintable(message.source));
        inFile << message.source;
    }
    // No message of the sources is missing from the file.
    QTemporaryDir folder;
    const QString fresh = folder.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    // lupdate writes into a temporary folder, so STUDIO_TS itself is never changed by the test.
    lupdate.start(QStringLiteral("/usr/lib/qt6/bin/lupdate"),
                  {QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-silent"),
                   QStringLiteral(STUDIO_SOURCES), QStringLiteral("-ts"), fresh});
    // lupdate has a minute to finish before the test fails.
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);
    QStringList inSources;
    for (const TTsMessage &message : tsMessagesOf(fresh))
        inSources << message.source;
    // The order of messages may differ between the two files, so the lists are sorted. Duplicates
    // are kept, so a message listed more times in one file than in the other fails the test.
    inFile.sort();
    inSources.sort();
    QCOMPARE(inFile, inSources);
}

void TestStudioTranslations::translationsKeepThePlaceholders()
{
    // Matches %0 to %9, %n and Qt's window-modified marker "[*]".
    static const QRegularExpression placeholder(QStringLiteral("%[0-9n]|\\[\\*\\]"));
    for (const TTsMessage &message : tsMessagesOf(QStringLiteral(STUDIO_TS))) {
        QStringList wanted;
        QStringList found;
        for (auto it = placeholder.globalMatch(message.source); it.hasNext();)
            wanted << it.next().captured();
        for (auto it = placeholder.globalMatch(message.translations.join(u'\n')); it.hasNext();)
            found << it.next().captured();
        // Each placeholder must appear at least once in both texts. Counts and order may differ,
        // so "%1 of %2" may become "%2 из %1".
        wanted.removeDuplicates();
        found.removeDuplicates();
        wanted.sort();
        found.sort();
        QVERIFY2(found == wanted, qPrintable(message.source + QStringLiteral(" -> ") + message.translations.join(u'\n')));
    }
}

void TestStudioTranslations::theWindowSpeaksRussian()
{
    // Test mode keeps QStandardPaths locations apart from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QTranslator studio;
    QTranslator findings;
    QVERIFY(studio.load(QStringLiteral(":/i18n/studio_ru.qm")));
    QVERIFY(findings.load(QStringLiteral(":/i18n/questc_ru.qm")));
    // Both translators are installed before the window is built, so its texts come out in Russian
    // when it is created.
    QCoreApplication::installTranslator(&studio);
    QCoreApplication::installTranslator(&findings);

    TStudioWindow window;
    QCOMPARE(window.menuBar()->actions().first()->text(), QStringLiteral("&Файл"));
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("Новый квест")));
    // The new quest's one entry has an empty message, which check names in Russian.
    window.checkNow();
    QVERIFY(!window.findings().isEmpty());
    // Entries are numbered from 1 in the finding, which uses the word "шаг" for an entry.
    QVERIFY2(window.findings().first().text.contains(QStringLiteral("у шага 1 пустое сообщение")), qPrintable(window.findings().first().text));
}

QTEST_MAIN(TestStudioTranslations)
#include "tst_studiotranslations.moc"
