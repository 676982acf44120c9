/*
 * Builds the chat window's transcript stamp from a locale. timeStyle scans the locale's short time
 * pattern for the first hour letter, any AM/PM letter and what lies between the hour and the
 * minutes. transcriptStamp then formats the time itself, always with seconds, after the short
 * date.
 */
#include "TranscriptLine.h"

// The window's own stamp lives with the window; questc depends on the engine
// alone, so it builds the same stamp from the same four settings here.

namespace {

// These defaults (24-hour, leading zero, ":") are kept for a pattern that has no hour letter.
struct TTimeStyle
{
    bool leadingZeroHour = true;
    bool twelveHour = false;
    bool designatorFirst = false;
    QString separator = QStringLiteral(":");
};

TTimeStyle timeStyle(const QString &pattern)
{
    TTimeStyle style;
    qsizetype hourAt = -1;
    qsizetype designatorAt = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Text between quotes is literal, so letters inside it are not taken as hour or
        // designator.
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if ((c == u'h' || c == u'H') && hourAt < 0) {
            hourAt = i;
            // "HH" or "hh" gives a leading zero; a single "H" or "h" does not.
            style.leadingZeroHour = i + 1 < pattern.size() && pattern.at(i + 1) == c;
        } else if ((c == u'a' || c == u'A') && designatorAt < 0) {
            designatorAt = i;
        }
    }
    style.twelveHour = designatorAt >= 0;
    // In "AP h:mm" the designator comes first. With no hour letter, hourAt is -1 and the
    // designator goes after.
    style.designatorFirst = style.twelveHour && designatorAt < hourAt;

    if (hourAt >= 0) {
        qsizetype i = hourAt;
        while (i < pattern.size() && (pattern.at(i) == u'h' || pattern.at(i) == u'H'))
            ++i;
        const qsizetype start = i;
        // The separator is the run of non-letters after the hour letters, and it counts only when
        // an 'm' follows at once: "h.mm" gives ".", with quotes removed.
        while (i < pattern.size() && !pattern.at(i).isLetter())
            ++i;
        if (i > start && i < pattern.size() && pattern.at(i) == u'm')
            style.separator = pattern.mid(start, i - start).remove(u'\'');
    }
    return style;
}

} // namespace

QString transcriptStamp(const QDateTime &moment, const QLocale &locale)
{
    const TTimeStyle style = timeStyle(locale.timeFormat(QLocale::ShortFormat));
    const QTime time = moment.time();
    // Numbers below 10 are padded with the locale's own zero digit.
    const auto twoDigits = [&locale](int n) {
        return n < 10 ? locale.zeroDigit() + locale.toString(n) : locale.toString(n);
    };

    int hour = time.hour();
    if (style.twelveHour) {
        // Hour 0 becomes 12 and 13 becomes 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    QString clock = style.leadingZeroHour ? twoDigits(hour) : locale.toString(hour);
    clock += style.separator + twoDigits(time.minute()) + style.separator + twoDigits(time.second());
    if (style.twelveHour) {
        // The original 0–23 hour decides AM or PM. With "h:mm AP", 13:05:09 and a pmText of "PM",
        // this gives "1:05:09 PM".
        const QString designator = time.hour() < 12 ? locale.amText() : locale.pmText();
        clock = style.designatorFirst ? designator + u' ' + clock : clock + u' ' + designator;
    }
    return locale.toString(moment.date(), locale.dateFormat(QLocale::ShortFormat)) + u' ' + clock;
}

QString transcriptLine(const QDateTime &moment, const QLocale &locale, const QString &text)
{
    return transcriptStamp(moment, locale) + QStringLiteral(": ") + text;
}
