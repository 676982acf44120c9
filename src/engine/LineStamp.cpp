/*
 * Builds transcript stamps from a locale. The constructor scans the locale's short time pattern
 * once to set the leading-zero, clock, designator-side and separator fields. time() then assembles
 * hours, minutes and seconds from those fields, format() puts the locale's short date before that
 * time, and line() prefixes text with the result.
 */
#include "LineStamp.h"

namespace {

// Any non-letter in the pattern counts as separator text, so the separator scan below stops at the
// next letter.
bool isPatternLetter(QChar c)
{
    return c.isLetter();
}

} // namespace

TLineStamp::TLineStamp(const QLocale &locale)
    : FLocale(locale),
      FDateFormat(locale.dateFormat(QLocale::ShortFormat)),
      FAmDesignator(locale.amText()),
      FPmDesignator(locale.pmText())
{
    // Read the four settings out of the locale's short time pattern.
    const QString pattern = locale.timeFormat(QLocale::ShortFormat);
    qsizetype hourAt = -1;
    qsizetype designatorAt = -1;
    bool inQuote = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Apostrophes open and close quoted literal text, whose letters are ignored; a doubled
        // apostrophe toggles twice and leaves the state as it was.
        if (c == u'\'') {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if ((c == u'h' || c == u'H') && hourAt < 0) {
            hourAt = i;
            // "HH" gives a leading zero and a single "H" or "h" gives none; only the first hour
            // letter outside quotes is read.
            FHourLeadingZero = i + 1 < pattern.size() && pattern.at(i + 1) == c;
        } else if ((c == u'a' || c == u'A') && designatorAt < 0) {
            designatorAt = i;
        }
    }
    // In Qt patterns "h" is a 12-hour hour only when a designator is present.
    FTwelveHour = designatorAt >= 0;
    // With no hour letter hourAt stays -1, so designatorAt < hourAt is false and the designator
    // goes after the time.
    FDesignatorFirst = FTwelveHour && designatorAt < hourAt;

    // The separator is whatever stands between the hour and the minutes.
    FTimeSeparator = QStringLiteral(":");
    if (hourAt >= 0) {
        qsizetype i = hourAt;
        while (i < pattern.size() && (pattern.at(i) == u'h' || pattern.at(i) == u'H'))
            ++i;
        const qsizetype start = i;
        // Example: in "h.mm AP" the scan passes "h", collects ".", and stops at "m", so the
        // separator is "."; if the next letter is not "m", ":" stays.
        while (i < pattern.size() && !isPatternLetter(pattern.at(i)))
            ++i;
        if (i > start && i < pattern.size() && pattern.at(i) == u'm')
            FTimeSeparator = pattern.mid(start, i - start).remove(u'\'');
    }
}

QString TLineStamp::format(const QDateTime &moment) const
{
    return FLocale.toString(moment.date(), FDateFormat) + u' ' + time(moment.time());
}

QString TLineStamp::line(const QDateTime &moment, const QString &text) const
{
    return format(moment) + QStringLiteral(": ") + text;
}

QString TLineStamp::time(const QTime &time) const
{
    int hour = time.hour();
    if (FTwelveHour) {
        // 13 becomes 1, and both 0 and 12 become 12.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    // Digits in the locale's own numerals, as the date has them.
    const auto twoDigits = [this](int n) {
        return n < 10 ? FLocale.zeroDigit() + FLocale.toString(n) : FLocale.toString(n);
    };
    QString text = FHourLeadingZero ? twoDigits(hour) : FLocale.toString(hour);
    text += FTimeSeparator + twoDigits(time.minute()) + FTimeSeparator + twoDigits(time.second());
    if (!FTwelveHour)
        return text;
    // The designator follows the original 24-hour value, so 12:30 takes the PM text and 0:30 the
    // AM text.
    const QString &designator = time.hour() < 12 ? FAmDesignator : FPmDesignator;
    return FDesignatorFirst ? designator + u' ' + text : text + u' ' + designator;
}
