// The real studio on a real X server with a real window manager (TXSession):
// its caption in the user's language, an entry typed into a new quest, and
// Play opening the game window on that quest, all read back through X.
#include "XSession.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kEnglishCaption = u"New quest — Osric Vantle Studio"_s;
const QString kGameCaption = u"VemoChat: Osric Vantle"_s;
constexpr int kWait = TXSession::kWait;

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

private:
    void start(const QString &language);

    TXSession FX;
    QProcessEnvironment FEnvironment;
    std::unique_ptr<QTemporaryDir> FHome;
    std::unique_ptr<QProcess> FProgram;
};

void TestStudioDesktop::initTestCase()
{
    const TXSession::TStart up = FX.start();
    if (up.status == TXSession::TStatus::Skip)
        QSKIP(qPrintable(up.why));
    QVERIFY2(up.status == TXSession::TStatus::Up, qPrintable(up.why));
    FEnvironment = FX.environment();
    FEnvironment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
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

// A home of its own each time: no settings, no recent files, nothing to recover.
void TestStudioDesktop::start(const QString &language)
{
    FHome = std::make_unique<QTemporaryDir>();
    QProcessEnvironment environment = FEnvironment;
    for (const QString &name : {u"HOME"_s, u"XDG_CONFIG_HOME"_s, u"XDG_DATA_HOME"_s, u"XDG_CACHE_HOME"_s,
                                u"XDG_STATE_HOME"_s})
        environment.insert(name, FHome->filePath(name));
    environment.remove(u"LANGUAGE"_s);
    environment.remove(u"LC_MESSAGES"_s);
    environment.insert(u"LANG"_s, language);
    environment.insert(u"LC_ALL"_s, language);
    FProgram = std::make_unique<QProcess>();
    FProgram->setProcessEnvironment(environment);
    FProgram->start(QString::fromUtf8(STUDIO));
    FProgram->waitForStarted();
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

QTEST_GUILESS_MAIN(TestStudioDesktop)
#include "tst_studiodesktop.moc"
