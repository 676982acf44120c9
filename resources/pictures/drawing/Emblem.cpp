/*
 * Fills an opaque 72x84 dark brown image and draws the white logo mark, 44 units, antialiased.
 */
#include "Canvas.h"
#include "Logo.h"
#include "Noise.h"
#include "Pictures.h"

#include <QPainter>

QImage drawEmblem()
{
    QImage img(72, 84, QImage::Format_RGB32);
    img.fill(QColor(48, 34, 22));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(Logo::mark(QPointF(10, 34), 44), Qt::white);
    p.end();
    return img;
}
