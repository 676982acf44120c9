/*
 * Shows a picture and keeps a scaled copy for stretched painting. setPicture drops the copy, so
 * the next stretched paint scales again. The copy is rebuilt whenever the control's size in device
 * pixels differs from the copy's size.
 */
#include "Image.h"

#include <QPainter>

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
}

void TImage::setPicture(const QPixmap &picture)
{
    FPicture = picture;
    // Without clearing the copy, a new picture at the same size would keep showing the old pixels.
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
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TImage::adjustToPicture()
{
    // A null picture leaves the control's size as it is.
    if (FAutoSize && !FPicture.isNull()) {
        resize(FPicture.size());
        updateGeometry();
    }
}

void TImage::paintEvent(QPaintEvent *)
{
    if (FPicture.isNull())
        return;
    QPainter painter(this);
    if (!FStretch) {
        painter.drawPixmap(0, 0, FPicture);
        return;
    }
    // Scaled once per size in device pixels, so that a high-density screen gets
    // the picture's detail rather than an enlarged small copy.
    const qreal ratio = devicePixelRatioF();
    // A 200x100 control at ratio 1.5 scales the picture to 300x150.
    const QSize target = (QSizeF(size()) * ratio).toSize();
    if (FScaled.size() != target) {
        FScaled = stretched(FPicture, target);
        FScaled.setDevicePixelRatio(ratio);
    }
    painter.drawPixmap(0, 0, FScaled);
}
