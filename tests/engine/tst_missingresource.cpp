#include "QuestError.h"
#include "QuestReader.h"

#include <QTest>

// Built without any quest resource.
class TestMissingResource : public QObject
{
    Q_OBJECT

private slots:
    void readerWithoutResourceIsNotCreated();
};

void TestMissingResource::readerWithoutResourceIsNotCreated()
{
    try {
        TQuestReader reader;
        QFAIL("no error raised");
    } catch (const EResNotFound &error) {
        QCOMPARE(error.message(), QStringLiteral("Resource questfile not found"));
        QCOMPARE(QByteArray(error.what()), QByteArray("Resource questfile not found"));
    }
}

QTEST_APPLESS_MAIN(TestMissingResource)
#include "tst_missingresource.moc"
