/*
 * Draws one check polyline twice on a transparent 36x18 strip: green in the left half, then grey
 * after translating 18 pixels right.
 */
#include "Canvas.h"
#include "Pictures.h"

#include <QPainter>

QImage drawOkGlyph()
{
    QImage img(36, 18, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF check({{3, 9}, {7, 13}, {15, 4}});
    p.setPen(QPen(QColor(0, 140, 0), 3));
    p.drawPolyline(check);
    p.translate(18, 0);
    p.setPen(QPen(QColor(150, 150, 150), 3));
    p.drawPolyline(check);
    p.end();
    return img;
}
