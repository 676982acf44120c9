/*
 * Checks questc's encode command, run in process through runQuestcInProcess, whose result carries
 * an exit code, standard output, standard error and that error split into lines. initTestCase
 * makes the test data folder current, so every bare file name in the later tests resolves there.
 * Each expected output comes from resourceForm applied to the Windows-1251 form of the sound
 * quest, so inputs in other forms must encode to those same bytes. The cases cover the embedded
 * resource, four input forms, the three spellings of the output option, and failures: quests with
 * errors, unwritable or missing paths, and inputs in forms questc refuses.
 */
#include "FifoReader.h"
#include "FileBytes.h"
#include "QuestcRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>


#include <sys/stat.h>

#ifndef OSRIC_QUEST_SOURCE
#error "OSRIC_QUEST_SOURCE names the quest source that the build embeds"
#endif

namespace {

// The resource form by Qt's own encoder, to hold questc's against.
QByteArray resourceForm(const QByteArray &windows1251)
{
    // The whole input becomes Base64, which is then cut into lines of 76 characters joined by
    // CRLF, with none after the last line. For example, 100 input bytes give 136 Base64
    // characters, so lines of 76 and 60 and 138 bytes in all. Empty input gives an empty result,
    // because the loop never runs.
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
    void outputNamingTheSourceReplacesItWhole();
    void existingFifoIsWrittenIntoNotReplaced();
    void strayBytesOrForeignFormsAreNotEncoded_data();
    void strayBytesOrForeignFormsAreNotEncoded();
    void missingQuestFails();
};

void TestQuestcEncode::initTestCase()
{
    // QFINDTESTDATA gives an empty string when the folder is not found, and every test names its
    // quests relatively, so this must succeed before any of them runs.
    const QString data = QFINDTESTDATA("data");
    QVERIFY(!data.isEmpty());
    QVERIFY(QDir::setCurrent(data));
}

void TestQuestcEncode::encodeEqualsTheCarriedResource()
{
    // The quest as the build embeds it in the Qt resource system; encoding the source it came from
    // must reproduce it byte for byte, with nothing on standard error.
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
    // The .b64 row must give the same bytes as the XML rows.
    QTest::addRow("the resource form itself") << u"sound.b64"_qs;
}

void TestQuestcEncode::everyFormOfAQuestEncodesAlike()
{
    QFETCH(QString, file);

    const QByteArray expected = resourceForm(fileBytes(u"sound-windows-1251.xml"_qs));
    // More than 76 bytes means the expected form holds at least one CRLF, so the line wrapping is
    // part of what is compared.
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
    // A trailing = puts the path in this same argument; the other spellings pass it as the next
    // argument.
    if (option.first().endsWith(u'='))
        arguments << option.first() + out;
    else
        arguments << option.first() << out;
    arguments << u"sound.xml"_qs;

    // The data folder's files before the run; comparing them after the run shows that encode made
    // no stray file beside its input.
    const QStringList before = QDir().entryList(QDir::Files);
    const TQuestcRun run = runQuestcInProcess(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.isEmpty());
    QCOMPARE(fileBytes(out), resourceForm(fileBytes(u"sound-windows-1251.xml"_qs)));
    // Only the named file is in the output folder, so no temporary file was left behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"questfile"_qs});
    QCOMPARE(QDir().entryList(QDir::Files), before);
}

void TestQuestcEncode::questWithErrorsLeavesTheOutputAlone()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString out = folder.filePath(u"questfile"_qs);
    {
        // The inner scope closes the file before questc runs, so the old bytes are already on
        // disk.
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
    // The file still holds exactly the old bytes, so the errors neither truncated nor replaced it.
    QCOMPARE(fileBytes(out), QByteArray("the previous build"));
}

void TestQuestcEncode::unwritableOutputFails()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The parent folder does not exist, so the file cannot be created.
    const QString out = folder.filePath(u"no-such-folder/questfile"_qs);

    const TQuestcRun run = runQuestcInProcess({u"encode"_qs, u"sound.xml"_qs, u"-o"_qs, out});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // value(0) gives an empty string when there are no lines, so the check fails instead of
    // indexing past the end; on failure the whole of standard error is shown.
    QVERIFY2(run.errLines().value(0).startsWith(u"questc: cannot write %1: "_qs.arg(out)), run.err.constData());
    QVERIFY(!QFile::exists(out));
}

void TestQuestcEncode::outputNamingTheSourceReplacesItWhole()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString quest = folder.filePath(u"quest.xml"_qs);
    QVERIFY(QFile::copy(u"sound.xml"_qs, quest));

    // Input and output are the same path, so the source has to be read whole before it is
    // replaced.
    const TQuestcRun run = runQuestcInProcess({u"encode"_qs, quest, u"-o"_qs, quest});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(fileBytes(quest), resourceForm(fileBytes(u"sound-windows-1251.xml"_qs)));
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // also fail the test.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"quest.xml"_qs});
}

void TestQuestcEncode::existingFifoIsWrittenIntoNotReplaced()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fifo = folder.filePath(u"fifo"_qs);
    TFifoReader reader(fifo);
    QVERIFY(reader.isMade());
    const TQuestcRun run = runQuestcInProcess({u"encode"_qs, u"sound.xml"_qs, u"-o"_qs, fifo});
    const QByteArray received = reader.received();

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(received, resourceForm(fileBytes(u"sound-windows-1251.xml"_qs)));
    // The path still exists and is not a regular file, so questc wrote through the fifo instead of
    // putting a new file in its place.
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

void TestQuestcEncode::strayBytesOrForeignFormsAreNotEncoded_data()
{
    QTest::addColumn<QString>("file");

    // Each row holds a single flaw, so questc is expected to report exactly one error for it.
    QTest::addRow("UTF-8 with a Latin-1 no-break space") << u"stray-latin1-space.xml"_qs;
    QTest::addRow("UTF-8 with an overlong form") << u"overlong-slash.xml"_qs;
    QTest::addRow("UTF-8 with an encoded surrogate") << u"encoded-surrogate.xml"_qs;
    QTest::addRow("Windows-1251 with a byte it has no character for") << u"undefined-in-windows-1251.xml"_qs;
    QTest::addRow("UTF-16") << u"utf16le.xml"_qs;
    QTest::addRow("Base64 of UTF-8") << u"utf8-in-base64.b64"_qs;
}

void TestQuestcEncode::strayBytesOrForeignFormsAreNotEncoded()
{
    QFETCH(QString, file);

    const TQuestcRun run = runQuestcInProcess({u"encode"_qs, file});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // There are two lines: the finding, located by the file name, and then the summary with the
    // singular "1 error".
    QCOMPARE(run.errLines().size(), 2);
    QVERIFY2(run.errLines().at(0).startsWith(file + u":"_qs), run.err.constData());
    QCOMPARE(run.errLines().at(1), u"questc: encode: %1 has 1 error; see 'questc check %1'"_qs.arg(file));
}

void TestQuestcEncode::missingQuestFails()
{
    const TQuestcRun run = runQuestcInProcess({u"encode"_qs, u"no-such-quest.xml"_qs});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // The reason after the name is the system's text for the failed open.
    QCOMPARE(run.errLines(), QStringList{u"questc: cannot read no-such-quest.xml: No such file or directory"_qs});
}

QTEST_GUILESS_MAIN(TestQuestcEncode)
#include "tst_questcencode.moc"
