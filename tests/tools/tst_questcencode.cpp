#include "QuestcRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifndef OSRIC_QUEST_SOURCE
#error "OSRIC_QUEST_SOURCE names the quest source that the build embeds"
#endif

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The resource form by Qt's own encoder, to hold questc's against.
QByteArray resourceForm(const QByteArray &windows1251)
{
    const QByteArray base64 = windows1251.toBase64();
    QByteArrayList lines;
    for (qsizetype at = 0; at < base64.size(); at += 76)
        lines << base64.mid(at, 76);
    return lines.join("\r\n");
}

} // namespace

class TestQuestcEncode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void encodeEqualsTheCarriedResource();
    void everyFormOfAQuestEncodesAlike_data();
    void everyFormOfAQuestEncodesAlike();
    void outputGoesOnlyToTheNamedFile_data();
    void outputGoesOnlyToTheNamedFile();
    void questWithErrorsLeavesTheOutputAlone();
    void unwritableOutputFails();
    void missingQuestFails();
};

void TestQuestcEncode::initTestCase()
{
    const QString data = QFINDTESTDATA("data");
    QVERIFY(!data.isEmpty());
    QVERIFY(QDir::setCurrent(data));
}

void TestQuestcEncode::encodeEqualsTheCarriedResource()
{
    const QByteArray carried = fileBytes(u":/QUESTFILE"_qs);
    QVERIFY(!carried.isEmpty());

    const TQuestcRun run = runQuestcInProcess({u"encode"_qs, QStringLiteral(OSRIC_QUEST_SOURCE)});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(run.out, carried);
}

void TestQuestcEncode::everyFormOfAQuestEncodesAlike_data()
{
    QTest::addColumn<QString>("file");

    QTest::addRow("UTF-8") << u"sound.xml"_qs;
    QTest::addRow("UTF-8 with a byte-order mark, which the resource does not keep") << u"sound-with-bom.xml"_qs;
    QTest::addRow("Windows-1251") << u"sound-windows-1251.xml"_qs;
    QTest::addRow("the resource form itself") << u"sound.b64"_qs;
}

void TestQuestcEncode::everyFormOfAQuestEncodesAlike()
{
    QFETCH(QString, file);

    const QByteArray expected = resourceForm(fileBytes(u"sound-windows-1251.xml"_qs));
    QVERIFY(expected.size() > 76);

    const TQuestcRun run = runQuestcInProcess({u"encode"_qs, file});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
}

void TestQuestcEncode::outputGoesOnlyToTheNamedFile_data()
{
    QTest::addColumn<QStringList>("option");

    QTest::addRow("-o OUT") << QStringList{u"-o"_qs};
    QTest::addRow("--output OUT") << QStringList{u"--output"_qs};
    QTest::addRow("--output=OUT") << QStringList{u"--output="_qs};
}

void TestQuestcEncode::outputGoesOnlyToTheNamedFile()
{
    QFETCH(QStringList, option);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString out = folder.filePath(u"questfile"_qs);
    QStringList arguments{u"encode"_qs};
    if (option.first().endsWith(u'='))
        arguments << option.first() + out;
    else
        arguments << option.first() << out;
    arguments << u"sound.xml"_qs;

    const QStringList before = QDir().entryList(QDir::Files);
    const TQuestcRun run = runQuestcInProcess(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.isEmpty());
    QCOMPARE(fileBytes(out), resourceForm(fileBytes(u"sound-windows-1251.xml"_qs)));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"questfile"_qs});
    QCOMPARE(QDir().entryList(QDir::Files), before);
}

void TestQuestcEncode::questWithErrorsLeavesTheOutputAlone()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString out = folder.filePath(u"questfile"_qs);
    {
        QFile file(out);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the previous build");
    }

    const TQuestcRun run = runQuestcInProcess({u"encode"_qs, u"trap.xml"_qs, u"-o"_qs, out});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errLines(),
             (QStringList{u"trap.xml:6:3: error: entry 1 accepts no answer, so the player can never leave it"_qs,
                          u"trap.xml:12:3: error: entry 2 accepts no answer, so the player can never leave it"_qs,
                          u"questc: encode: trap.xml has 2 errors; see 'questc check trap.xml'"_qs}));
    QCOMPARE(fileBytes(out), QByteArray("the previous build"));
}

void TestQuestcEncode::unwritableOutputFails()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString out = folder.filePath(u"no-such-folder/questfile"_qs);

    const TQuestcRun run = runQuestcInProcess({u"encode"_qs, u"sound.xml"_qs, u"-o"_qs, out});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.errLines().value(0).startsWith(u"questc: cannot write %1: "_qs.arg(out)), run.err.constData());
    QVERIFY(!QFile::exists(out));
}

void TestQuestcEncode::missingQuestFails()
{
    const TQuestcRun run = runQuestcInProcess({u"encode"_qs, u"no-such-quest.xml"_qs});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errLines(), QStringList{u"questc: cannot read no-such-quest.xml: No such file or directory"_qs});
}

QTEST_GUILESS_MAIN(TestQuestcEncode)
#include "tst_questcencode.moc"
