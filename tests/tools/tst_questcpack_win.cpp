// The organisers' folder of the Windows .zip: the tool and the game side by
// side, and `osricvantle-quest.exe pack QUEST -o GAME.exe` run there.
#include "FileBytes.h"
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using TRun = TProgramRun;

// Passes the folder and a 120000 ms limit to runProgram; the tests hand it relative names such as
// quest.xml that must be found in that folder.
TRun run(const QString &folder, const QString &program, const QStringList &arguments)
{
    return runProgram(program, arguments, 120000, folder);
}


// The first message of the packed first game; the probe rows look for it after ": " in what the
// started game prints.
const QString kFirstGameOpening = u"Osric Vantle - Первая игра. Что растёт корнями вверх?"_s;

} // namespace

// Each test copies the built tool and the built program into a fresh temporary folder, with the
// program named osricvantle.exe beside the tool, as the organisers receive them; no test passes
// the program's path to the tool.
class TestQuestcPackWin : public QObject
{
    Q_OBJECT

private slots:
    void packInTheOrganisersFolderMakesAGame_data();
    void packInTheOrganisersFolderMakesAGame();
    void outputThatIsTheQuestOrTheProgramIsRefused_data();
    void outputThatIsTheQuestOrTheProgramIsRefused();
    void suggestedCheckRunsInCmd_data();
    void suggestedCheckRunsInCmd();
};

// Four rows: the real game or the start-up probe copied in its place, each once with ASCII names
// and once with Cyrillic ones, one of which holds spaces so that the quoting in the tool's
// messages is tested.
void TestQuestcPackWin::packInTheOrganisersFolderMakesAGame_data()
{
    QTest::addColumn<QString>("quest");
    QTest::addColumn<QString>("game");
    QTest::addColumn<bool>("probe");
    QTest::addRow("the game") << u"quest.xml"_s << u"game.exe"_s << false;
    QTest::addRow("the game, Russian names") << u"квест.xml"_s << u"Игра у моста.exe"_s << false;
    // The start-up probe in the game's place shows what a player would see.
    QTest::addRow("the probe, which opens with the packed quest") << u"quest.xml"_s << u"game.exe"_s << true;
    QTest::addRow("the probe, Russian names") << u"квест.xml"_s << u"игра.exe"_s << true;
}

// The steps are copy, pack, read pack's report, then run check on the result; only the probe rows
// go on to start the packed file and read what it prints.
void TestQuestcPackWin::packInTheOrganisersFolderMakesAGame()
{
    QFETCH(QString, quest);
    QFETCH(QString, game);
    QFETCH(bool, probe);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString tool = folder.filePath(u"osricvantle-quest.exe"_s);
    // OSRIC_QUEST_TOOL, OSRIC_STARTUP_PROBE, OSRIC_GAME and OSRIC_FIRST_GAME are string macros
    // that the build defines as paths to the files under test.
    QVERIFY(QFile::copy(QStringLiteral(OSRIC_QUEST_TOOL), tool));
    QVERIFY(QFile::copy(probe ? QStringLiteral(OSRIC_STARTUP_PROBE) : QStringLiteral(OSRIC_GAME),
                        folder.filePath(u"osricvantle.exe"_s)));
    QVERIFY(QFile::copy(QStringLiteral(OSRIC_FIRST_GAME), folder.filePath(quest)));

    // As a command line takes it: a name with spaces in double quotes.
    const QString shownGame = game.contains(u' ') ? u'"' + game + u'"' : game;
    const TRun packed = run(folder.path(), tool, {u"pack"_s, quest, u"-o"_s, game});
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    QVERIFY2(packed.out.contains(u"wrote %1: a game for Windows with the quest %2"_s.arg(shownGame, quest)), qPrintable(packed.out));
    // The packed game carries the program and the quest, so it must be larger than the program
    // alone.
    QVERIFY(fileBytes(folder.filePath(game)).size() > fileBytes(folder.filePath(u"osricvantle.exe"_s)).size());
    // What the players will meet at the first start, and what they click.
    QVERIFY2(packed.out.contains(u"for the players: %1 is not signed"_s.arg(shownGame)), qPrintable(packed.out));
    QVERIFY2(packed.out.contains(u"\"More info\" (\"Подробнее\"), then \"Run anyway\" (\"Выполнить в любом случае\")"_s),
             qPrintable(packed.out));

    const TRun checked = run(folder.path(), tool, {u"check"_s, game});
    QVERIFY2(checked.exitCode == 0, qPrintable(checked.out + checked.err));
    // %1 appears twice and both take the shown name: check must say that it read the quest packed
    // into that very file.
    QVERIFY2(checked.out.startsWith(u"%1: read as the quest packed into %1, "_s.arg(shownGame)), qPrintable(checked.out));
    if (!probe)
        return;
    // The packed probe is started with no arguments from the folder; it prints a WINDOW line with
    // the title first, then the opening message of the quest packed into it.
    const TRun started = run(folder.path(), folder.filePath(game), {});
    QVERIFY2(started.exitCode == 0, qPrintable(started.out + started.err));
    QVERIFY2(started.out.startsWith(u"WINDOW|VemoChat: Osric Vantle|"_s), qPrintable(started.out));
    QVERIFY2(started.out.contains(u": "_s + kFirstGameOpening), qPrintable(started.out));
}

// Five outputs that name a file already there by another spelling: the exact name, other letter
// case, a path that leaves the folder and comes back, and the program's name in two cases; the
// tool must see each as the same file.
void TestQuestcPackWin::outputThatIsTheQuestOrTheProgramIsRefused_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("reason");
    QTest::addRow("-o the quest itself") << u"quest.xml"_s << u"is the quest"_s;
    QTest::addRow("-o the quest in other letter case") << u"QUEST.XML"_s << u"is the quest"_s;
    // From the organisers folder ".." leads to the temporary root and "organisers" back in, which
    // is why this test builds that sub-folder.
    QTest::addRow("-o the quest through its folder") << u"..\\organisers\\quest.xml"_s << u"is the quest"_s;
    QTest::addRow("-o the game beside the tool") << u"osricvantle.exe"_s << u"is the program"_s;
    QTest::addRow("-o the game in other letter case") << u"OsricVantle.EXE"_s << u"is the program"_s;
}

// A refused pack must exit with 1, leave the quest and the program byte for byte as they were, and
// leave no new file in the folder.
void TestQuestcPackWin::outputThatIsTheQuestOrTheProgramIsRefused()
{
    QFETCH(QString, output);
    QFETCH(QString, reason);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkdir(u"organisers"_s));
    const QString folder = root.filePath(u"organisers"_s);
    const QString tool = folder + u"/osricvantle-quest.exe"_s;
    QVERIFY(QFile::copy(QStringLiteral(OSRIC_QUEST_TOOL), tool));
    QVERIFY(QFile::copy(QStringLiteral(OSRIC_GAME), folder + u"/osricvantle.exe"_s));
    QVERIFY(QFile::copy(QStringLiteral(OSRIC_FIRST_GAME), folder + u"/quest.xml"_s));
    const QByteArray quest = fileBytes(folder + u"/quest.xml"_s);
    const QByteArray game = fileBytes(folder + u"/osricvantle.exe"_s);

    const TRun packed = run(folder, tool, {u"pack"_s, u"quest.xml"_s, u"-o"_s, output});
    // The message must give the reason of the row and the words "the same file".
    QCOMPARE(packed.exitCode, 1);
    QVERIFY2(packed.err.contains(reason) && packed.err.contains(u"the same file"_s), qPrintable(packed.err));
    QCOMPARE(fileBytes(folder + u"/quest.xml"_s), quest);
    QVERIFY(fileBytes(folder + u"/osricvantle.exe"_s) == game);
    // Hidden and system files are listed too, so a half-written or temporary output left behind
    // would make the list differ from these three names.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{u"osricvantle-quest.exe"_s, u"osricvantle.exe"_s, u"quest.xml"_s}));
}

// Each row gives the quest path as typed and how messages must show it: unchanged, or in double
// quotes when it holds spaces or parentheses, which cmd would otherwise split or give meaning to.
void TestQuestcPackWin::suggestedCheckRunsInCmd_data()
{
    QTest::addColumn<QString>("quest");
    QTest::addColumn<QString>("shown");
    QTest::addRow("in a sub-folder") << u"sub\\плохой.xml"_s << u"sub\\плохой.xml"_s;
    QTest::addRow("with spaces") << u"sub dir\\плохой квест.xml"_s << u"\"sub dir\\плохой квест.xml\""_s;
    QTest::addRow("with parentheses") << u"плохой (2).xml"_s << u"\"плохой (2).xml\""_s;
}

// A name is shown as the user typed it, and the command that play suggests
// does what it says when pasted into cmd.
void TestQuestcPackWin::suggestedCheckRunsInCmd()
{
    QFETCH(QString, quest);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Both sub-folders are made for every row, so whichever path the row types exists.
    QVERIFY(QDir(folder.path()).mkpath(u"sub dir"_s) && QDir(folder.path()).mkpath(u"sub"_s));
    const QString tool = folder.filePath(u"osricvantle-quest.exe"_s);
    QVERIFY(QFile::copy(QStringLiteral(OSRIC_QUEST_TOOL), tool));
    // The copy goes through Qt, which takes '/' as separator, so the backslashes are turned to '/'
    // here while the tool still gets the name as the user typed it.
    QVERIFY(QFile::copy(QStringLiteral(OSRIC_BAD_QUEST), folder.filePath(QString(quest).replace(u'\\', u'/'))));

    // play refuses the bad quest with exit code 1; its error output starts with the shown name and
    // the position 2:2, and it suggests a check command.
    const TRun played = run(folder.path(), tool, {u"play"_s, quest});
    QCOMPARE(played.exitCode, 1);
    QVERIFY2(played.err.startsWith(shown + u":2:2: error: "_s), qPrintable(played.err));
    // For the spaces row the command is .\osricvantle-quest check "sub dir\плохой квест.xml",
    // exactly as it must be pasted.
    const QString command = u".\\osricvantle-quest check "_s + shown;
    QVERIFY2(played.err.contains(u"see '%1'"_s.arg(command)), qPrintable(played.err));

    QProcess cmd;
    cmd.setWorkingDirectory(folder.path());
    cmd.setProgram(u"cmd.exe"_s);
    // setNativeArguments passes the text to cmd without the quoting QProcess adds to an argument
    // list, so cmd parses it just as a pasted line.
    cmd.setNativeArguments(u"/c "_s + command);
    cmd.start();
    // The suggested command must really check the same file: the report starts with the shown name
    // and counts one file with one error.
    QVERIFY(cmd.waitForFinished(120000));
    const QString out = QString::fromUtf8(cmd.readAllStandardOutput());
    QCOMPARE(cmd.exitCode(), 1);
    QVERIFY2(out.startsWith(shown + u": read as "_s), qPrintable(out));
    QVERIFY2(out.contains(u"checked 1 file: 1 error"_s), qPrintable(out));
}

QTEST_GUILESS_MAIN(TestQuestcPackWin)
#include "tst_questcpack_win.moc"
