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

QTEST_APPLESS_MAIN(TestResourceLookup)
#include "tst_resourcelookup.moc"
