#include "Edit.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionFrame>

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // The box paints its border itself, inside the bevel band.
    setFrame(false);
    updateMargins();
}

int TEdit::borderWidth() const
{
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
}

void TEdit::updateMargins()
{
    const int inset = FBevel.bandWidth() + borderWidth();
    setTextMargins(inset, inset, inset, inset);
    update();
}

void TEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange)
        updateMargins();
    QLineEdit::changeEvent(event);
}

void TEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    FBevel.paint(painter, rect(), palette());
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    frame.rect = rect().marginsRemoved(QMargins(FBevel.bandWidth(), FBevel.bandWidth(),
                                                FBevel.bandWidth(), FBevel.bandWidth()));
    frame.lineWidth = borderWidth();
    frame.midLineWidth = 0;
    frame.features = QStyleOptionFrame::None;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
}
