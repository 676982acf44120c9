// The Debian package that CPack builds: what it holds, with which modes, the
// control fields that dpkg-shlibdeps and the package settings fill in, and
// the documents Debian asks of a package.
#include "PackagingFacts.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Result of one child process: exitCode is -1 if it timed out or crashed, and output holds stdout
// and stderr merged.
struct TRun
{
    int exitCode = -1;
    QString output;
};

// Waits up to timeoutMs. On timeout it kills the process, waits for it to end, and returns -1 with
// the output so far, prefixed by the program name.
TRun run(const QString &program, const QStringList &arguments, int timeoutMs = 30000)
{
    QProcess process;
    // Merging keeps error text in output, so failed checks can print it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, program + u" did not finish: "_s + QString::fromLocal8Bit(process.readAll())};
    }
    // A crash yields -1, because only a normal exit has a meaningful exit code.
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

// One line of dpkg-deb --contents: the mode string, owner/group, and the member path as listed,
// starting with ./.
struct TMember
{
    QString mode;
    QString owner;
    QString path;
};

} // namespace

class TestDebPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void packageHoldsTheInstalledFilesUnderUsr();
    void everythingIsOwnedByRootWithPlainModes();
    void controlFieldsSayWhatThePackageNeeds_data();
    void controlFieldsSayWhatThePackageNeeds();
    void dependsNamesTheLibrariesTheProgramLinks();
    void changelogIsOfThisVersion();
    void copyrightIsMachineReadable();
    void manualPagesRenderWithoutWarnings_data();
    void manualPagesRenderWithoutWarnings();

private:
    // Gives an empty string for a field the control data lacks, so the comparison fails rather
    // than crashes.
    QString field(const QString &name) const { return FFields.value(name); }
    // One file of the package, unpacked into FUnpacked.
    QString unpacked(const QString &path) const { return FUnpacked.filePath(path); }

    // Lives as long as the test object, so the unpacked tree serves every slot and is removed
    // afterwards.
    QTemporaryDir FUnpacked;

    QString FDeb;
    QList<TMember> FMembers;
    QHash<QString, QString> FFields;
};

// Runs once before the slots: it finds the single package, parses its member list and control
// fields, then unpacks it. The later slots read only these members.
void TestDebPackage::initTestCase()
{
    // Built by the deb_build fixture.
    const QDir out(QStringLiteral(OSRIC_DEB_DIR));
    const QStringList debs = out.entryList({u"*.deb"_s}, QDir::Files);
    // Exactly one .deb must be present, so a leftover package from another build fails here.
    QCOMPARE(debs.size(), 1);
    FDeb = out.filePath(debs.first());

    // "drwxr-xr-x root/root 0 2026-01-01 12:00 ./usr/bin/"
    const TRun contents = run(u"dpkg-deb"_s, {u"--contents"_s, FDeb});
    QVERIFY2(contents.exitCode == 0, qPrintable(contents.output));
    // Captures mode, owner and path and skips size, date and time. For the sample line that gives
    // drwxr-xr-x, root/root and ./usr/bin/; the path may contain blanks.
    static const QRegularExpression member(u"^(\\S+)\\s+(\\S+)\\s+\\d+\\s+\\S+\\s+\\S+\\s+(\\S.*)$"_s);
    for (const QString &line : contents.output.split(u'\n', Qt::SkipEmptyParts)) {
        const auto match = member.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        FMembers.append({match.captured(1), match.captured(2), match.captured(3)});
    }

    const TRun info = run(u"dpkg-deb"_s, {u"--field"_s, FDeb});
    QVERIFY2(info.exitCode == 0, qPrintable(info.output));
    QString last;
    for (const QString &line : info.output.split(u'\n', Qt::SkipEmptyParts)) {
        // A line starting with a blank continues the previous field, as a multi-line field does.
        if (line.startsWith(u' ')) {
            // FFields holds one entry per field name; continuation lines are appended after a line
            // feed.
            FFields[last] += u'\n' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(u':');
        // colon > 0 rejects lines with no colon or with one at the very start.
        QVERIFY2(colon > 0, qPrintable(line));
        last = line.left(colon);
        FFields.insert(last, line.mid(colon + 1).trimmed());
    }

    QVERIFY(FUnpacked.isValid());
    const TRun extract = run(u"dpkg-deb"_s, {u"--extract"_s, FDeb, FUnpacked.path()});
    QVERIFY2(extract.exitCode == 0, qPrintable(extract.output));
}

void TestDebPackage::packageHoldsTheInstalledFilesUnderUsr()
{
    QStringList expected;
    // Member paths are listed as ./usr/..., so each relative install path gets that prefix.
    for (const QString &file : expectedInstalledFiles(QFINDTESTDATA("data/installed-files.txt")))
        expected << u"./usr/"_s + file;
    // Guards against an unreadable list, which would let an empty package match.
    QVERIFY(!expected.isEmpty());

    QStringList files;
    for (const TMember &entry : std::as_const(FMembers)) {
        // Directories are left out; only file members are compared.
        if (!entry.mode.startsWith(u'd'))
            files << entry.path;
    }
    files.sort();
    QCOMPARE(files, expected);
}

void TestDebPackage::everythingIsOwnedByRootWithPlainModes()
{
    QVERIFY(!FMembers.isEmpty());
    for (const TMember &entry : std::as_const(FMembers)) {
        QVERIFY2(entry.owner == u"root/root"_s, qPrintable(entry.path + u' ' + entry.owner));
        // Plain files default to 644. Directories get 755, as do executables under bin, games and
        // the program in the package's library directory.
        QString mode = u"-rw-r--r--"_s;
        if (entry.mode.startsWith(u'd'))
            mode = u"drwxr-xr-x"_s;
        else if (entry.path.startsWith(u"./usr/bin/"_s) || entry.path.startsWith(u"./usr/games/"_s)
                 || entry.path == u"./usr/lib/osricvantle/osricvantle"_s)
            mode = u"-rwxr-xr-x"_s;
        QVERIFY2(entry.mode == mode, qPrintable(entry.path + u' ' + entry.mode));
    }
}

void TestDebPackage::controlFieldsSayWhatThePackageNeeds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addRow("the package is called after the program") << u"Package"_s << u"osricvantle"_s;
    QTest::addRow("its version is the project's") << u"Version"_s << QStringLiteral(OSRIC_VERSION);
    QTest::addRow("it is built for this machine") << u"Architecture"_s << QStringLiteral(OSRIC_DEB_ARCH);
    QTest::addRow("it recommends the font the window is laid out for and Qt's translations")
        << u"Recommends"_s << u"fonts-wine, qt6-translations-l10n"_s;
    QTest::addRow("it is filed under games") << u"Section"_s << u"games"_s;
}

void TestDebPackage::controlFieldsSayWhatThePackageNeeds()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QCOMPARE(field(name), value);
}

void TestDebPackage::dependsNamesTheLibrariesTheProgramLinks()
{
    // Worked out by dpkg-shlibdeps from the program: without it the field is
    // missing and the package installs on a machine without Qt.
    QStringList packages;
    for (const QString &dependency : field(u"Depends"_s).split(u',', Qt::SkipEmptyParts))
        packages << dependency.trimmed().section(u' ', 0, 0);
    for (const QString &library : {u"libc6"_s, u"libstdc++6"_s, u"libqt6core6"_s, u"libqt6gui6"_s, u"libqt6widgets6"_s})
        QVERIFY2(packages.contains(library), qPrintable(field(u"Depends"_s)));
    // Versions come with the libraries' symbols files, e.g. "libc6 (>= 2.34)".
    QVERIFY2(field(u"Depends"_s).contains(QRegularExpression(u"libqt6widgets6 \\(>= 6\\.[0-9.]+\\)"_s)),
             qPrintable(field(u"Depends"_s)));
}

void TestDebPackage::changelogIsOfThisVersion()
{
    // A native package's changelog: its newest entry names the package's version.
    const QString changelog = unpacked(u"usr/share/doc/osricvantle/changelog.gz"_s);
    // gzip -dc prints the decompressed changelog. dpkg-parsechangelog reads a file, so the text is
    // written to a temporary one.
    const TRun text = run(u"gzip"_s, {u"-dc"_s, changelog});
    QVERIFY2(text.exitCode == 0, qPrintable(text.output));
    QTemporaryDir dir;
    QFile plain(dir.filePath(u"changelog"_s));
    // The write must produce bytes, so an empty changelog fails here.
    QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write(text.output.toUtf8()) > 0);
    plain.close();
    const TRun parsed = run(u"dpkg-parsechangelog"_s, {u"-l"_s, plain.fileName(), u"-S"_s, u"Version"_s});
    QVERIFY2(parsed.exitCode == 0, qPrintable(parsed.output));
    QCOMPARE(parsed.output.trimmed(), field(u"Version"_s));
    const TRun source = run(u"dpkg-parsechangelog"_s, {u"-l"_s, plain.fileName(), u"-S"_s, u"Source"_s});
    // A native package's changelog names the package itself as Source.
    QCOMPARE(source.output.trimmed(), field(u"Package"_s));
}

void TestDebPackage::copyrightIsMachineReadable()
{
    QFile copyright(unpacked(u"usr/share/doc/osricvantle/copyright"_s));
    QVERIFY(copyright.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(copyright.readAll());
    QVERIFY(text.startsWith(u"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"_s));
    // Every License: short name used by a Files paragraph has its text.
    static const QRegularExpression filesLicense(u"^Files: .*\n(?:\\S.*\n)*?License: (\\S+)\n"_s,
                                                  QRegularExpression::MultilineOption);
    const auto match = filesLicense.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    QVERIFY(text.contains(u"\n\nLicense: "_s + match.captured(1) + u"\n "_s));
}

void TestDebPackage::manualPagesRenderWithoutWarnings_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("says");
    // The game's page must point to the tool's page in section 1.
    QTest::addRow("the game's page is in section 6") << u"usr/share/man/man6/osricvantle.6.gz"_s << u"osricvantle-quest(1)"_s;
    QTest::addRow("the tool's page is in section 1 and shows each command's help")
        << u"usr/share/man/man1/osricvantle-quest.1.gz"_s << u"osricvantle-quest pack QUEST -o PROGRAM"_s;
}

void TestDebPackage::manualPagesRenderWithoutWarnings()
{
    QFETCH(QString, page);
    QFETCH(QString, says);
    // As lintian reads a page: man's formatter with its warnings on.
    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed locale and width make the rendering the same on any machine. -l reads the given file
    // instead of searching the manual path.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    environment.insert(u"MANWIDTH"_s, u"80"_s);
    man.setProcessEnvironment(environment);
    man.start(u"man"_s, {u"--warnings"_s, u"-E"_s, u"UTF-8"_s, u"-l"_s, u"-Tutf8"_s, unpacked(page)});
    // Fails if man takes over 30 seconds.
    QVERIFY(man.waitForFinished(30000));
    const QString rendered = QString::fromUtf8(man.readAllStandardOutput());
    const QString warnings = QString::fromUtf8(man.readAllStandardError());
    QCOMPARE(man.exitCode(), 0);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
    // Bold and underline come as backspace sequences; compare the letters.
    QString text = rendered;
    // Removes each character that precedes a backspace, leaving the letter it overstrikes; for
    // example, X, backspace, X becomes X.
    text.remove(QRegularExpression(u".\b"_s));
    QVERIFY2(text.contains(says), qPrintable(text));
}

// Creates a QCoreApplication but no GUI, which is enough for QProcess.
QTEST_GUILESS_MAIN(TestDebPackage)
#include "tst_debpackage.moc"
