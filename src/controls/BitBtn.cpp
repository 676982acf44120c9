#include "BitBtn.h"

#include "PicturePixels.h"

#include <QKeyEvent>
#include <QPalette>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

TBitBtn::TBitBtn(QWidget *parent)
    : QPushButton(parent)
{
}

void TBitBtn::ClickEvenIfDisabled()
{
    emit clicked(isChecked());
}

void TBitBtn::setKind(TBitBtnKind kind)
{
    FKind = kind;
    if (kind == bkOK) {
        setText(u"OK"_s);
        setGlyph(loadPicture(u":/glyphs/BBOK"_s));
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

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor &colour)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

QColor TBitBtn::readableDark(const QPalette &palette)
{
    // The palette's dark grey, darkened as far as it takes to stand out from
    // the face at 3:1.
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    QColor dark = palette.color(QPalette::Active, QPalette::Dark);
    for (int step = 0; step < 32 && contrast(dark, face) < 3.0; ++step)
        dark = dark.darker(110);
    return dark;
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
        // The classic disabled caption: crisp, a white emboss a pixel below and
        // right, the dark grey on top. The disabled group's own colours are too
        // pale to read on the face, so the active ones are used.
        QFont crisp = font();
        crisp.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(crisp);
        painter.setPen(palette().color(QPalette::Active, QPalette::Light));
        painter.drawText(caption.translated(1, 1), flags, text());
        painter.setPen(readableDark(palette()));
        painter.drawText(caption, flags, text());
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
