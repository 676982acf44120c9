#include "QuestReader.h"
#include "TextUtil.h"

#include <QFile>
#include <QTest>

// Carries its own resource, stored as ":/QuestFile", beside a decoy ":/questfile.bak".
class TestResourceLookup : public QObject
{
    Q_OBJECT

private slots:
    void resourceNameIgnoresLetterCase();
    void replacedResourceWinsOverTheBuiltInOne();
};

void TestResourceLookup::resourceNameIgnoresLetterCase()
{
    QVERIFY(QFile::exists(QStringLiteral(":/QuestFile")));
    QVERIFY(!QFile::exists(QStringLiteral(":/questfile")));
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
    QVERIFY(QFile::exists(QStringLiteral(":/QuestFile")));
}

QTEST_APPLESS_MAIN(TestResourceLookup)
#include "tst_resourcelookup.moc"
