// The files that `cmake --install` puts into a fresh prefix: that they are
// all there and no others, and that the desktop entry, the metainfo, the icons
// and the program agree with each other.
#include "PackagingFacts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

const QString prefix = QStringLiteral(OSRIC_INSTALL_PREFIX);
// The sizes of resources/pictures/icon.
const QList<int> iconSizes{16, 32, 48, 64, 72, 96, 128, 256};

// Joins the prefix and a path under it with one '/', so installed(u"games/osricvantle"_s) gives
// the prefix followed by /games/osricvantle; the relative part is expected without a leading
// slash.
QString installed(const QString &relative)
{
    return prefix + u'/' + relative;
}

// Returns every file below root, recursively, as paths relative to root and in sorted order, so
// the lists compare directly with the expected list. Folders themselves are not listed, so an
// empty folder adds nothing.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    // QDir::System and QDir::Hidden make special files and dot files count too, so a stray file of
    // either kind still shows up as unexpected.
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // The order does not change what contains() finds, but it keeps the "installed but not listed"
    // message in a stable order from one run to the next.
    files.sort();
    return files;
}

// The keys of the [Desktop Entry] group, localised keys included as written.
QHash<QString, QString> desktopEntry(const QString &path)
{
    // An unreadable or missing entry gives an empty hash, so each later QCOMPARE fails on an empty
    // value rather than the test stopping here.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QHash<QString, QString> keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        // Lines are trimmed first, so indented keys, group headers and comment markers are still
        // recognised.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Any group header switches the state, so keys of a later group such as an action group
        // are not mixed into the main entry.
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]"_s;
            continue;
        }
        // equals > 0 needs a key before the '='. A line like "=x" or one with no '=' at all is
        // skipped. A repeated key keeps its last value, and "Name[ru]" is stored under that whole
        // text, so value("Name") returns only the unlocalised name.
        const qsizetype equals = line.indexOf(u'=');
        if (inEntry && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

// The few metainfo values the tests compare. A string left empty, or the default invalid QSize,
// means the element or attribute was not found.
struct TMetainfo
{
    QString id;
    QString launchable;
    QString launchableType;
    QString releaseVersion;
    QString contentRating;
    QString screenshotUrl;
    QSize screenshotSize;
};

// Walks the XML once and looks only at start elements. Each field is filled from the element with
// the matching local name. Some fields keep the first match and the others keep the last.
TMetainfo metainfo(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an all-empty TMetainfo, which then fails every compare.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    TMetainfo info;
    QXmlStreamReader xml(&file);
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        const auto attributes = xml.attributes();
        // Only the first <id> with no namespace counts, so a later id element cannot overwrite the
        // component's own id.
        if (name == u"id"_s && xml.namespaceUri().isEmpty() && info.id.isEmpty()) {
            info.id = xml.readElementText().trimmed();
        } else if (name == u"launchable"_s) {
            info.launchableType = attributes.value(u"type"_s).toString();
            info.launchable = xml.readElementText().trimmed();
        } else if (name == u"release"_s && info.releaseVersion.isEmpty()) {
            info.releaseVersion = attributes.value(u"version"_s).toString();
        } else if (name == u"content_rating"_s) {
            info.contentRating = attributes.value(u"type"_s).toString();
        } else if (name == u"image"_s && info.screenshotUrl.isEmpty()) {
            info.screenshotSize = QSize(attributes.value(u"width"_s).toInt(),
                                        attributes.value(u"height"_s).toInt());
            info.screenshotUrl = xml.readElementText().trimmed();
        }
    }
    // Any parse error throws away everything read so far, so a broken file cannot pass on the
    // fields that happened to come before the fault.
    if (xml.hasError())
        return {};
    return info;
}

// Runs the tool's pack with arguments, then reads what it wrote to output:
// empty with why in failure when either step fails.
QByteArray packedBy(const QString &tool, const QStringList &arguments, const QString &output, QString &failure)
{
    // Runs the tool as "pack", then the caller's arguments, then "-o output". Callers may
    // therefore put --program among the arguments.
    QProcess process;
    process.start(tool, QStringList{u"pack"_s} + arguments + QStringList{u"-o"_s, output});
    // The tool gets up to 60 seconds. A timeout or a non-zero exit code both return empty, with
    // the tool's standard error and QProcess's error text joined into failure.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        failure = QString::fromUtf8(process.readAllStandardError()) + process.errorString();
        return {};
    }
    // An output file that exists but is empty also returns empty. In that case failure is left
    // unset, and callers still catch it through their isEmpty() check.
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = file.errorString();
        return {};
    }
    return file.readAll();
}

} // namespace

// Each private slot checks one property of the installed tree. Each *_data slot fills the table
// its test reads through QFETCH.
class TestInstalledFiles : public QObject
{
    Q_OBJECT

private slots:
    void installHoldsExactlyTheListedFiles();
    void programIsInstalledExecutable_data();
    void programIsInstalledExecutable();
    void everyIconHasItsNominalSize_data();
    void everyIconHasItsNominalSize();

    void desktopEntryIsNamedByTheApplicationId();
    void desktopEntryHasTheMenuFields_data();
    void desktopEntryHasTheMenuFields();
    void desktopEntryStartsTheInstalledProgram();
    void desktopEntryIconIsInstalledInEverySize_data();
    void desktopEntryIconIsInstalledInEverySize();
    void startupClassIsTheClassQtGivesTheWindow();

    void metainfoDescribesTheDesktopEntry();
    void metainfoReleaseIsTheProjectVersion();
    void metainfoScreenshotMatchesTheWindowPicture();

    void programNamesItselfAfterTheDesktopEntry();

    void installedToolPacksTheGameInstalledBesideIt();
    void toolPrefersThePortableGame_data();
    void toolPrefersThePortableGame();
    void outputNamedExeTakesTheWindowsGame_data();
    void outputNamedExeTakesTheWindowsGame();
    void installedToolNamesItselfInItsHelp();

private:
    // The desktop entry's file name is the application id plus ".desktop". Several tests rely on
    // that name.
    QString desktopPath() const
    {
        return installed(u"share/applications/"_s + QStringLiteral(OSRIC_APP_ID) + u".desktop"_s);
    }
    // The metainfo is named the same way, with ".metainfo.xml" after the id.
    QString metainfoPath() const
    {
        return installed(u"share/metainfo/"_s + QStringLiteral(OSRIC_APP_ID) + u".metainfo.xml"_s);
    }
};

// Compares the two lists in both directions and reports every difference in a single message,
// rather than stopping at the first one.
void TestInstalledFiles::installHoldsExactlyTheListedFiles()
{
    const QStringList expected = expectedInstalledFiles(QFINDTESTDATA("data/installed-files.txt"));
    // An expected list that reads as empty would make the missing-file check pass with nothing
    // checked, so it must fail here first.
    QVERIFY(!expected.isEmpty());
    const QStringList actual = filesUnder(prefix);

    QStringList missing;
    for (const QString &file : expected) {
        if (!actual.contains(file))
            missing << file;
    }
    QStringList unexpected;
    for (const QString &file : actual) {
        if (!expected.contains(file))
            unexpected << file;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(u"not installed: "_s + missing.join(u", "_s)));
    QVERIFY2(unexpected.isEmpty(), qPrintable(u"installed but not listed: "_s + unexpected.join(u", "_s)));
}

void TestInstalledFiles::programIsInstalledExecutable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addRow("the game is in games, where a games package keeps it") << u"games/osricvantle"_s;
    QTest::addRow("the organisers' tool is an ordinary command") << u"bin/osricvantle-quest"_s;
    // The portable game's row is added only when the build installed one, so the table always
    // matches the installed layout.
    if (portableGameInstalled)
        QTest::addRow("the portable game is in lib, for the tool") << u"lib/osricvantle/osricvantle"_s;
}

void TestInstalledFiles::programIsInstalledExecutable()
{
    QFETCH(QString, path);
    const QFileInfo program(installed(path));
    // isExecutable() answers only for the user running the test. ExeOther additionally requires
    // that every other user may run the program.
    QVERIFY(program.isFile());
    QVERIFY(program.isExecutable());
    QVERIFY(program.permissions() & QFile::ExeOther);
}

void TestInstalledFiles::everyIconHasItsNominalSize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : iconSizes)
        QTest::addRow("the %d pixel icon is a %d by %d PNG", size, size, size) << size;
}

void TestInstalledFiles::everyIconHasItsNominalSize()
{
    QFETCH(int, size);
    // QString::arg fills both %1 markers with the same number, so a size of 48 gives
    // share/icons/hicolor/48x48/apps/ followed by the id and ".png".
    const QString path = installed(u"share/icons/hicolor/%1x%1/apps/"_s.arg(size)
                                   + QStringLiteral(OSRIC_APP_ID) + u".png"_s);
    QImageReader reader(path);
    // Both the format and the size come from the reader, so a misnamed picture or one of the wrong
    // size fails here.
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), QSize(size, size));
}

void TestInstalledFiles::desktopEntryIsNamedByTheApplicationId()
{
    // A reverse-DNS id: at least three dot-separated parts, none empty.
    const QString id = QStringLiteral(OSRIC_APP_ID);
    // The first character of each part must be a letter, and {2,} requires at least two more
    // dotted parts. So "org.example.Game" matches, while "example.Game" and "org..Game" do not.
    QVERIFY(QRegularExpression(u"^[A-Za-z][A-Za-z0-9_-]*(\\.[A-Za-z][A-Za-z0-9_-]*){2,}$"_s).match(id).hasMatch());
    QVERIFY(QFileInfo::exists(desktopPath()));
}

void TestInstalledFiles::desktopEntryHasTheMenuFields_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addRow("it starts an application") << u"Type"_s << u"Application"_s;
    QTest::addRow("the menu shows the character's name") << u"Name"_s << u"Osric Vantle"_s;
    // The compare is exact, so any further category after "Game;" would fail it.
    QTest::addRow("it is filed under games") << u"Categories"_s << u"Game;"_s;
    QTest::addRow("it opens no terminal") << u"Terminal"_s << u"false"_s;
}

void TestInstalledFiles::desktopEntryHasTheMenuFields()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const auto entry = desktopEntry(desktopPath());
    // A missing key reads as an empty string, so a key that is absent fails as a wrong value.
    QCOMPARE(entry.value(key), value);
}

void TestInstalledFiles::desktopEntryStartsTheInstalledProgram()
{
    const auto entry = desktopEntry(desktopPath());
    QVERIFY(!entry.value(u"Comment"_s).isEmpty());
    // /usr/games is not on every PATH: Exec names the installed game itself.
    const QString command = entry.value(u"Exec"_s).section(u' ', 0, 0);
    // The command must be the absolute installed path, not just the program's name.
    QCOMPARE(command, installed(u"games/osricvantle"_s));
    QVERIFY2(QFileInfo(command).isExecutable(), qPrintable(command));
}

void TestInstalledFiles::desktopEntryIconIsInstalledInEverySize_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addRow("the game's") << desktopPath();
    // The studio has its own desktop entry, but it must use the same icon name as the game.
    QTest::addRow("the studio's") << installed(u"share/applications/"_s + QStringLiteral(OSRIC_APP_ID) + u".Studio.desktop"_s);
}

void TestInstalledFiles::desktopEntryIconIsInstalledInEverySize()
{
    QFETCH(QString, entry);
    const QString icon = desktopEntry(entry).value(u"Icon"_s);
    // The icon name must be exactly the application id. The loop below then needs a PNG of that
    // name in every hicolor size.
    QCOMPARE(icon, QStringLiteral(OSRIC_APP_ID));
    const QDir hicolor(installed(u"share/icons/hicolor"_s));
    for (const int size : iconSizes) {
        const QString path = hicolor.filePath(u"%1x%1/apps/"_s.arg(size) + icon + u".png"_s);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    }
}

void TestInstalledFiles::startupClassIsTheClassQtGivesTheWindow()
{
    // Under X11 Qt names the window's class after the program's file name
    // (the application name, which defaults to it); the task bar matches
    // that against StartupWMClass. The launch test checks the live window.
    const auto entry = desktopEntry(desktopPath());
    const QString command = entry.value(u"Exec"_s).section(u' ', 0, 0);
    // The expected class is the file name of the Exec command, so with Exec naming
    // <prefix>/games/osricvantle, StartupWMClass must be "osricvantle".
    QCOMPARE(entry.value(u"StartupWMClass"_s), QFileInfo(command).fileName());
}

void TestInstalledFiles::metainfoDescribesTheDesktopEntry()
{
    const TMetainfo info = metainfo(metainfoPath());
    QCOMPARE(info.id, QStringLiteral(OSRIC_APP_ID));
    QCOMPARE(info.launchableType, u"desktop-id"_s);
    // The launchable must be the desktop entry's file name including ".desktop", which is the id
    // with that suffix added.
    QCOMPARE(info.launchable, QFileInfo(desktopPath()).fileName());
    QCOMPARE(info.contentRating, u"oars-1.1"_s);
}

void TestInstalledFiles::metainfoReleaseIsTheProjectVersion()
{
    QCOMPARE(metainfo(metainfoPath()).releaseVersion, QStringLiteral(OSRIC_VERSION));
}

void TestInstalledFiles::metainfoScreenshotMatchesTheWindowPicture()
{
    const TMetainfo info = metainfo(metainfoPath());
    // The URL is printed on failure, so a wrong scheme shows what was found.
    QVERIFY2(info.screenshotUrl.startsWith(u"https://"_s), qPrintable(info.screenshotUrl));
    // section(u'/', -1) is the text after the last '/', so the URL must end in the same file name
    // as the screenshot the build names.
    QCOMPARE(info.screenshotUrl.section(u'/', -1), QFileInfo(QStringLiteral(OSRIC_SCREENSHOT)).fileName());
    QImageReader picture(QStringLiteral(OSRIC_SCREENSHOT));
    // Checked first so that a missing picture fails plainly, rather than by comparing the declared
    // size with an invalid size.
    QVERIFY(picture.canRead());
    // The width and height declared in the metainfo must equal the picture's pixel size.
    QCOMPARE(info.screenshotSize, picture.size());
}

void TestInstalledFiles::programNamesItselfAfterTheDesktopEntry()
{
    // setDesktopFileName takes a literal, stored as UTF-16 in the program: it
    // must be the id the entry is named by, or the task bar cannot group them.
    QFile program(installed(u"games/osricvantle"_s));
    QVERIFY(program.open(QIODevice::ReadOnly));
    const QString id = QStringLiteral(OSRIC_APP_ID);
    // Builds the id's raw UTF-16 bytes, two per character, in the machine's byte order. On a
    // little-endian machine "ab" becomes 61 00 62 00.
    const QByteArray utf16(reinterpret_cast<const char *>(id.utf16()), id.size() * 2);
    // Searches the whole program file for those bytes, wherever they happen to be stored.
    QVERIFY2(program.readAll().contains(utf16), "the program does not carry the application id");
}

void TestInstalledFiles::installedToolPacksTheGameInstalledBesideIt()
{
    // Without --program the tool copies the portable game at
    // ../lib/osricvantle/osricvantle from its own folder where there is one,
    // else the game at ../games/osricvantle: the same bytes as when named.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString tool = installed(u"bin/osricvantle-quest"_s);
    // The game the tool should take by default: the portable one when it is installed, otherwise
    // the one in games.
    const QString game = installed(portableGameInstalled ? u"lib/osricvantle/osricvantle"_s : u"games/osricvantle"_s);
    const QString quest = QFINDTESTDATA("data/first-game.xml");
    QByteArray packed[2];
    // Run 0 lets the tool choose the game, and run 1 names it with --program. They write game0 and
    // game1 in the temporary folder.
    const QStringList extra[2] = {{}, {u"--program"_s, game}};
    for (int i = 0; i < 2; ++i) {
        QString failure;
        packed[i] = packedBy(tool, QStringList{quest} + extra[i], dir.filePath(u"game%1"_s.arg(i)), failure);
        QVERIFY2(!packed[i].isEmpty(), qPrintable(failure));
    }
    // Equal bytes show that the default choice was that game.
    QVERIFY(packed[0] == packed[1]);
    // The output must be larger than the game alone, so the quest really was added to it.
    QVERIFY(packed[0].size() > QFileInfo(game).size());
}

void TestInstalledFiles::toolPrefersThePortableGame_data()
{
    QTest::addColumn<bool>("withPortable");
    QTest::addRow("a portable game beside the tool is packed") << true;
    QTest::addRow("without one, the game in games is packed") << false;
}

void TestInstalledFiles::toolPrefersThePortableGame()
{
    // A tree of its own, since the install has one layout only: the tool,
    // the game, and in lib/ another program (the start-up probe) standing
    // for the portable game, so that which was copied shows in the bytes.
    QFETCH(bool, withPortable);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    // Recreates the prefix's bin, games and lib/osricvantle layout, because the tool looks for the
    // game relative to its own folder.
    QVERIFY(root.mkpath(u"bin"_s) && root.mkpath(u"games"_s) && root.mkpath(u"lib/osricvantle"_s));
    const QString tool = root.filePath(u"bin/osricvantle-quest"_s);
    // A copy of the installed tool, placed in the new tree, so that it finds this tree's games
    // rather than the real prefix's.
    QVERIFY(QFile::copy(installed(u"bin/osricvantle-quest"_s), tool));
    QVERIFY(QFile::copy(installed(u"games/osricvantle"_s), root.filePath(u"games/osricvantle"_s)));
    const QString portable = root.filePath(u"lib/osricvantle/osricvantle"_s);
    if (withPortable)
        QVERIFY(QFile::copy(QStringLiteral(OSRIC_STARTUP_PROBE), portable));
    // The program the default choice must match: the probe when it is present, otherwise the
    // copied game.
    const QString expected = withPortable ? portable : root.filePath(u"games/osricvantle"_s);

    QByteArray packed[2];
    const QStringList extra[2] = {{}, {u"--program"_s, expected}};
    for (int i = 0; i < 2; ++i) {
        QString failure;
        packed[i] = packedBy(tool, QStringList{QFINDTESTDATA("data/first-game.xml")} + extra[i],
                             root.filePath(u"game%1"_s.arg(i)), failure);
        QVERIFY2(!packed[i].isEmpty(), qPrintable(failure));
    }
    QVERIFY(packed[0] == packed[1]);
}

void TestInstalledFiles::outputNamedExeTakesTheWindowsGame_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("start");
    QTest::addRow("a name ending in .exe is a Windows game") << u"game.exe"_s << QByteArray("MZ");
    // The row checks that ".EXE" is recognised in capitals, on a name that is not in Latin
    // letters.
    QTest::addRow("in any letter case") << u"ИГРА.EXE"_s << QByteArray("MZ");
    // The literal is split after "\x7f" because 'E' is a hex digit, and "\x7fE" would otherwise be
    // read as a single escape.
    QTest::addRow("any other name is a Linux game") << u"game"_s << QByteArray("\x7f" "ELF");
}

void TestInstalledFiles::outputNamedExeTakesTheWindowsGame()
{
    // Skips when the build did not install the Windows game, since no output name could then
    // select it.
    if (!windowsGameInstalled)
        QSKIP("the build was not given the Windows game (OSRIC_WINDOWS_GAME)");
    QFETCH(QString, output);
    QFETCH(QByteArray, start);
    const QString tool = installed(u"bin/osricvantle-quest"_s);
    const QString windowsGame = installed(u"share/osricvantle/windows/osricvantle.exe"_s);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString quest = QFINDTESTDATA("data/first-game.xml");
    QString failure;
    // No --program is given: the tool must pick the Windows game from the output name alone.
    const QByteArray bytes = packedBy(tool, {quest}, dir.filePath(output), failure);
    QVERIFY2(!bytes.isEmpty(), qPrintable(failure));
    QVERIFY(bytes.startsWith(start));
    // A Linux row only checks how the output starts. The name-and-size checks below are for the
    // Windows game.
    if (start != "MZ")
        return;
    // The same bytes as the Windows game named, and more than the game alone.
    const QByteArray named = packedBy(tool, {quest, u"--program"_s, windowsGame}, dir.filePath(u"named.exe"_s), failure);
    QVERIFY2(!named.isEmpty(), qPrintable(failure));
    // The default choice and the named Windows game must give identical bytes.
    QCOMPARE(named, bytes);
    QVERIFY(bytes.size() > QFileInfo(windowsGame).size());
}

void TestInstalledFiles::installedToolNamesItselfInItsHelp()
{
    QProcess process;
    process.start(installed(u"bin/osricvantle-quest"_s), {u"--help"_s});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    // The help must begin with the tool's own usage line.
    QVERIFY2(help.startsWith(u"Usage: osricvantle-quest COMMAND"_s), qPrintable(help));
    QVERIFY2(help.contains(u"  pack QUEST -o PROGRAM"_s), qPrintable(help));
    // The help must not contain the text "questc" anywhere.
    QVERIFY2(!help.contains(u"questc"_s), qPrintable(help));
}

QTEST_GUILESS_MAIN(TestInstalledFiles)
#include "tst_installedfiles.moc"
