#pragma once

#include <QString>
#include <QStringView>

// Strips every leading and trailing character whose code is 32 or less:
// blanks, tabs, line breaks and all other control characters.
QString trimText(QStringView text);

// An answer as the reader compares it: trimmed, then lower-cased by Unicode's
// default rule, in every locale alike. Typed input and an answer's value both
// go through it.
QString normalizedAnswer(QStringView text);

// Whether a normalized answer value accepts every input ("$any" written in
// any letter case, with or without blanks around it).
bool isWildcard(QStringView normalized);
