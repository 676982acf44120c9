#include "Image.h"

#include "PicturePixels.h"

#include <QPainter>

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
}

QPixmap TImage::picture() const
{
    if (!FPictureRead && !FPictureFile.isEmpty()) {
        FPicture = loadPicture(FPictureFile);
        FPictureRead = true;
    }
    return FPicture;
}

void TImage::setPicture(const QPixmap &picture)
{
    FPictureFile.clear();
    FPicture = picture;
    FScaled = QPixmap();
    adjustToPicture();
    update();
}

void TImage::setPictureFile(const QString &file)
{
    FPictureFile = file;
    FPicture = QPixmap();
    FPictureRead = false;
    FScaled = QPixmap();
    adjustToPicture();
    update();
}

void TImage::setStretch(bool stretch)
{
    FStretch = stretch;
    update();
}

void TImage::setAutoSize(bool autoSize)
{
    FAutoSize = autoSize;
    adjustToPicture();
}

QPixmap TImage::stretched(const QPixmap &picture, const QSize &size)
{
    return QPixmap::fromImage(stretched(picture.toImage(), size));
}

// The build's copies are made with this very call.
QImage TImage::stretched(const QImage &picture, const QSize &size)
{
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TImage::adjustToPicture()
{
    if (FAutoSize && hasPicture()) {
        const QPixmap natural = picture();
        if (natural.isNull())
            return;
        resize(natural.size());
        updateGeometry();
    }
}

void TImage::paintEvent(QPaintEvent *)
{
    if (!hasPicture())
        return;
    QPainter painter(this);
    if (!FStretch) {
        const QPixmap natural = picture();
        if (!natural.isNull())
            painter.drawPixmap(0, 0, natural);
        return;
    }
    // Scaled once per size in device pixels, so that a high-density screen gets
    // the picture's detail rather than an enlarged small copy.
    const qreal ratio = devicePixelRatioF();
    const QSize target = (QSizeF(size()) * ratio).toSize();
    if (FScaled.size() != target) {
        QImage copy = pictureCopy(FPictureFile, target);
        if (!copy.isNull()) {
            FScaled = QPixmap::fromImage(std::move(copy));
        } else {
            const QPixmap natural = picture();
            if (natural.isNull())
                return;
            FScaled = stretched(natural, target);
        }
        FScaled.setDevicePixelRatio(ratio);
    }
    painter.drawPixmap(0, 0, FScaled);
}
