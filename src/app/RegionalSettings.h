#pragma once

class QApplication;

// Has the windows of application hear of a change of the user's regional
// settings as QEvent::LocaleChange, with QLocale() giving the new settings.
void watchRegionalSettings(QApplication &application);
