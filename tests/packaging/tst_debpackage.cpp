// The Debian package that CPack builds: what it holds, with which modes, and
// the control fields that dpkg-shlibdeps and the package settings fill in.
#include "PackagingFacts.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct TRun
{
    int exitCode = -1;
    QString output;
};

TRun run(const QString &program, const QStringList &arguments, int timeoutMs = 30000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, program + u" did not finish: "_s + QString::fromLocal8Bit(process.readAll())};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromLocal8Bit(process.readAll())};
}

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

private:
    QString field(const QString &name) const { return FFields.value(name); }

    QString FDeb;
    QList<TMember> FMembers;
    QHash<QString, QString> FFields;
};

void TestDebPackage::initTestCase()
{
    const QString out = QStringLiteral(OSRIC_DEB_DIR);
    QDir(out).removeRecursively();
    QVERIFY(QDir().mkpath(out));

    const TRun cpack = run(QStringLiteral(OSRIC_CPACK), {u"--config"_s, QStringLiteral(OSRIC_BUILD_DIR) + u"/CPackConfig.cmake"_s,
                                                         u"-G"_s, u"DEB"_s, u"-B"_s, out}, 300000);
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
    const QStringList debs = QDir(out).entryList({u"*.deb"_s}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    FDeb = QDir(out).filePath(debs.first());

    // "drwxr-xr-x root/root 0 2026-01-01 12:00 ./usr/bin/"
    const TRun contents = run(u"dpkg-deb"_s, {u"--contents"_s, FDeb});
    QVERIFY2(contents.exitCode == 0, qPrintable(contents.output));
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
        if (line.startsWith(u' ')) {
            FFields[last] += u'\n' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(u':');
        QVERIFY2(colon > 0, qPrintable(line));
        last = line.left(colon);
        FFields.insert(last, line.mid(colon + 1).trimmed());
    }
}

void TestDebPackage::packageHoldsTheInstalledFilesUnderUsr()
{
    QStringList expected;
    for (const QString &file : expectedInstalledFiles(QFINDTESTDATA("data/installed-files.txt")))
        expected << u"./usr/"_s + file;
    QVERIFY(!expected.isEmpty());

    QStringList files;
    for (const TMember &entry : std::as_const(FMembers)) {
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
        QString mode = u"-rw-r--r--"_s;
        if (entry.mode.startsWith(u'd'))
            mode = u"drwxr-xr-x"_s;
        else if (entry.path.startsWith(u"./usr/bin/"_s))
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
    QTest::addRow("it recommends the font the window is laid out for") << u"Recommends"_s << u"fonts-wine"_s;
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

QTEST_GUILESS_MAIN(TestDebPackage)
#include "tst_debpackage.moc"
