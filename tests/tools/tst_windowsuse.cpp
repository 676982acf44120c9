// The tool as Windows users meet it: names as they typed them, suggested
// command lines that cmd and PowerShell both run, and a start from Explorer.
// The rules are shared code, so every build checks them.
#include "FileName.h"
#include "Questc.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the shared Windows-facing helpers with plain data: shownFileName in the Windows style,
// windowsToolCommand, consoleStart, and runQuestcStart writing into memory buffers instead of the
// console.
class TestWindowsUse : public QObject
{
    Q_OBJECT

private slots:
    void namesAreShownAsTyped_data();
    void namesAreShownAsTyped();
    void toolCommandRunsInBothShells_data();
    void toolCommandRunsInBothShells();
    void startFromExplorer_data();
    void startFromExplorer();
    void droppedFileIsChecked();
    void startWithoutArgumentsExplains();
};

// A name is shown unchanged unless it holds a space, no-break space, ampersand, parenthesis,
// apostrophe or comma, and then it is wrapped in double quotes. Backslashes, full paths and
// forward slashes stay as typed.
void TestWindowsUse::namesAreShownAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addRow("a plain name") << u"квест.xml"_s << u"квест.xml"_s;
    QTest::addRow("backslashes stay single") << u"sub\\плохой.xml"_s << u"sub\\плохой.xml"_s;
    QTest::addRow("a full path") << u"C:\\Игры\\квест.xml"_s << u"C:\\Игры\\квест.xml"_s;
    QTest::addRow("forward slashes as typed") << u"sub/квест.xml"_s << u"sub/квест.xml"_s;
    QTest::addRow("a space needs quotes") << u"мой квест.xml"_s << u"\"мой квест.xml\""_s;
    QTest::addRow("a no-break space needs quotes") << u"мой\u00A0квест.xml"_s << u"\"мой\u00A0квест.xml\""_s;
    QTest::addRow("cmd's & needs quotes") << u"A&B.xml"_s << u"\"A&B.xml\""_s;
    QTest::addRow("PowerShell's parentheses need quotes") << u"квест (2).xml"_s << u"\"квест (2).xml\""_s;
    QTest::addRow("PowerShell's apostrophe needs quotes") << u"O'Brien.xml"_s << u"\"O'Brien.xml\""_s;
    QTest::addRow("a comma needs quotes") << u"a,b.xml"_s << u"\"a,b.xml\""_s;
    // Under the usual Windows argument parsing, a backslash before the closing quote would escape
    // that quote. Doubled, it reads back as one backslash, and the quote still ends the name.
    QTest::addRow("a folder's last backslash is doubled in quotes") << u"Мои игры\\"_s << u"\"Мои игры\\\\\""_s;
    // An empty name still yields a visible empty argument, a pair of double quotes, rather than
    // nothing.
    QTest::addRow("an empty name") << QString() << u"\"\""_s;
    // No Windows file has these: escaped, so that no line can be faked.
    QTest::addRow("a line break") << u"a\nb.xml"_s << u"'a\\nb.xml'"_s;
    // In the single-quoted escaped form a plain backslash is doubled too, so it cannot be read as
    // the start of an escape such as the one for the tab.
    QTest::addRow("a backslash beside a line break") << u"sub\\a\tb.xml"_s << u"'sub\\\\a\\tb.xml'"_s;
}

void TestWindowsUse::namesAreShownAsTyped()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(shownFileName(name, TNameStyle::Windows), shown);
}

// When the current folder is the tool's own, compared regardless of letter case and a trailing
// backslash, the command is a dot-backslash relative name, which PowerShell needs to run a program
// from the current folder. Every row but the short-path one drops the .exe.
void TestWindowsUse::toolCommandRunsInBothShells_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("shortTool");
    QTest::addColumn<QString>("command");
    QTest::addRow("in its own folder") << u"C:\\Квест\\osricvantle-quest.exe"_s << u"C:\\Квест"_s << QString()
                                       << u".\\osricvantle-quest"_s;
    QTest::addRow("in its own folder, other letter case")
        << u"C:\\Квест\\osricvantle-quest.exe"_s << u"c:\\квест\\"_s << QString() << u".\\osricvantle-quest"_s;
    QTest::addRow("in its own folder, whose name has a space")
        << u"C:\\Мои игры\\osricvantle-quest.exe"_s << u"C:\\Мои игры"_s << QString() << u".\\osricvantle-quest"_s;
    QTest::addRow("from another folder") << u"C:\\Квест\\osricvantle-quest.exe"_s << u"D:\\"_s << QString()
                                         << u"C:\\Квест\\osricvantle-quest"_s;
    // A short path that differs from the long one has no spaces, so it is used as given, .exe
    // included, with no quotes.
    QTest::addRow("from another folder, by its short path")
        << u"C:\\Мои игры\\osricvantle-quest.exe"_s << u"D:\\"_s << u"C:\\MOIIGR~1\\OSRICV~1.EXE"_s
        << u"C:\\MOIIGR~1\\OSRICV~1.EXE"_s;
    // A short path equal to the long one means there is none. The long path then loses its .exe
    // and is quoted for its space.
    QTest::addRow("from another folder, no short path")
        << u"C:\\Мои игры\\osricvantle-quest.exe"_s << u"D:\\"_s << u"C:\\Мои игры\\osricvantle-quest.exe"_s
        << u"\"C:\\Мои игры\\osricvantle-quest\""_s;
}

void TestWindowsUse::toolCommandRunsInBothShells()
{
    QFETCH(QString, tool);
    QFETCH(QString, current);
    QFETCH(QString, shortTool);
    QFETCH(QString, command);
    QCOMPARE(windowsToolCommand(tool, current, shortTool), command);
}

// From a prompt (ownConsole false) every start is a command. With a console of its own, nothing
// given means the guide and file paths mean a check of dropped files, but a command word or an
// option keeps the command-line meaning.
void TestWindowsUse::startFromExplorer_data()
{
    QTest::addColumn<bool>("ownConsole");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TConsoleStart>("start");
    QTest::addRow("from a command prompt, nothing given") << false << QStringList() << TConsoleStart::Command;
    QTest::addRow("from a command prompt, a file name") << false << QStringList{u"квест.xml"_s}
                                                        << TConsoleStart::Command;
    QTest::addRow("a double click") << true << QStringList() << TConsoleStart::Guide;
    QTest::addRow("a file dropped") << true << QStringList{u"C:\\Квест\\квест.xml"_s} << TConsoleStart::CheckDropped;
    QTest::addRow("two files dropped") << true << QStringList{u"a.xml"_s, u"b.xml"_s} << TConsoleStart::CheckDropped;
    // Explorer passes a full path, so a leading dash in the file's own name must not make it count
    // as an option.
    QTest::addRow("a file named like an option, dropped")
        << true << QStringList{u"C:\\-x.xml"_s} << TConsoleStart::CheckDropped;
    QTest::addRow("a shortcut with a command") << true << QStringList{u"play"_s, u"квест.xml"_s}
                                               << TConsoleStart::Command;
    // Packing writes a file: only ever on request, never for a drop.
    QTest::addRow("a shortcut that packs") << true
                                           << QStringList{u"pack"_s, u"квест.xml"_s, u"-o"_s, u"игра.exe"_s}
                                           << TConsoleStart::Command;
    QTest::addRow("a shortcut asking for help") << true << QStringList{u"--help"_s} << TConsoleStart::Command;
}

void TestWindowsUse::startFromExplorer()
{
    QFETCH(bool, ownConsole);
    QFETCH(QStringList, arguments);
    QFETCH(TConsoleStart, start);
    QCOMPARE(consoleStart(ownConsole, arguments), start);
}

void TestWindowsUse::droppedFileIsChecked()
{
    // Writes a two-quest file into a temporary folder, with a first quest of one answer and a last
    // one whose answer is $ANY. The check must pass it with no findings.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString quest = folder.filePath(u"квест.xml"_s);
    QFile file(quest);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<quests><quest><question>Q</question><answers><answer value=\"a\"/></answers></quest>"
               "<quest><question>The end</question><answers><answer value=\"$ANY\"/></answers></quest></quests>");
    file.close();

    QByteArray out, err;
    QBuffer outBuffer(&out), errBuffer(&err);
    QVERIFY(outBuffer.open(QIODevice::WriteOnly) && errBuffer.open(QIODevice::WriteOnly));
    // TQuestcIo sends the tool's output and error streams to the two buffers, so the test reads
    // what a console would show.
    TQuestcIo io;
    io.out = &outBuffer;
    io.err = &errBuffer;
    const QStringList dropped{quest};
    QCOMPARE(runQuestcStart(consoleStart(true, dropped), dropped, io), int(qeOk));
    // shownFileName is called with its default style, so the expected prefix quotes the temporary
    // path the same way the tool does on this build.
    QVERIFY2(out.startsWith(shownFileName(quest).toUtf8() + ": read as "), out.constData());
    QVERIFY2(out.endsWith("checked 1 file: 0 errors, 0 warnings, 0 notes\n"), out.constData());
    QCOMPARE(err, QByteArray());
}

void TestWindowsUse::startWithoutArgumentsExplains()
{
    QByteArray out, err;
    QBuffer outBuffer(&out), errBuffer(&err);
    QVERIFY(outBuffer.open(QIODevice::WriteOnly) && errBuffer.open(QIODevice::WriteOnly));
    TQuestcIo io;
    io.out = &outBuffer;
    io.err = &errBuffer;
    // The program name is set so the guide can print it in the commands it suggests.
    io.program = u"osricvantle-quest"_s;
    QCOMPARE(runQuestcStart(consoleStart(true, {}), {}, io), int(qeOk));
    // What to do, and the commands as the command prompt of the tool's folder runs them.
    const QString text = QString::fromUtf8(out);
    QVERIFY2(text.contains(u"drop its file on this program"_s), qPrintable(text));
    // The commands use the dot-backslash form that windowsToolCommand gives when run from the
    // tool's own folder.
    for (const QString &command : {u".\\osricvantle-quest check quest.xml"_s, u".\\osricvantle-quest play quest.xml"_s,
                                   u".\\osricvantle-quest pack quest.xml -o game.exe"_s})
        QVERIFY2(text.contains(command), qPrintable(command));
    // The guide must not fall back to the error shown when a command line lacks its command.
    QVERIFY2(!text.contains(u"no command given"_s), qPrintable(text));
    QCOMPARE(err, QByteArray());
}

QTEST_GUILESS_MAIN(TestWindowsUse)
#include "tst_windowsuse.moc"
