/*
 * Checks writeFileReplacing as every system shares it. The file ends up holding exactly the new
 * bytes with no temporary left beside it, and a folder is refused and left as it was. The tool's
 * own refusals, from writeFileReplacing and from readFileBounded, come out through whatever Qt
 * translator is installed. Each case works in a QTemporaryDir of its own.
 */
#include "FileBytes.h"
#include "FileRead.h"
#include "FileWrite.h"

#include <QCoreApplication>
#include <QTranslator>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The device every system has, which is no regular file.
#ifdef Q_OS_WIN
const QString kNullDevice = u"NUL"_qs;
#else
const QString kNullDevice = u"/dev/null"_qs;
#endif

} // namespace

// The one way questc writes a file it makes, as it behaves on every system;
// tst_filewrite_posix and tst_filewrite_win hold what only one system has.
class TestFileWrite : public QObject
{
    Q_OBJECT

private slots:
    void bytesArriveWholeAndNothingElseIsLeft_data();
    void bytesArriveWholeAndNothingElseIsLeft();
    void folderIsRefused();
    void refusalsAreInTheUsersLanguage_data();
    void refusalsAreInTheUsersLanguage();
};

void TestFileWrite::bytesArriveWholeAndNothingElseIsLeft_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("bytes");

    // Old sizes lie on both sides of the new one, so the write must both cut and grow; an empty
    // before means no file exists at first.
    QTest::addRow("a new file") << QByteArray() << QByteArray("new\r\nbytes");
    QTest::addRow("a longer file is cut to the new length") << QByteArray(100000, 'x') << QByteArray("short");
    QTest::addRow("a shorter file grows") << QByteArray("short") << QByteArray(300000, 'y');
    QTest::addRow("nothing to write leaves an empty file") << QByteArray("old") << QByteArray();
}

void TestFileWrite::bytesArriveWholeAndNothingElseIsLeft()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, bytes);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"questfile"_qs);
    // With no before, the path is left missing, so the write has to create the file.
    if (!before.isEmpty())
        QVERIFY(putFile(path, before));

    const std::optional<QString> error = writeFileReplacing(path, bytes);
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    QCOMPARE(fileBytes(path), bytes);
    // Only the target is in the folder, hidden files included, so no temporary made during the
    // write is left behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"questfile"_qs});
}


void TestFileWrite::folderIsRefused()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(putFile(folder.filePath(u"inside"_qs), "kept"));
    // With no translator installed, the refusal comes in English; the folder and the file inside
    // it must stay exactly as they were.
    QCOMPARE(writeFileReplacing(folder.path(), "bytes"), std::optional<QString>(u"Is a directory"_qs));
    QVERIFY(QFileInfo(folder.path()).isDir());
    QCOMPARE(fileBytes(folder.filePath(u"inside"_qs)), QByteArray("kept"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"inside"_qs});
}


// The tool's own refusals, which the system has no words for, come in the
// user's language whichever system refuses.
void TestFileWrite::refusalsAreInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::addRow("writing over a folder") << u"write folder"_qs << u"Это папка"_qs;
    QTest::addRow("reading a folder as a program") << u"read folder"_qs << u"Это папка"_qs;
    QTest::addRow("reading a device as a program") << u"read device"_qs << u"это не обычный файл"_qs;
    QTest::addRow("writing to no name") << u"write nothing"_qs << u"пустое имя файла"_qs;
}

void TestFileWrite::refusalsAreInTheUsersLanguage()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    QTranslator russian;
    // The Russian catalogue from the resources is installed only around the call being checked and
    // removed again before the comparison.
    QVERIFY(russian.load(u":/i18n/questc_ru.qm"_qs));
    QVERIFY(QCoreApplication::installTranslator(&russian));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    QString error;
    if (action == u"write folder")
        error = writeFileReplacing(folder.path(), "bytes").value_or(QString());
    else if (action == u"write nothing")
        error = writeFileReplacing(QString(), "bytes").value_or(QString());
    else
        error = readFileBounded(action == u"read folder" ? folder.path() : kNullDevice, 100, TFileKind::RegularOnly).error;
    QCoreApplication::removeTranslator(&russian);
    QCOMPARE(error, message);
}

QTEST_GUILESS_MAIN(TestFileWrite)
#include "tst_filewrite.moc"
