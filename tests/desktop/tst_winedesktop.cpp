// The Windows game under Wine on an X server of its own with openbox
// (TXSession), read back from what X shows: captions, the transcript through
// the clipboard, the screen. A native program: the Windows build's ctest
// runs it with the paths of its programs in the environment.
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kMainCaption = u"VemoChat: Osric Vantle"_s;
const QString kErrorCaption = u"Ошибка!"_s;
const QString kWrongAnswer = u"> Неверный ответ!!!"_s;
// A fresh prefix is made on the first start, which takes Wine a while.
constexpr int kFirstWait = 60000;
constexpr int kWait = 30000;

// The points of the client area that fall on the transcript and on the
// input box in the window's layout.
const QPoint kOnTranscript(300, 250);
const QPoint kOnInputBox(300, 400);

const QRegularExpression kStamped(uR"(^(.*?\d{1,2}:\d{2}:\d{2}[^:]*): (.*)$)"_s);

// The lines of a copied transcript.
QStringList linesOf(const QByteArray &transcript)
{
    QString all = QString::fromUtf8(transcript);
    all.remove(u'\r');
    if (all.endsWith(u'\n'))
        all.chop(1);
    return all.isEmpty() ? QStringList() : all.split(u'\n');
}

// The text of each transcript line after its date and time, or a note of a
// line that has none.
QStringList textsOf(const QByteArray &transcript)
{
    QStringList texts;
    for (const QString &line : linesOf(transcript)) {
        const auto match = kStamped.match(line);
        texts.append(match.hasMatch() ? match.captured(2) : u"(no date and time) "_s + line);
    }
    return texts;
}

// The processes whose environment names prefix as their WINEPREFIX.
QStringList processesOfPrefix(const QString &prefix)
{
    const QByteArray wanted = "WINEPREFIX=" + QFile::encodeName(prefix);
    QStringList found;
    for (const QString &pid : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        if (pid.toLongLong() <= 0)
            continue;
        QFile environ(u"/proc/"_s + pid + u"/environ"_s);
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(wanted)) {
            QFile command(u"/proc/"_s + pid + u"/cmdline"_s);
            command.open(QIODevice::ReadOnly);
            found.append(pid + u" "_s + QString::fromLocal8Bit(command.readAll().replace('\0', ' ')).trimmed());
        }
    }
    return found;
}

} // namespace

class TestWineDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void gameOpensUnderItsCaptionOnTheFirstMessage();
    void typedAnswersLeadToTheAddressAndCloseTheInput();
    void failedSendShowsTheErrorBoxAndTheGameGoesOn();

private:
    std::unique_ptr<QProcess> startGame(const QString &exe);
    void stopWine();
    std::optional<qulonglong> waitForChat(int timeout = kWait);
    QByteArray copyOfTranscript(qulonglong chat);
    QStringList transcript(qulonglong chat) { return textsOf(copyOfTranscript(chat)); }
    QString windowsShortDate();
    void send(qulonglong chat, const QString &answer);

    TXSession FX;
    QProcessEnvironment FWine;
    QString FRun, FPrefix, FGame, FLatinGame, FFailingSendGame, FQuestc, FQuest;
    std::unique_ptr<QProcess> FGameProcess;
    bool FStarted = false;
};

void TestWineDesktop::initTestCase()
{
    const QProcessEnvironment given = QProcessEnvironment::systemEnvironment();
    FRun = given.value(u"OSRIC_WINE_RUN"_s);
    FPrefix = given.value(u"OSRIC_WINE_PREFIX"_s);
    FGame = given.value(u"OSRIC_WINE_GAME"_s);
    FLatinGame = given.value(u"OSRIC_WINE_GAME_LATIN"_s);
    FFailingSendGame = given.value(u"OSRIC_WINE_GAME_FAILING_SEND"_s);
    FQuestc = given.value(u"OSRIC_QUESTC"_s);
    FQuest = given.value(u"OSRIC_QUEST"_s);
    if (FGame.isEmpty())
        QSKIP("No Windows game given: the Windows build's ctest (ctest --test-dir build-windows) runs this test "
              "with OSRIC_WINE_GAME and the rest set");
    for (const QString &path : {FRun, FGame, FLatinGame, FFailingSendGame, FQuestc, FQuest})
        QVERIFY2(!path.isEmpty() && QFileInfo::exists(path),
                 qPrintable(u"not there: '"_s + path + u"' (OSRIC_WINE_RUN, OSRIC_WINE_GAME, OSRIC_WINE_GAME_LATIN, "
                                                       "OSRIC_WINE_GAME_FAILING_SEND, OSRIC_QUESTC and OSRIC_QUEST "
                                                       "name the script, the games, the tool and the quest)"_s));
    QVERIFY2(!FPrefix.isEmpty(), "OSRIC_WINE_PREFIX names no Wine prefix");

    OSRIC_START_X_SESSION(FX);

    // The game picks the Windows platform itself; no Qt variable of the
    // caller's reaches it.
    FWine = FX.environment();
    for (const QString &name : FWine.keys()) {
        if (name.startsWith(u"QT_"_s) || name.startsWith(u"WINEQT_"_s))
            FWine.remove(name);
    }
    FWine.insert(u"WINEPREFIX"_s, QDir(FPrefix).absolutePath());
    FWine.insert(u"WINEDEBUG"_s, u"-all"_s);
    FWine.insert(u"WINEDLLOVERRIDES"_s, u"mscoree,mshtml="_s);
    // Wine programs of another display (another test's) must not serve this
    // one: the test runs alone, so the prefix's server is ours to end.
    stopWine();
    FStarted = true;
}

void TestWineDesktop::cleanupTestCase()
{
    if (!FStarted)
        return;
    stopWine();
    FX.stop();
    // Nothing of Wine outlives the test.
    QStringList left = processesOfPrefix(FWine.value(u"WINEPREFIX"_s));
    for (int i = 0; i < 50 && !left.isEmpty(); ++i) {
        QThread::msleep(100);
        left = processesOfPrefix(FWine.value(u"WINEPREFIX"_s));
    }
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u"; "_s)));
}

void TestWineDesktop::cleanup()
{
    if (FGameProcess && FGameProcess->state() != QProcess::NotRunning) {
        FGameProcess->kill();
        FGameProcess->waitForFinished();
    }
    FGameProcess.reset();
    stopWine();
}

std::unique_ptr<QProcess> TestWineDesktop::startGame(const QString &exe)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(FWine);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(FRun, {FPrefix, exe});
    process->waitForStarted();
    return process;
}

void TestWineDesktop::stopWine()
{
    // Every Wine process of the prefix, and its server.
    for (const QStringList &arguments : {QStringList{u"-k"_s}, QStringList{u"-w"_s}}) {
        QProcess server;
        server.setProcessEnvironment(FWine);
        server.start(u"wineserver"_s, arguments);
        if (!server.waitForFinished(kWait)) {
            server.kill();
            server.waitForFinished();
        }
    }
}

std::optional<qulonglong> TestWineDesktop::waitForChat(int timeout)
{
    // The window belongs to the Wine process of the game, not to the script
    // that started it, so any window of the display is looked at.
    const QProcess &game = *FGameProcess;
    return FX.waitForWindow(kMainCaption, [&] { return game.state() == QProcess::Running; }, std::nullopt,
                            timeout);
}

QByteArray TestWineDesktop::copyOfTranscript(qulonglong chat)
{
    FX.click(chat, kOnTranscript);
    const QByteArray copied = FX.copyOfFocusedText(chat);
    FX.click(chat, kOnInputBox);
    return copied;
}

// Today as Windows writes it in the short date format of the prefix's
// regional settings (cmd's date /t); empty if Wine does not say.
QString TestWineDesktop::windowsShortDate()
{
    QProcess cmd;
    cmd.setProcessEnvironment(FWine);
    cmd.start(FRun, {FPrefix, u"cmd"_s, u"/c"_s, u"date"_s, u"/t"_s});
    if (!cmd.waitForFinished(kFirstWait))
        return {};
    const QStringList words = QString::fromLocal8Bit(cmd.readAllStandardOutput()).simplified().split(u' ');
    return words.last();
}

void TestWineDesktop::send(qulonglong chat, const QString &answer)
{
    FX.type(chat, answer);
    FX.keys(chat, {u"Return"_s});
    QThread::msleep(300);
}

void TestWineDesktop::gameOpensUnderItsCaptionOnTheFirstMessage()
{
    // The first message, as the native engine plays the same quest.
    QProcess play;
    play.setStandardInputFile(QProcess::nullDevice());
    play.start(FQuestc, {u"play"_s, FQuest});
    QVERIFY(play.waitForFinished(kWait));
    const QStringList played = textsOf(play.readAllStandardOutput());
    QVERIFY2(played.size() == 1 && !played.first().isEmpty(), qPrintable(played.join(u'\n')));

    const QString dayBefore = windowsShortDate();
    QVERIFY(!dayBefore.isEmpty());
    FGameProcess = startGame(FGame);
    const auto chat = waitForChat(kFirstWait);
    QStringList seen;
    for (const qulonglong window : FX.visibleWindows())
        seen.append(FX.caption(window));
    QVERIFY2(chat, qPrintable(u"windows: "_s + seen.join(u" | "_s)));
    FX.waitForFrame(*chat);
    // The one window of the game, named exactly.
    QCOMPARE(seen.count(kMainCaption), 1);

    const QByteArray copied = copyOfTranscript(*chat);
    QCOMPARE(textsOf(copied), played);
    // Stamped with today in the Windows short date format.
    const QString stamp = kStamped.match(linesOf(copied).first()).captured(1);
    const QString dayAfter = windowsShortDate();
    QVERIFY2(stamp.startsWith(dayBefore + u' ') || stamp.startsWith(dayAfter + u' '),
             qPrintable(u"stamp '%1', Windows dates it %2"_s.arg(stamp, dayAfter)));

    // The game as a player sees it, frame and all.
    if (const QString shotPath = QProcessEnvironment::systemEnvironment().value(u"OSRIC_WINE_SHOT"_s);
        !shotPath.isEmpty()) {
        const QImage screen = FX.shotOfScreen();
        QVERIFY(!screen.isNull());
        const QRect frame = FX.frameOf(*chat).intersected(screen.rect());
        QVERIFY(screen.copy(frame).save(shotPath, "PNG"));
    }

    // Closed, the game ends with 0.
    FX.keys(*chat, {u"alt+F4"_s});
    QVERIFY(FGameProcess->waitForFinished(kWait));
    QCOMPARE(FGameProcess->exitStatus(), QProcess::NormalExit);
    QCOMPARE(FGameProcess->exitCode(), 0);
}

void TestWineDesktop::typedAnswersLeadToTheAddressAndCloseTheInput()
{
    const QString first = u"Osric Vantle - Первый вопрос: без рук, без ног, а ворота открывает. Кто это? (wind)"_s;
    const QString second = u"Osric Vantle - Верно! Куда всегда смотрит стрелка компаса? (north)"_s;
    const QString address = u"Старый город, дом 1, квадрат А1"_s;

    FGameProcess = startGame(FLatinGame);
    const auto chat = waitForChat();
    QVERIFY(chat);
    FX.waitForFrame(*chat);
    QStringList expected{first};
    QCOMPARE(transcript(*chat), expected);

    // A wrong answer keeps the question.
    send(*chat, u"south"_s);
    expected << u"Vemo - south"_s << kWrongAnswer;
    QCOMPARE(transcript(*chat), expected);

    // Compared trimmed and lower-cased; echoed as typed.
    send(*chat, u"  WIND "_s);
    expected << u"Vemo -   WIND "_s << second;
    QCOMPARE(transcript(*chat), expected);

    // An accepted answer written with a capital matches a typed one without.
    send(*chat, u"nord"_s);
    expected << u"Vemo - nord"_s << address;
    QCOMPARE(transcript(*chat), expected);

    // Over: nothing typed reaches the transcript any more.
    send(*chat, u"more"_s);
    FX.keys(*chat, {u"Return"_s});
    QCOMPARE(transcript(*chat), expected);
    QVERIFY(FGameProcess->state() == QProcess::Running);
}

void TestWineDesktop::failedSendShowsTheErrorBoxAndTheGameGoesOn()
{
    FGameProcess = startGame(FFailingSendGame);
    const auto chat = waitForChat();
    QVERIFY(chat);
    FX.waitForFrame(*chat);
    send(*chat, u"x"_s);
    const auto box = FX.waitForWindow(kErrorCaption, [&] { return FGameProcess->state() == QProcess::Running; },
                                      std::nullopt);
    QStringList seen;
    for (const qulonglong window : FX.visibleWindows())
        seen.append(FX.caption(window));
    QVERIFY2(box, qPrintable(u"windows: "_s + seen.join(u" | "_s)));

    // Dismissed, the box goes and the chat window stays.
    FX.waitForFrame(*box);
    FX.keys(*box, {u"Return"_s});
    QThread::msleep(500);
    seen.clear();
    for (const qulonglong window : FX.visibleWindows())
        seen.append(FX.caption(window));
    QCOMPARE(seen.count(kErrorCaption), 0);
    QCOMPARE(seen.count(kMainCaption), 1);
    QVERIFY(FGameProcess->state() == QProcess::Running);
}

QTEST_GUILESS_MAIN(TestWineDesktop)
#include "tst_winedesktop.moc"
