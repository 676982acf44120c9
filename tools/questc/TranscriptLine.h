#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The stamp the chat window puts before every transcript line: the short
// date, one blank, and the time with seconds built from the locale's hour
// style, time separator and AM/PM designator.
QString transcriptStamp(const QDateTime &moment, const QLocale &locale);

// stamp, ": ", text
QString transcriptLine(const QDateTime &moment, const QLocale &locale, const QString &text);
