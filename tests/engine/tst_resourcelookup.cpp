#include "QuestReader.h"
#include "TextUtil.h"

#include <QFile>
#include <QTest>

// Carries its own resource, stored as ":/QuestFile", beside a decoy
// ":/questfile.bak"; on Windows as the RCDATA resources QUESTFILE and
// QUESTFILE.BAK, in the capitals every resource table holds.
class TestResourceLookup : public QObject
{
    Q_OBJECT

private slots:
    void resourceNameIgnoresLetterCase();
    void replacedResourceWinsOverTheBuiltInOne();
};

void TestResourceLookup::resourceNameIgnoresLetterCase()
{
#ifndef Q_OS_WIN
    QVERIFY(QFile::exists(QStringLiteral(":/QuestFile")));
    QVERIFY(!QFile::exists(QStringLiteral(":/questfile")));
#endif
    TQuestReader reader;
    QCOMPARE(trimText(reader.Process(QString())), QStringLiteral("Found under a mixed-case name."));
    QCOMPARE(trimText(reader.Process(QStringLiteral("NEXT"))), QStringLiteral("The end."));
    QCOMPARE(reader.State(), qsFinished);
}

// Runs after the look-up above: a replacement lasts for the rest of the process.
void TestResourceLookup::replacedResourceWinsOverTheBuiltInOne()
{
    replaceQuestResource(encodeQuestResource(QStringLiteral(
        "<quests><quest><question>Packed.</question></quest></quests>")));
    TQuestReader reader;
    QCOMPARE(trimText(reader.Process(QString())), QStringLiteral("Packed."));
    QCOMPARE(reader.State(), qsFinished);
#ifndef Q_OS_WIN
    QVERIFY(QFile::exists(QStringLiteral(":/QuestFile")));
#endif
}

QTEST_APPLESS_MAIN(TestResourceLookup)
#include "tst_resourcelookup.moc"
