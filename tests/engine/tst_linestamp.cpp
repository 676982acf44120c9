/*
 * Checks that TLineStamp turns a moment into a stamp made of a locale's short date and its time
 * with seconds, and that line() puts that stamp in front of a text. Each data function feeds rows
 * to its paired test. Each row is a locale or a time plus the expected string. The test builds a
 * fresh TLineStamp and compares one formatted string. The rows cover day order, leading zeros,
 * time separators, where the designator goes, and the twelve-hour wrap.
 */
#include "LineStamp.h"

#include <QTest>

class TestLineStamp : public QObject
{
    Q_OBJECT

private slots:
    void followsRegionalSettings_data();
    void followsRegionalSettings();
    void twelveHourClockWrapsHours_data();
    void twelveHourClockWrapsHours();
    void lineIsStampColonText();
};

void TestLineStamp::followsRegionalSettings_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");

    // Day, month, hour and second are all single digits here, so each row shows whether its locale
    // pads them with zeros.
    const QDateTime morning(QDate(2026, 3, 7), QTime(6, 5, 9));
    const QDateTime evening(QDate(2026, 12, 16), QTime(21, 40, 0));

    QTest::addRow("Russian: day first, 24-hour clock with leading zero")
        << u"ru_RU"_qs << morning << u"07.03.2026 06:05:09"_qs;
    QTest::addRow("US English: no leading zero, designator after the time")
        << u"en_US"_qs << morning << u"3/7/26 6:05:09 AM"_qs;
    QTest::addRow("US English in the evening gets the afternoon designator")
        << u"en_US"_qs << evening << u"12/16/26 9:40:00 PM"_qs;
    QTest::addRow("Korean puts the designator before the time")
        << u"ko_KR"_qs << evening << u"26. 12. 16. 오후 9:40:00"_qs;
    QTest::addRow("Finnish separates the time with a dot and drops the hour's zero")
        << u"fi_FI"_qs << morning << u"7.3.2026 6.05.09"_qs;
    QTest::addRow("Danish keeps the hour's zero with a dot separator")
        << u"da_DK"_qs << morning << u"07.03.2026 06.05.09"_qs;
    QTest::addRow("Russian settings run a 24-hour clock")
        << u"ru_RU"_qs << QDateTime(QDate(2025, 12, 16), QTime(23, 59, 59)) << u"16.12.2025 23:59:59"_qs;
    QTest::addRow("a pattern that already has seconds gets them once")
        << u"C"_qs << morning << u"7 Mar 2026 06:05:09"_qs;
}

void TestLineStamp::followsRegionalSettings()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);

    QCOMPARE(TLineStamp(QLocale(locale)).format(moment), expected);
}

void TestLineStamp::twelveHourClockWrapsHours_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    // Hours 0 and 12 both show as 12, and only the designator tells them apart.
    QTest::addRow("midnight shows as twelve before noon") << QTime(0, 0, 0) << u"12:00:00 AM"_qs;
    QTest::addRow("the last second before noon") << QTime(11, 59, 59) << u"11:59:59 AM"_qs;
    QTest::addRow("noon shows as twelve after noon") << QTime(12, 0, 0) << u"12:00:00 PM"_qs;
    QTest::addRow("one in the afternoon shows as one") << QTime(13, 1, 2) << u"1:01:02 PM"_qs;
}

void TestLineStamp::twelveHourClockWrapsHours()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);

    // The date is fixed at 2 January 2026, which en_US writes as 1/2/26, so only the time part
    // differs between rows.
    const QString stamp = TLineStamp(QLocale(u"en_US"_qs)).format(QDateTime(QDate(2026, 1, 2), time));
    QCOMPARE(stamp, u"1/2/26 "_qs + expected);
}

void TestLineStamp::lineIsStampColonText()
{
    const QDateTime moment(QDate(2025, 1, 2), QTime(3, 4, 5));
    // The text keeps its double space and trailing space, so line must join the stamp, a colon and
    // a space, and the text with nothing trimmed.
    QCOMPARE(TLineStamp(QLocale(u"ru_RU"_qs)).line(moment, u"Vemo -  ветер "_qs),
             u"02.01.2025 03:04:05: Vemo -  ветер "_qs);
}

// Builds a main that runs these slots under a console application, with no GUI.
QTEST_GUILESS_MAIN(TestLineStamp)
#include "tst_linestamp.moc"
