#include "Memo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A line and its line end added before the empty last block end in the block
// before it, which the plain layout takes for a change inside the text and
// answers by repainting the whole view. Counting the change up to the empty
// block makes it the append it is: only the new line and that block repaint,
// and a view at the bottom scrolls by what it moved.
class TLinesLayout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        const QTextBlock last = document()->lastBlock();
        if (charsRemoved == 0 && charsAdded > 0 && last.length() == 1 && from + charsAdded == last.position())
            ++charsAdded;
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }
};

} // namespace

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // Set up as the edit sets up its own document.
    auto *lines = new QTextDocument(this);
    auto *layout = new TLinesLayout(lines);
    lines->setDocumentLayout(layout);
    lines->setDefaultFont(font());
    layout->setPaintDevice(viewport());
    // The edit's own document has no width until the first resize; one set
    // now would take the viewport's provisional width, and a line added
    // before the window shows would be wrapped to a width it never has.
    const QSize provisional = viewport()->size();
    viewport()->resize(0, provisional.height());
    setDocument(lines);
    viewport()->resize(provisional);
    updateFrame();
    updateSelectionColours();
}

void TMemo::appendLine(const QString &line)
{
    // The empty block after the last line end takes the new line, and a new
    // empty block follows it.
    QTextCursor end(document());
    end.beginEditBlock();
    end.movePosition(QTextCursor::End);
    end.insertText(line);
    end.insertBlock();
    end.endEditBlock();
}

void TMemo::setHideSelection(bool hide)
{
    FHideSelection = hide;
    updateSelectionColours();
}

int TMemo::borderWidth() const
{
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
}

void TMemo::updateFrame()
{
    // A plain panel frame as wide as band and border keeps scroll bar and text
    // inside both; event() paints band and border in its place.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(FBevel.bandWidth() + borderWidth());
    update();
}

void TMemo::updateSelectionColours()
{
    // The text control draws the selection in the inactive colours while it
    // lacks the focus; making those the plain text colours hides it.
    FUpdatingPalette = true;
    QPalette colours = palette();
    if (FHideSelection) {
        colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Inactive, QPalette::Base));
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Inactive, QPalette::Text));
    } else {
        colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
        colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(colours);
    FUpdatingPalette = false;
}

void TMemo::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange)
        updateFrame();
    if (event->type() == QEvent::PaletteChange && !FUpdatingPalette)
        updateSelectionColours();
    QPlainTextEdit::changeEvent(event);
}

bool TMemo::event(QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return QPlainTextEdit::event(event);
    // The panel frame would vanish under band and border; it is drawn only
    // when the corner between two scroll bars, which the base draws with it,
    // needs painting.
    const bool result = horizontalScrollBar()->isVisible() && verticalScrollBar()->isVisible()
        ? QPlainTextEdit::event(event)
        : true;
    {
        QPainter painter(this);
        FBevel.paint(painter, rect(), palette());
        QStyleOptionFrame frame;
        frame.initFrom(this);
        const int band = FBevel.bandWidth();
        frame.rect = rect().marginsRemoved(QMargins(band, band, band, band));
        frame.lineWidth = borderWidth();
        frame.midLineWidth = 0;
        frame.frameShape = QFrame::StyledPanel;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    }
    return result;
}

void TMemo::keyPressEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}
