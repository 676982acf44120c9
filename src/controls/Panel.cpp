#include "Panel.h"

#include <QPainter>

TPanel::TPanel(QWidget *parent)
    : QWidget(parent)
{
}

QColor TPanel::color() const
{
    return FColor.isValid() ? FColor : palette().color(QPalette::Button);
}

void TPanel::setColor(const QColor &color)
{
    FColor = color;
    update();
}

void TPanel::setCaption(const QString &caption)
{
    FCaption = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent *)
{
    // The colour is painted, not set in the palette, so that children keep theirs.
    QPainter painter(this);
    painter.fillRect(rect(), color());
    if (!FCaption.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FCaption);
    }
}
