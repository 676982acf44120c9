#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

// The Tahoma faces that fonts-wine installs outside fontconfig's folders, so
// Qt does not find them by itself.
inline constexpr const char *tahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

// Registers the Tahoma files that are present with the application's font
// database; without them "Tahoma" stands for the platform's sans. Pixel sizes
// stay as the form gives them either way. True when Tahoma itself is there.
bool registerWindowFonts();

// The window's font as MainForm.ui gives it: Tahoma, 11 px.
QFont windowFont();

// What the window is laid out for, shared by the program and the tests: the
// classic unthemed style and the fonts. Call it once after the application
// object exists and before the window is created.
void applyWindowLook();

// The application icon from the icon folder of the pictures, in all its sizes.
QIcon mainIcon();
