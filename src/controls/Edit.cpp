#include "Edit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QPainter>
#include <QStyleOptionFrame>

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // The box paints its border itself, inside the bevel band.
    setFrame(false);
    updateMargins();
    connect(this, &QLineEdit::textChanged, this, &TEdit::updateCaretBlinking);
}

namespace {

// The caret's blink is an application-wide setting; boxes holding a long text
// hold it at zero together, and the last of them to let go puts it back.
int steadyCarets = 0;
int blinkTime = 0;

} // namespace

TEdit::~TEdit()
{
    if (FSteadyCaret && --steadyCarets == 0)
        QGuiApplication::styleHints()->setCursorFlashTime(blinkTime);
}

void TEdit::updateCaretBlinking()
{
    const bool steady = text().size() > kSteadyCaretLength;
    if (steady == FSteadyCaret)
        return;
    FSteadyCaret = steady;
    QStyleHints *hints = QGuiApplication::styleHints();
    if (steady) {
        if (steadyCarets++ == 0) {
            blinkTime = hints->cursorFlashTime();
            // The caret then stands, shown, and nothing is drawn while the box is idle.
            hints->setCursorFlashTime(0);
        }
    } else if (--steadyCarets == 0) {
        hints->setCursorFlashTime(blinkTime);
    }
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
