/*
 * Draws a square monitor icon on transparency, scaled to the size given: a grey screen with a blue
 * circle. The tab image is its 16-pixel form.
 */
#include "Canvas.h"
#include "Pictures.h"

#include <QPainter>

QImage drawTabImage() { return drawIcon(16); }

QImage drawIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 40, 50));
    p.setBrush(QColor(200, 200, 210));
    // Half-pixel offsets keep the one-pixel outline on pixel centres.
    p.drawRect(QRectF(0.5, 1.5, size - 1, size * 0.7));
    p.setBrush(QColor(40, 100, 220));
    p.drawEllipse(QRectF(size * 0.3, size * 0.2, size * 0.4, size * 0.4));
    p.end();
    return img;
}
