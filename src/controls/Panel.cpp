#include "Panel.h"

#include "Placement.h"

#include <QEvent>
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

bool TPanel::event(QEvent *event)
{
    // A child that changes its size asks its parent to place it again.
    if (event->type() == QEvent::LayoutRequest)
        placeChildren();
    return QWidget::event(event);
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

void TPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void TPanel::placeChildren()
{
    Placement::alignControls(this, rect());
}
