#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes. A name from the command line keeps each byte that
// is not UTF-8 as the lone surrogate U+DC80 + byte, so that it can be opened
// again exactly; fileNameBytes() gives the bytes back.
QString fileNameFromArgument(const char *argument);
QByteArray fileNameBytes(const QString &name);

// A name as messages show it: as it is when that is unambiguous, otherwise
// in single quotes with C escapes (\n, \t, \xNN for a byte that is not
// UTF-8, \\ and \'), so that a line break in a name cannot fake a line.
QString shownFileName(const QString &name);
