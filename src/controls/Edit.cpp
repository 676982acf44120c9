#include "Edit.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QLabel>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

using namespace Qt::StringLiterals;

TEdit::TEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // The box paints its border itself, inside the bevel band.
    setFrame(false);
    updateMargins();
    connect(this, &QLineEdit::textChanged, this, &TEdit::updateCaretBlinking);
    connect(this, &QLineEdit::inputRejected, this, [this] {
        if (text().size() >= maxLength())
            showCutNote();
    });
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

void TEdit::showCutNote()
{
    // A paste past the longest text keeps its first part; a key typed there is
    // dropped. Either way the player is told, rather than finding out later.
    // Not a QToolTip: that one goes at the release of the V of Ctrl+V.
    if (!FCutNote) {
        FCutNote = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        FCutNote->setPalette(QToolTip::palette());
        FCutNote->setFont(QToolTip::font());
        FCutNote->setFrameShape(QFrame::Box);
        FCutNote->setMargin(2);
        FCutNoteTimer = new QTimer(this);
        FCutNoteTimer->setSingleShot(true);
        connect(FCutNoteTimer, &QTimer::timeout, FCutNote, &QWidget::hide);
        // Once the text is short again (sent, or cut by hand) the note is past.
        connect(this, &QLineEdit::textChanged, this, [this](const QString &now) {
            if (now.size() < maxLength())
                FCutNote->hide();
        });
    }
    FCutNote->setText(u"Ответ может быть не длиннее %1 знаков; лишнее не вставлено."_s
                          .arg(QLocale(QLocale::Russian).toString(maxLength())));
    FCutNote->adjustSize();
    FCutNote->move(mapToGlobal(QPoint(0, height())));
    FCutNote->show();
    FCutNote->raise();
    FCutNoteTimer->start(kCutNoteTime);
}

void TEdit::insertFitting(const QString &text)
{
    // Cut before the line control sees it: told to cut, it copies the rest of
    // the text once for every character it keeps.
    const qsizetype room = maxLength() - (this->text().size() - selectedText().size());
    if (text.size() <= room) {
        insert(text);
        return;
    }
    insert(text.left(std::max<qsizetype>(room, 0)));
    showCutNote();
}

void TEdit::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly() || !isEnabled())
        return;
    insertFitting(QGuiApplication::clipboard()->text(mode));
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Paste) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // X's middle-button paste of the primary selection.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::dropEvent(QDropEvent *event)
{
    if (isReadOnly() || !event->mimeData()->hasText() || event->source() == this) {
        QLineEdit::dropEvent(event);
        return;
    }
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insertFitting(event->mimeData()->text());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction *paste = menu->findChild<QAction *>(u"edit-paste"_s)) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->popup(event->globalPos());
}

QString TEdit::cutNote() const
{
    return FCutNote && FCutNote->isVisible() ? FCutNote->text() : QString();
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
