/*
 * Checks the two helpers that questc play uses to stamp transcript lines. transcriptStamp gets one
 * fixed date with varying times and locales, and must give that locale's short date and time with
 * seconds always present. transcriptLine must join that stamp, a colon and a space, and the text
 * unchanged.
 */
#include "TranscriptLine.h"

#include <QTest>

// The stamp that questc play writes, which must read as the window's own.
class TestTranscriptLine : public QObject
{
    Q_OBJECT

private slots:
    void stampFollowsTheRegionalSettings_data();
    void stampFollowsTheRegionalSettings();
    void lineIsStampColonText();
};

// The rows cover a 24-hour clock with a leading zero, a 12-hour clock at midnight, noon and
// afternoon, a period as the time separator, and a day-period designator placed before the time.
void TestTranscriptLine::stampFollowsTheRegionalSettings_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("stamp");

    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);

    QTest::addRow("Russian settings keep a leading zero in the hour")
        << russian << QTime(6, 5, 9) << u"16.12.2025 06:05:09"_qs;
    QTest::addRow("Russian settings run a 24-hour clock")
        << russian << QTime(23, 59, 59) << u"16.12.2025 23:59:59"_qs;
    QTest::addRow("American settings add seconds to a pattern without them")
        << american << QTime(6, 5, 9) << u"12/16/25 6:05:09 AM"_qs;
    QTest::addRow("American settings show the hours after noon from 1")
        << american << QTime(18, 0, 0) << u"12/16/25 6:00:00 PM"_qs;
    QTest::addRow("American settings show midnight as 12 AM")
        << american << QTime(0, 30, 0) << u"12/16/25 12:30:00 AM"_qs;
    QTest::addRow("American settings show noon as 12 PM")
        << american << QTime(12, 0, 1) << u"12/16/25 12:00:01 PM"_qs;
    QTest::addRow("Finnish settings separate the time with a period")
        << finnish << QTime(6, 5, 9) << u"16.12.2025 6.05.09"_qs;
    QTest::addRow("Korean settings put the designator first")
        << korean << QTime(18, 5, 9) << u"25. 12. 16. 오후 6:05:09"_qs;
}

void TestTranscriptLine::stampFollowsTheRegionalSettings()
{
    QFETCH(QLocale, locale);
    QFETCH(QTime, time);
    QFETCH(QString, stamp);

    // The date is fixed at 16 December 2025, so only the locale and the time decide the expected
    // text.
    QCOMPARE(transcriptStamp(QDateTime(QDate(2025, 12, 16), time), locale), stamp);
}

void TestTranscriptLine::lineIsStampColonText()
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QDateTime moment(QDate(2025, 1, 2), QTime(3, 4, 5));
    // The double space and the trailing space in the text come through untouched, so the line does
    // no trimming.
    QCOMPARE(transcriptLine(moment, russian, u"Vemo -  ветер "_qs), u"02.01.2025 03:04:05: Vemo -  ветер "_qs);
}

QTEST_GUILESS_MAIN(TestTranscriptLine)
#include "tst_transcriptline.moc"
