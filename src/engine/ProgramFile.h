#pragma once

#include <QString>

// The program's name as it was called, without directories, for messages.
QString programShortName();
