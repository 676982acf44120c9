#pragma once

#include <QString>
#include <QStringView>

// Strips every leading and trailing character whose code is 32 or less:
// blanks, tabs, line breaks and all other control characters.
QString trimText(QStringView text);
