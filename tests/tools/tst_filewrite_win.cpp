/*
 * Checks writeFileReplacing and fileIdentity on Windows, and under Wine as well. The NUL device is
 * written into in place, a file held open by another handle is left whole, names run up to 255
 * UTF-16 units, and one file is reached through different spellings of its path. Each case works
 * in its own QTemporaryDir, and entries lists whatever is left there. THeldOpen plays the other
 * program holding a file, and underWine lets two cases allow for how Wine behaves.
 */
#include "FileBytes.h"
#include "FileRead.h"
#include "FileWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

namespace {

std::wstring native(const QString &path)
{
    // CreateFileW takes back slashes and a wide string.
    return QDir::toNativeSeparators(path).toStdWString();
}

QStringList entries(const QString &folder)
{
    // System and Hidden are included, so a device or hidden temporary left behind would show.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Wine keeps names as UTF-8 on Linux, where a name has at most 255 bytes.
bool underWine()
{
    // Wine's ntdll exports wine_get_version and Windows' does not, so finding it tells the two
    // apart.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The system's own words for an error, as FormatMessageW gives them.
QString systemMessage(DWORD error)
{
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, DWORD(std::size(text)), nullptr);
    // The text is asked for in the default language, with the length FormatMessageW returns; the
    // trailing line break goes with trimmed() and a final full stop with chop.
    QString message = QString::fromWCharArray(text, qsizetype(length)).trimmed();
    if (message.endsWith(u'.'))
        message.chop(1);
    return message;
}

// A handle on the file held by "another program" for as long as it lives.
class THeldOpen
{
public:
    // The file is opened for reading only; sharing decides what other opens, such as the replacing
    // write, may do while it is held. A failed open leaves INVALID_HANDLE_VALUE, which isOpen
    // reports.
    THeldOpen(const QString &path, DWORD sharing)
        : FHandle(CreateFileW(native(path).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~THeldOpen()
    {
        if (FHandle != INVALID_HANDLE_VALUE)
            CloseHandle(FHandle);
    }
    THeldOpen(const THeldOpen &) = delete;
    THeldOpen &operator=(const THeldOpen &) = delete;
    bool isOpen() const { return FHandle != INVALID_HANDLE_VALUE; }

private:
    HANDLE FHandle;
};

} // namespace

// How questc writes a file on Windows: devices, files that cannot be
// replaced, names as long as Windows allows, and one file under two names
// (tst_filewrite holds what every system shares).
class TestFileWriteWin : public QObject
{
    Q_OBJECT

private slots:
    void missingFolderIsAnErrorAndCreatesNothing();
    void deviceIsWrittenIntoNotReplaced_data();
    void deviceIsWrittenIntoNotReplaced();
    void fileThatCannotBeReplacedIsKeptWhole_data();
    void fileThatCannotBeReplacedIsKeptWhole();
    void longestNamesAreWritten_data();
    void longestNamesAreWritten();
    void oneFileUnderTwoNamesHasOneIdentity_data();
    void oneFileUnderTwoNamesHasOneIdentity();
};

void TestFileWriteWin::missingFolderIsAnErrorAndCreatesNothing()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"no-such-folder/questfile"_qs);

    // The expected text comes from the system, so it is in the system's language.
    QCOMPARE(writeFileReplacing(path, "bytes"), std::optional<QString>(systemMessage(ERROR_PATH_NOT_FOUND)));
    QCOMPARE(entries(folder.path()), QStringList());
}

void TestFileWriteWin::deviceIsWrittenIntoNotReplaced_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("NUL") << u"NUL"_qs;
    QTest::addRow("nul in lower case") << u"nul"_qs;
    QTest::addRow("NUL in a folder is still the device") << u"%1/NUL"_qs;
    QTest::addRow("the device path of NUL") << u"\\\\.\\NUL"_qs;
}

void TestFileWriteWin::deviceIsWrittenIntoNotReplaced()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (name.contains(u"%1"))
        name = name.arg(folder.path());
    const QString before = QDir::currentPath();
    // The current folder becomes the temporary one, so a bare NUL taken as a file name would land
    // where entries can see it; it is set back before any check can end the test.
    QVERIFY(QDir::setCurrent(folder.path()));

    const std::optional<QString> error = writeFileReplacing(name, "bytes");
    QVERIFY(QDir::setCurrent(before));
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    // No file called NUL, and no temporary beside one.
    QCOMPARE(entries(folder.path()), QStringList());
}

void TestFileWriteWin::fileThatCannotBeReplacedIsKeptWhole_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addRow("a file another program holds open without sharing deletion") << u"held"_qs;
    QTest::addRow("a file another program holds open without sharing writing") << u"held-exclusively"_qs;
}

void TestFileWriteWin::fileThatCannotBeReplacedIsKeptWhole()
{
    QFETCH(QString, obstacle);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"game.exe"_qs);
    const QByteArray old(70000, 'o');
    QVERIFY(putFile(path, old));

    std::optional<THeldOpen> held;
    // The held row shares reading and writing but not deletion, so the file cannot be replaced;
    // held-exclusively shares only reading, so it cannot even be opened for writing.
    held.emplace(path, obstacle == u"held" ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ);
    QVERIFY(held->isOpen());

    const std::optional<QString> error = writeFileReplacing(path, QByteArray(90000, 'n'));
    // The handle is closed before the checks, so the file can be read back and the folder removed.
    held.reset();
    QVERIFY2(error && !error->isEmpty(), "the write claimed success");
    QCOMPARE(fileBytes(path), old);
    const QStringList left = entries(folder.path());
    // Under Wine, the held row may leave one extra entry whose name starts with rf; that case is
    // marked as an expected failure and the test goes on.
    if (underWine() && obstacle == u"held" && left.size() == 2 && left.last().startsWith(u"rf"))
        QEXPECT_FAIL("", "Wine's ReplaceFileW leaves a temporary rf*.tmp of its own when the replaced file "
                         "cannot be moved", Continue);
    QCOMPARE(left, QStringList{u"game.exe"_qs});
}

void TestFileWriteWin::longestNamesAreWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    // A name has at most 255 UTF-16 units; the temporary's name adds a dot
    // before it and seven units after it, so it must be cut.
    for (const int length : {247, 248, 255}) {
        QTest::addRow("a new file of a %d-letter Latin name", length) << QString(length, u'q') << false;
        QTest::addRow("an existing file of a %d-letter Latin name", length) << QString(length, u'q') << true;
    }
    // Under Wine the temporary's name of these must also fit 255 bytes of UTF-8.
    QTest::addRow("a new file of a 120-letter Russian name") << QString(120, u'ж') << false;
    QTest::addRow("an existing file of a 120-letter Russian name") << QString(120, u'ж') << true;
    // 255 two-byte letters make 510 bytes of UTF-8, so these rows are skipped under Wine.
    QTest::addRow("a new file of a 255-letter Russian name") << QString(255, u'ж') << false;
    QTest::addRow("an existing file of a 255-letter Russian name") << QString(255, u'ж') << true;
    // The cut falls between the two halves of a surrogate pair.
    const QString pairAtTheCut = QString(246, u'q') + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(5, u'q');
    // 246 units, the pair's two and 5 more make 253; with a dot and seven units added, at most 247
    // units of the name fit in 255, and the 247th unit is the pair's first half.
    QTest::addRow("a 253-unit name with a surrogate pair at the cut") << pairAtTheCut << true;
}

void TestFileWriteWin::longestNamesAreWritten()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    // A name over 255 units could not exist at all, so the rows are held to that limit.
    QCOMPARE_LE(name.size(), 255);
    if (underWine() && name.toUtf8().size() > 255)
        QSKIP("Wine keeps names as UTF-8 on Linux, where a name has at most 255 bytes");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(name);
    if (exists)
        QVERIFY(putFile(path, "old"));

    const std::optional<QString> error = writeFileReplacing(path, "new bytes");
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    QCOMPARE(fileBytes(path), QByteArray("new bytes"));
    QCOMPARE(entries(folder.path()), QStringList{name});
}

void TestFileWriteWin::oneFileUnderTwoNamesHasOneIdentity_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::addRow("the name in other letter case") << u"QUEST.XML"_qs << true;
    QTest::addRow("through a dot folder") << u"./quest.xml"_qs << true;
    QTest::addRow("through the folder and back") << u"sub/../quest.xml"_qs << true;
    QTest::addRow("with back slashes") << u".\\sub\\..\\quest.xml"_qs << true;
    // The copy has the same bytes, so a shared identity has to come from the file itself, not its
    // contents.
    QTest::addRow("a copy is another file") << u"copy.xml"_qs << false;
}

void TestFileWriteWin::oneFileUnderTwoNamesHasOneIdentity()
{
    QFETCH(QString, other);
    QFETCH(bool, same);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(u"sub"_qs));
    QVERIFY(putFile(folder.filePath(u"quest.xml"_qs), "<quests/>"));
    QVERIFY(putFile(folder.filePath(u"copy.xml"_qs), "<quests/>"));

    const std::optional<TFileIdentity> first = fileIdentity(folder.filePath(u"quest.xml"_qs));
    // The other spelling is joined to the folder as it stands, with its dots, back slashes or
    // other letter case left for fileIdentity to resolve.
    const std::optional<TFileIdentity> second = fileIdentity(folder.path() + u'/' + other);
    QVERIFY(first && second);
    QCOMPARE(*first == *second, same);
}

QTEST_GUILESS_MAIN(TestFileWriteWin)
#include "tst_filewrite_win.moc"
