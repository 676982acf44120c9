#include "Shape.h"

#include <QPainter>

TShape::TShape(QWidget *parent)
    : QWidget(parent)
{
}

void TShape::setPenColor(const QColor &color)
{
    FPenColor = color;
    update();
}

void TShape::setPenWidth(int width)
{
    FPenWidth = width;
    update();
}

void TShape::setBrushColor(const QColor &color)
{
    FBrushColor = color;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    // The pen is laid inside the edge as bands, so a shape no higher than the
    // pen comes out as a solid line instead of a stroked path.
    QPainter painter(this);
    painter.fillRect(rect(), FPenColor);
    const QRect inside = rect().adjusted(FPenWidth, FPenWidth, -FPenWidth, -FPenWidth);
    if (inside.isValid())
        painter.fillRect(inside, FBrushColor);
}
