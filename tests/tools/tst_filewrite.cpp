#include "FileBytes.h"
#include "FileWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The one way questc writes a file it makes, as it behaves on every system;
// tst_filewrite_posix and tst_filewrite_win hold what only one system has.
class TestFileWrite : public QObject
{
    Q_OBJECT

private slots:
    void bytesArriveWholeAndNothingElseIsLeft_data();
    void bytesArriveWholeAndNothingElseIsLeft();
    void folderIsRefused();
};

void TestFileWrite::bytesArriveWholeAndNothingElseIsLeft_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("bytes");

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
    if (!before.isEmpty())
        QVERIFY(putFile(path, before));

    const std::optional<QString> error = writeFileReplacing(path, bytes);
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"questfile"_qs});
}


void TestFileWrite::folderIsRefused()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(putFile(folder.filePath(u"inside"_qs), "kept"));
    QCOMPARE(writeFileReplacing(folder.path(), "bytes"), std::optional<QString>(u"Is a directory"_qs));
    QVERIFY(QFileInfo(folder.path()).isDir());
    QCOMPARE(fileBytes(folder.filePath(u"inside"_qs)), QByteArray("kept"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"inside"_qs});
}

QTEST_GUILESS_MAIN(TestFileWrite)
#include "tst_filewrite.moc"
