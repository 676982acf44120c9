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
// The same faces built into the program (OSRIC_EMBED_FONTS).
inline constexpr const char *embeddedTahomaFiles[] = {
    ":/fonts/tahoma.ttf",
    ":/fonts/tahomabd.ttf",
};

// Where the window's Tahoma came from.
enum class TWindowFontSource {
    Embedded,    // the faces built into the program
    System,      // the platform's own font database has it (Windows)
    Files,       // fonts-wine's files (tahomaFiles)
    Substituted, // none: "Tahoma" stands for the platform's sans
};

// Makes "Tahoma" available to the application, from the first of: the faces
// built into the program, a Tahoma the platform already has, fonts-wine's
// files; without any, "Tahoma" stands for the platform's sans. Pixel sizes
// stay as the form gives them either way.
TWindowFontSource registerWindowFonts();

// The window's font as MainForm.ui gives it: Tahoma, 11 px.
QFont windowFont();

// What the window is laid out for, shared by the program and the tests: the
// classic unthemed style and the fonts. Call it once after the application
// object exists and before the window is created.
void applyWindowLook();

// The application icon from the icon folder of the pictures, in all its sizes.
QIcon mainIcon();
