/*
 * Tests TGridPanel::sizeCells, which turns "ssAbsolute N" and "ssPercent N" size strings plus a
 * total length into one pixel size per cell. Each data row gives the sizes, the length and the
 * expected list.
 */
#include "GridPanel.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestGridPanel : public QObject
{
    Q_OBJECT

private slots:
    void gridSharesWhatAbsoluteCellsLeave_data();
    void gridSharesWhatAbsoluteCellsLeave();
};

void TestGridPanel::gridSharesWhatAbsoluteCellsLeave_data()
{
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("expected");

    // 627 minus the absolute 70 and 100 leaves 457 for the single percent column.
    QTest::addRow("the one percent column gets what the absolute ones leave")
        << QStringList{u"ssAbsolute 70"_s, u"ssPercent 100"_s, u"ssAbsolute 100"_s} << 627
        << QList<int>{70, 457, 100};
    // 101 split 50/50 gives 50.5 each; the first column is cut to 50 and the last percent column
    // takes the remaining 51.
    QTest::addRow("the last percent column gets what cutting to pixels leaves")
        << QStringList{u"ssPercent 50"_s, u"ssPercent 50"_s} << 101 << QList<int>{50, 51};
    // The shares 1 and 3 add up to 4, so they become 25% and 75% of 100.
    QTest::addRow("percent values are shares, rescaled to add up to 100")
        << QStringList{u"ssPercent 1"_s, u"ssPercent 3"_s} << 100 << QList<int>{25, 75};
    // 111 minus 10 leaves 101. The percent columns get 50 each, and the leftover pixel is not
    // handed to the absolute last column.
    QTest::addRow("what cutting leaves is lost when the last column is absolute")
        << QStringList{u"ssPercent 50"_s, u"ssPercent 50"_s, u"ssAbsolute 10"_s} << 111
        << QList<int>{50, 50, 10};
    // 80 is more than 50, so the percent column gets 0 rather than a negative size, while the
    // absolute column keeps its 80.
    QTest::addRow("absolute columns wider than the panel leave nothing to share")
        << QStringList{u"ssAbsolute 80"_s, u"ssPercent 100"_s} << 50 << QList<int>{80, 0};
}

void TestGridPanel::gridSharesWhatAbsoluteCellsLeave()
{
    QFETCH(QStringList, sizes);
    QFETCH(int, length);
    QFETCH(QList<int>, expected);
    QCOMPARE(TGridPanel::sizeCells(sizes, length), expected);
}

QTEST_MAIN(TestGridPanel)
#include "tst_gridpanel.moc"
