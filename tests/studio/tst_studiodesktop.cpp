// The real studio on a real X server with a real window manager (TXSession):
// its caption in the user's language, an entry typed into a new quest, and
// Play opening the game window on that quest; entries typed with a finding
// that undo takes away, saved and opened again; all read back through X.
#include "XSession.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kEnglishCaption = u"New quest — Osric Vantle Studio"_s;
const QString kGameCaption = u"VemoChat: Osric Vantle"_s;
constexpr int kWait = TXSession::kWait;
// ms between typed Cyrillic letters, which the server's keyboard map lacks.
constexpr int kSlowly = 150;

} // namespace

class TestStudioDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void captionIsInTheUsersLanguage_data();
    void captionIsInTheUsersLanguage();
    void typedEntryIsPlayedInTheGameWindow();
    void typedEntriesShowTheirFindingUndoAndSaveUnderARussianName();

private:
    // In the home of the test so far, a new one at the test's start.
    void start(const QString &language, const QStringList &arguments = {});
    // What the focused list shows, item by item, copied to the clipboard.
    QStringList listItems(qulonglong window, const QString &reach) const;

    TXSession FX;
    std::unique_ptr<QTemporaryDir> FHome;
    std::unique_ptr<QProcess> FProgram;
};

void TestStudioDesktop::initTestCase()
{
    OSRIC_START_X_SESSION(FX);
}

void TestStudioDesktop::cleanupTestCase()
{
    FX.stop();
}

void TestStudioDesktop::cleanup()
{
    endProcess(FProgram);
    FHome.reset();
}

// A home of its own for each test: no settings, no recent files, nothing to recover.
void TestStudioDesktop::start(const QString &language, const QStringList &arguments)
{
    if (!FHome)
        FHome = std::make_unique<QTemporaryDir>();
    QProcessEnvironment environment = FX.qtEnvironment();
    for (const QString &name : {u"HOME"_s, u"XDG_CONFIG_HOME"_s, u"XDG_DATA_HOME"_s, u"XDG_CACHE_HOME"_s,
                                u"XDG_STATE_HOME"_s})
        environment.insert(name, FHome->filePath(name));
    environment.remove(u"LANGUAGE"_s);
    environment.remove(u"LC_MESSAGES"_s);
    environment.insert(u"LANG"_s, language);
    environment.insert(u"LC_ALL"_s, language);
    FProgram = FX.launch(QString::fromUtf8(STUDIO), arguments, environment);
}

void TestStudioDesktop::captionIsInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("caption");

    QTest::addRow("Russian under ru_RU.UTF-8") << u"ru_RU.UTF-8"_s << u"Новый квест — Студия Osric Vantle"_s;
    QTest::addRow("English under C.UTF-8") << u"C.UTF-8"_s << kEnglishCaption;
}

void TestStudioDesktop::captionIsInTheUsersLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, caption);

    start(language);
    const auto window = FX.waitForWindow(*FProgram, caption);
    QStringList seen;
    for (const qulonglong each : FX.visibleWindows(FProgram->processId()))
        seen.append(FX.caption(each));
    QVERIFY2(window, qPrintable(u"seen: "_s + seen.join(u" | "_s)));
}

void TestStudioDesktop::typedEntryIsPlayedInTheGameWindow()
{
    const QString message = u"Meet me at the old mill"_s;
    start(u"C.UTF-8"_s);
    const auto studio = FX.waitForWindow(*FProgram, kEnglishCaption);
    QVERIFY(studio);

    // File > New, then the message box by its label's mnemonic.
    FX.keys(*studio, {u"ctrl+n"_s, u"alt+m"_s});
    FX.type(*studio, message);
    QCOMPARE(QString::fromUtf8(FX.copyOfFocusedText(*studio)), message);
    // The change reached the quest: the caption marks it unsaved.
    const QDeadlineTimer marked(kWait);
    while (!marked.hasExpired() && FX.caption(*studio) != u"New quest* — Osric Vantle Studio"_s)
        QThread::msleep(100);
    QCOMPARE(FX.caption(*studio), u"New quest* — Osric Vantle Studio"_s);

    FX.keys(*studio, {u"F5"_s});
    const auto game = FX.waitForWindow(*FProgram, kGameCaption);
    QVERIFY2(game, "Play opened no game window");
    // The transcript is one stop in the game window's focus cycle; which one
    // depends on what is enabled, so go round until it is the focused text.
    // Where nothing is copied the clipboard still holds the studio's copy of
    // the bare message, hence the time stamp's end and the line end looked for.
    const QString line = u": "_s + message + u'\n';
    QString transcript;
    for (int stop = 0; stop < 5 && !transcript.contains(line); ++stop) {
        transcript = QString::fromUtf8(FX.copyOfFocusedText(*game));
        if (!transcript.contains(line))
            FX.keys(*game, {u"Tab"_s});
    }
    QVERIFY2(transcript.contains(line), qPrintable(transcript));
}

QStringList TestStudioDesktop::listItems(qulonglong window, const QString &reach) const
{
    // A list copies its current item; past the last one the copy repeats.
    FX.keys(window, {reach, u"Home"_s});
    QStringList items;
    for (int i = 0; i < 50; ++i) {
        FX.keys(window, {u"ctrl+c"_s});
        const QString item = QString::fromUtf8(FX.clipboard());
        if (!items.isEmpty() && items.last() == item)
            break;
        items.append(item);
        FX.keys(window, {u"Down"_s});
    }
    return items;
}

void TestStudioDesktop::typedEntriesShowTheirFindingUndoAndSaveUnderARussianName()
{
    start(u"C.UTF-8"_s);
    const auto studio = FX.waitForWindow(*FProgram, kEnglishCaption);
    QVERIFY(studio);

    // Three entries as an organiser types them: the message by its label's
    // mnemonic, each answer in the editor that Add Answer opens on it.
    FX.keys(*studio, {u"ctrl+n"_s, u"alt+m"_s});
    FX.type(*studio, u"Загадка: кто стучит?"_s, kSlowly);
    FX.keys(*studio, {u"ctrl+shift+Return"_s});
    FX.type(*studio, u"дятел"_s, kSlowly);
    FX.keys(*studio, {u"Return"_s, u"ctrl+Return"_s});
    FX.type(*studio, u"Что в лесу?"_s, kSlowly);
    FX.keys(*studio, {u"ctrl+shift+Return"_s});
    FX.type(*studio, u"дерево"_s, kSlowly);
    FX.keys(*studio, {u"Return"_s, u"ctrl+shift+Return"_s});
    // A Latin "o" in a Cyrillic word.
    FX.type(*studio, u"сoсна"_s, kSlowly);
    FX.keys(*studio, {u"Return"_s, u"ctrl+Return"_s});
    FX.type(*studio, u"Сквер, квадрат Б2"_s, kSlowly);
    FX.keys(*studio, {u"alt+y"_s});

    const QStringList typed{u"1. Загадка: кто стучит?\n    дятел"_s, u"⚠ 2. Что в лесу?\n    дерево · сoсна"_s,
                            u"3. Сквер, квадрат Б2\n    any answer"_s};
    const auto mixes = [](const QString &finding) {
        return finding.startsWith(u"⚠ entry 2: "_s) && finding.contains(u"mixes Latin and Cyrillic"_s);
    };
    // The finding comes a moment after the last key, on the entry it is about.
    QStringList findings;
    const QDeadlineTimer found(kWait);
    while (!found.hasExpired() && std::none_of(findings.cbegin(), findings.cend(), mixes))
        findings = listItems(*studio, u"ctrl+2"_s);
    QVERIFY2(std::any_of(findings.cbegin(), findings.cend(), mixes), qPrintable(findings.join(u" | "_s)));
    QCOMPARE(listItems(*studio, u"ctrl+1"_s), typed);

    // Undone back to before the answer with the Latin letter, the warning goes.
    FX.keys(*studio, {u"ctrl+2"_s, u"ctrl+z"_s, u"ctrl+z"_s, u"ctrl+z"_s, u"ctrl+z"_s});
    const QDeadlineTimer gone(kWait);
    do {
        findings = listItems(*studio, u"ctrl+2"_s);
    } while (!gone.hasExpired() && std::any_of(findings.cbegin(), findings.cend(), mixes));
    QVERIFY2(std::none_of(findings.cbegin(), findings.cend(), mixes), qPrintable(findings.join(u" | "_s)));
    QStringList undone = listItems(*studio, u"ctrl+1"_s);
    QCOMPARE(undone.size(), 2);
    QVERIFY2(!undone.at(1).startsWith(u"⚠"_s) && !undone.at(1).contains(u"сoсна"_s), qPrintable(undone.at(1)));
    FX.keys(*studio, {u"ctrl+shift+z"_s, u"ctrl+shift+z"_s, u"ctrl+shift+z"_s, u"ctrl+shift+z"_s});
    const QDeadlineTimer back(kWait);
    QStringList entries;
    while (!back.hasExpired() && entries != typed)
        entries = listItems(*studio, u"ctrl+1"_s);
    QCOMPARE(entries, typed);

    // Saved under a Russian name through the save dialog, and opened again.
    const QString file = FHome->filePath(u"квест.xml"_s);
    FX.keys(*studio, {u"ctrl+s"_s});
    const auto dialog = FX.waitForWindow(*FProgram, u"Save the Quest"_s);
    QVERIFY2(dialog, "no save dialog");
    FX.keys(*dialog, {u"ctrl+a"_s});
    FX.type(*dialog, file, kSlowly);
    FX.keys(*dialog, {u"Return"_s});
    QVERIFY2(FX.waitForWindow(*FProgram, u"квест.xml — Osric Vantle Studio"_s), "the caption does not name the saved file");
    QVERIFY(QFileInfo::exists(file));
    endProcess(FProgram);

    start(u"C.UTF-8"_s, {file});
    const auto reopened = FX.waitForWindow(*FProgram, u"квест.xml — Osric Vantle Studio"_s);
    QVERIFY2(reopened, "the saved file did not open");
    entries.clear();
    const QDeadlineTimer checked(kWait);
    while (!checked.hasExpired() && entries != typed)
        entries = listItems(*reopened, u"ctrl+1"_s);
    QCOMPARE(entries, typed);
}

QTEST_GUILESS_MAIN(TestStudioDesktop)
#include "tst_studiodesktop.moc"
