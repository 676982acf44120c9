// The Windows game under Wine on an X server of its own with openbox
// (TXSession), read back from what X shows: captions, the transcript through
// the clipboard, the screen. A native program: the Windows build's ctest
// runs it with the paths of its programs in the environment.
#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kMainCaption = u"VemoChat: Osric Vantle"_s;
const QString kErrorCaption = u"Ошибка!"_s;
const QString kWrongAnswer = u"> Неверный ответ!!!"_s;
const QString kLatinFirst = u"Osric Vantle - Первый вопрос: без рук, без ног, а ворота открывает. Кто это? (wind)"_s;
const QString kLatinSecond = u"Osric Vantle - Верно! Куда всегда смотрит стрелка компаса? (north)"_s;
const QString kCyrillicFirst = u"Osric Vantle - Первый вопрос: без рук, без ног, а ворота открывает. Кто это?"_s;
const QString kCyrillicSecond = u"Osric Vantle - Верно! Куда всегда смотрит стрелка компаса?"_s;
const QString kAddress = u"Старый город, дом 1, квадрат А1"_s;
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
    void typedAnswersLeadToTheAddressAndCloseTheInput_data();
    void typedAnswersLeadToTheAddressAndCloseTheInput();
    void studioOpensARussianNamedQuestAndMakesAGameForWindows();
    void failedSendShowsTheErrorBoxAndTheGameGoesOn();

private:
    std::unique_ptr<QProcess> startGame(const QString &exe, const QStringList &arguments = {});
    void stopWine();
    std::optional<qulonglong> waitForChat(int timeout = kWait);
    QByteArray copyOfTranscript(qulonglong chat);
    QStringList transcript(qulonglong chat) { return textsOf(copyOfTranscript(chat)); }
    QString windowsShortDate();
    void send(qulonglong chat, const QString &answer);
    QStringList waitForTranscript(qulonglong chat, const QStringList &expected);
    void playToTheAddress(const QString &first, const QStringList &exchanges);
    QString gameOf(const QString &kind);

    TXSession FX;
    QProcessEnvironment FWine;
    QString FRun, FPrefix, FGame, FLatinGame, FFailingSendGame, FQuestc, FQuest;
    QString FLatinQuest, FCyrillicQuest, FStudioPack, FStudio;
    QTemporaryDir FWork;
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
    FLatinQuest = given.value(u"OSRIC_WINE_QUEST_LATIN"_s);
    FCyrillicQuest = given.value(u"OSRIC_WINE_QUEST_CYRILLIC"_s);
    FStudioPack = given.value(u"OSRIC_STUDIO_PACK"_s);
    FStudio = given.value(u"OSRIC_WINE_STUDIO"_s);
    if (FGame.isEmpty())
        QSKIP("No Windows game given: the Windows build's ctest (ctest --test-dir build-windows) runs this test "
              "with OSRIC_WINE_GAME and the rest set");
    for (const QString &path : {FRun, FGame, FLatinGame, FFailingSendGame, FQuestc, FQuest, FLatinQuest, FCyrillicQuest,
                                FStudioPack, FStudio})
        QVERIFY2(!path.isEmpty() && QFileInfo::exists(path),
                 qPrintable(u"not there: '"_s + path + u"' (OSRIC_WINE_RUN, OSRIC_WINE_GAME, OSRIC_WINE_GAME_LATIN, "
                                                       "OSRIC_WINE_GAME_FAILING_SEND, OSRIC_QUESTC, OSRIC_QUEST, "
                                                       "OSRIC_WINE_QUEST_LATIN, OSRIC_WINE_QUEST_CYRILLIC, "
                                                       "OSRIC_STUDIO_PACK and OSRIC_WINE_STUDIO name the script, "
                                                       "the games, the tool, the quests, the studio's packing and "
                                                       "the studio)"_s));
    QVERIFY(FWork.isValid());
    QVERIFY2(!FPrefix.isEmpty(), "OSRIC_WINE_PREFIX names no Wine prefix");

    OSRIC_START_X_SESSION(FX);
    // Cyrillic letters on keys of their own: xdotool would otherwise lend
    // each one a spare key for the moment of its press, and the Windows
    // program reads back whatever letter that key had first.
    const TXSession::TOutput layout = FX.run(u"setxkbmap"_s, {u"-layout"_s, u"us,ru"_s});
    QVERIFY2(layout.exitCode == 0, layout.err.constData());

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

std::unique_ptr<QProcess> TestWineDesktop::startGame(const QString &exe, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(FWine);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(FRun, QStringList{FPrefix, exe} + arguments);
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

QStringList TestWineDesktop::waitForTranscript(qulonglong chat, const QStringList &expected)
{
    // A sealed game derives a key for each answer before it replies.
    QStringList seen = transcript(chat);
    for (QDeadlineTimer deadline(kWait); seen != expected && !deadline.hasExpired(); seen = transcript(chat))
        QThread::msleep(300);
    return seen;
}

// Plays the running game: each typed answer with the reply it gets, then a
// last answer that the ended game takes no more.
void TestWineDesktop::playToTheAddress(const QString &first, const QStringList &exchanges)
{
    const auto chat = waitForChat();
    QVERIFY(chat);
    FX.waitForFrame(*chat);
    QStringList expected{first};
    QCOMPARE(transcript(*chat), expected);
    for (qsizetype i = 0; i + 1 < exchanges.size(); i += 2) {
        send(*chat, exchanges.at(i));
        expected << u"Vemo - "_s + exchanges.at(i) << exchanges.at(i + 1);
        QCOMPARE(waitForTranscript(*chat, expected), expected);
    }
    // Over: nothing typed reaches the transcript any more.
    send(*chat, u"more"_s);
    FX.keys(*chat, {u"Return"_s});
    QCOMPARE(transcript(*chat), expected);
    QVERIFY(FGameProcess->state() == QProcess::Running);
}

// The game of a row: built with its quest, or packed from it here as the
// organisers do.
QString TestWineDesktop::gameOf(const QString &kind)
{
    if (kind == u"embedded")
        return FLatinGame;
    QProcess pack;
    pack.setProcessChannelMode(QProcess::MergedChannels);
    QString game;
    if (kind == u"studio") {
        game = FWork.filePath(u"studio.exe"_s);
        QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
        offscreen.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        pack.setProcessEnvironment(offscreen);
        pack.start(FStudioPack, {FLatinQuest, game, FGame});
    } else {
        game = FWork.filePath(u"sealed.exe"_s);
        pack.start(FQuestc, {u"pack"_s, FCyrillicQuest, u"-o"_s, game, u"--program"_s, FGame, u"--seal"_s});
    }
    if (!pack.waitForFinished(kFirstWait) || pack.exitStatus() != QProcess::NormalExit || pack.exitCode() != 0) {
        qWarning("%s", pack.readAll().constData());
        return {};
    }
    return game;
}

void TestWineDesktop::typedAnswersLeadToTheAddressAndCloseTheInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("first");
    // Typed, then the reply, in turn.
    QTest::addColumn<QStringList>("exchanges");
    // A wrong answer keeps the question; answers are compared trimmed and
    // lower-cased and echoed as typed; an accepted answer written with a
    // capital matches a typed one without.
    const QStringList latin{u"south"_s, kWrongAnswer, u"  WIND "_s, kLatinSecond, u"nord"_s, kAddress};
    QTest::newRow("built with its quest") << u"embedded"_s << kLatinFirst << latin;
    QTest::newRow("made by the studio") << u"studio"_s << kLatinFirst << latin;
    QTest::newRow("sealed, Cyrillic answers")
        << u"sealed"_s << kCyrillicFirst
        << QStringList{u"юг"_s, kWrongAnswer, u"  ВЕТЕР "_s, kCyrillicSecond, u"норд"_s, kAddress};
}

void TestWineDesktop::typedAnswersLeadToTheAddressAndCloseTheInput()
{
    QFETCH(QString, kind);
    QFETCH(QString, first);
    QFETCH(QStringList, exchanges);
    const QString game = gameOf(kind);
    QVERIFY(!game.isEmpty());
    FGameProcess = startGame(game);
    playToTheAddress(first, exchanges);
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

void TestWineDesktop::studioOpensARussianNamedQuestAndMakesAGameForWindows()
{
    // A quest in a Russian-named folder of the prefix's drive C:, named on
    // the studio's command line as Explorer passes a double-clicked file.
    const QString folder = QDir(FPrefix).filePath(u"drive_c/osric-studio/Квесты"_s);
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(FCyrillicQuest, folder + u"/пример квеста.xml"_s));
    FGameProcess = startGame(FStudio, {u"C:\\osric-studio\\Квесты\\пример квеста.xml"_s});
    const auto alive = [&] { return FGameProcess->state() == QProcess::Running; };
    auto seen = [&] {
        QStringList captions;
        for (const qulonglong window : FX.visibleWindows())
            captions.append(FX.caption(window));
        return u"windows: "_s + captions.join(u" | "_s);
    };
    const auto window = FX.waitForWindow(u"пример квеста.xml — Osric Vantle Studio"_s, alive, std::nullopt, kFirstWait);
    QVERIFY2(window, qPrintable(seen()));
    FX.waitForFrame(*window);

    // File > Game for Windows…: the save dialog offers the quest's folder;
    // the name is typed.
    FX.keys(*window, {u"ctrl+shift+b"_s});
    const auto dialog = FX.waitForWindow(u"Game for Windows"_s, alive, std::nullopt);
    QVERIFY2(dialog, qPrintable(seen()));
    FX.waitForFrame(*dialog);
    FX.keys(*dialog, {u"ctrl+a"_s});
    FX.type(*dialog, u"игра для игроков"_s);
    FX.keys(*dialog, {u"Return"_s});
    const auto made = FX.waitForWindow(u"The Game Is Made"_s, alive, std::nullopt, kFirstWait);
    QVERIFY2(made, qPrintable(seen()));
    const QString game = folder + u"/игра для игроков.exe"_s;
    QVERIFY2(QFileInfo(game).size() > 0, qPrintable(QDir(folder).entryList(QDir::Files).join(u", "_s)));
    FX.keys(*made, {u"Return"_s});

    // Closed with nothing changed, the studio ends with 0.
    FX.keys(*window, {u"alt+F4"_s});
    QVERIFY(FGameProcess->waitForFinished(kWait));
    QCOMPARE(FGameProcess->exitStatus(), QProcess::NormalExit);
    QCOMPARE(FGameProcess->exitCode(), 0);

    FGameProcess = startGame(game);
    playToTheAddress(kCyrillicFirst, {u"ветер"_s, kCyrillicSecond, u"север"_s, kAddress});
}

QTEST_GUILESS_MAIN(TestWineDesktop)
#include "tst_winedesktop.moc"
