#include "BitBtn.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

using namespace Qt::StringLiterals;

TBitBtn::TBitBtn(QWidget *parent)
    : QPushButton(parent)
{
}

void TBitBtn::Click()
{
    emit clicked(isChecked());
}

void TBitBtn::setKind(TBitBtnKind kind)
{
    FKind = kind;
    if (kind == bkOK) {
        setText(u"OK"_s);
        setGlyph(QPixmap(u":/glyphs/BBOK"_s));
        setNumGlyphs(2);
        setDefault(true);
    }
}

void TBitBtn::setGlyph(const QPixmap &glyph)
{
    FGlyph = glyph;
    update();
}

void TBitBtn::setNumGlyphs(int count)
{
    FNumGlyphs = std::max(1, count);
    update();
}

void TBitBtn::setSpacing(int spacing)
{
    FSpacing = spacing;
    update();
}

void TBitBtn::setMargin(int margin)
{
    FMargin = margin;
    update();
}

QSize TBitBtn::glyphSize() const
{
    if (FGlyph.isNull())
        return {};
    return QSize(FGlyph.width() / FNumGlyphs, FGlyph.height());
}

QPixmap TBitBtn::currentGlyph() const
{
    if (FGlyph.isNull())
        return {};
    // A strip of one image has no disabled image; it is drawn as it is.
    const int index = !isEnabled() && FNumGlyphs > 1 ? 1 : 0;
    const QSize size = glyphSize();
    return FGlyph.copy(index * size.width(), 0, size.width(), size.height());
}

int TBitBtn::contentLeft() const
{
    if (FMargin >= 0)
        return FMargin;
    const int captionWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
    const int between = !FGlyph.isNull() && !text().isEmpty() ? FSpacing : 0;
    return (width() - (glyphSize().width() + between + captionWidth)) / 2;
}

QRect TBitBtn::glyphRect() const
{
    const QSize size = glyphSize();
    return QRect(QPoint(contentLeft(), (height() - size.height()) / 2), size);
}

QRect TBitBtn::captionRect() const
{
    const QFontMetrics metrics = fontMetrics();
    const int left = contentLeft() + (FGlyph.isNull() ? 0 : glyphSize().width() + FSpacing);
    return QRect(left, (height() - metrics.height()) / 2, metrics.horizontalAdvance(text()),
                 metrics.height());
}

void TBitBtn::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TBitBtn::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // A pressed button's face moves down and right by a pixel.
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint();
    if (!FGlyph.isNull())
        painter.drawPixmap(glyphRect().topLeft() + shift, currentGlyph());

    const QRect caption = captionRect().translated(shift);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(caption, flags, text());
    } else {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(caption.translated(1, 1), flags, text());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawText(caption, flags, text());
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
