#include "WindowLook.h"

#include "IconFilesEngine.h"
#include "LayoutError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStyle>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

namespace {

template <size_t N>
bool addFonts(const char *const (&files)[N])
{
    bool added = false;
    for (const char *file : files) {
        const QString path = QString::fromUtf8(file);
        if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
            added = true;
    }
    return added;
}

} // namespace

TWindowFontSource registerWindowFonts()
{
    if (addFonts(embeddedTahomaFiles))
        return TWindowFontSource::Embedded;
    // Asked before the files: a Tahoma of the system must not be shadowed.
    if (QFontDatabase::hasFamily(u"Tahoma"_s))
        return TWindowFontSource::System;
    if (addFonts(tahomaFiles))
        return TWindowFontSource::Files;
    QFont::insertSubstitution(u"Tahoma"_s, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    return TWindowFontSource::Substituted;
}

QFont windowFont()
{
    QFont font(u"Tahoma"_s);
    font.setPixelSize(11);
    return font;
}

void applyWindowLook()
{
    QStyle *classic = QStyleFactory::create(u"Windows"_s);
    if (!classic)
        throw ELayoutError(u"The classic \"Windows\" style is not available"_s);
    QApplication::setStyle(classic);
    registerWindowFonts();
}

// Read when first wanted: nothing asks for a picture of the icon before the
// first frame on most platforms, and decoding seven PNGs costs milliseconds.
QIcon mainIcon()
{
    const QDir folder(u":/MAINICON"_s);
    QStringList files;
    for (const QString &name : folder.entryList(QDir::Files))
        files.append(folder.filePath(name));
    return QIcon(new TIconFilesEngine(files));
}
