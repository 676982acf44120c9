/*
 * Measures and paints a TBevel. paint draws the outer cut first at the edge of outerRect, then the
 * inner cut inside it. Each cut is drawn as width nested one-pixel rings, and the rectangle
 * shrinks by one pixel after each ring, so the two cuts together fill bandWidth pixels.
 */
#include "Bevel.h"

#include <QPainter>
#include <QPalette>
#include <QRect>

int TBevel::bandWidth() const
{
    if (kind == bkNone)
        return 0;
    // With width 2 and both cuts set, the band is 4 pixels; with one cut set to bvNone, it is 2.
    return (outer != bvNone ? width : 0) + (inner != bvNone ? width : 0);
}

void TBevel::paint(QPainter &painter, const QRect &outerRect, const QPalette &palette) const
{
    if (kind == bkNone)
        return;
    QRect edge = outerRect;
    for (const TBevelCut cut : {outer, inner}) {
        if (cut == bvNone)
            continue;
        const QColor light = palette.color(QPalette::Light);
        const QColor shadow = palette.color(QPalette::Dark);
        const QColor topLeft = cut == bvRaised ? light : shadow;
        const QColor bottomRight = cut == bvRaised ? shadow : light;
        for (int i = 0; i < width; ++i) {
            painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), topLeft);
            painter.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), topLeft);
            painter.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), bottomRight);
            // Starting one pixel lower keeps the top-right corner in the top-left colour.
            painter.fillRect(QRect(edge.right(), edge.top() + 1, 1, edge.height() - 1), bottomRight);
            edge.adjust(1, 1, -1, -1);
        }
    }
}
