#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The date and time at the head of a transcript line, in the user's regional
// settings. The time is built from four of those settings (leading zero in
// hours, separator, 12/24-hour clock, designator and its side) rather than
// the locale's own pattern, so that seconds always show.
class TLineStamp
{
public:
    explicit TLineStamp(const QLocale &locale = QLocale());

    QString format(const QDateTime &moment) const;
    // A transcript line: the stamp, ": ", and the text.
    QString line(const QDateTime &moment, const QString &text) const;

private:
    QString time(const QTime &time) const;

    QLocale FLocale;
    QString FDateFormat;
    QString FTimeSeparator;
    QString FAmDesignator;
    QString FPmDesignator;
    bool FHourLeadingZero = true;
    bool FTwelveHour = false;
    bool FDesignatorFirst = false;
};
