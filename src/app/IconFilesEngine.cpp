#include "IconFilesEngine.h"

#include "PicturePixels.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>

using namespace Qt::StringLiterals;

// Every answer comes from the icon that QIcon::addFile builds, through calls
// that hand the engine's arguments on unchanged: a device pixel ratio of 1
// makes QIcon::pixmap ask its engine for exactly the size given.

TIconFilesEngine::TIconFilesEngine(QStringList files)
    : FFiles(std::move(files))
{
}

QIcon &TIconFilesEngine::loaded()
{
    if (!FLoaded) {
        // The build's copy of a file has its pixels without decoding.
        for (const QString &file : std::as_const(FFiles)) {
            QImage copy = pictureCopy(file);
            if (copy.isNull())
                FIcon.addFile(file);
            else
                FIcon.addPixmap(QPixmap::fromImage(std::move(copy)));
        }
        FLoaded = true;
    }
    return FIcon;
}

void TIconFilesEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
}

// The pixmap an engine gives for a size has the size that it reports for it.
QSize TIconFilesEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().pixmap(size, 1.0, mode, state).size();
}

QPixmap TIconFilesEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().pixmap(size, 1.0, mode, state);
}

// QIcon asks for size / scale at scale, and hands the engine size back.
QPixmap TIconFilesEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    if (!(scale > 1.0))
        return pixmap(size, mode, state);
    return loaded().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
}

void TIconFilesEngine::addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state)
{
    loaded().addPixmap(pixmap, mode, state);
}

void TIconFilesEngine::addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    loaded().addFile(fileName, size, mode, state);
}

QList<QSize> TIconFilesEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return loaded().availableSizes(mode, state);
}

// QIcon::addFile leaves out a file that no image reader recognises; telling
// that takes a look at the file's first bytes, not a decoding, and a file
// with a copy from the build needs no look at all.
bool TIconFilesEngine::isNull()
{
    if (FLoaded)
        return FIcon.isNull();
    return std::none_of(FFiles.cbegin(), FFiles.cend(), [](const QString &file) {
        return QFile::exists(pictureCopyPath(file)) || QImageReader(file).canRead();
    });
}

QString TIconFilesEngine::key() const
{
    return u"TIconFilesEngine"_s;
}

QIconEngine *TIconFilesEngine::clone() const
{
    return new TIconFilesEngine(*this);
}
