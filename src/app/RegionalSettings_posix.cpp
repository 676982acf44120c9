#include "RegionalSettings.h"

#include <QApplication>

// Linux announces no change of the locale to a running program; whoever
// changes it sends QEvent::LocaleChange, which QApplication passes to every
// window.
void watchRegionalSettings(QApplication &application)
{
    Q_UNUSED(application);
}
