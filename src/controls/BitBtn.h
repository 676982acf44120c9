#pragma once

#include <QPixmap>
#include <QPushButton>

// A push button with a glyph left of its caption. The glyph strip holds
// numGlyphs square images side by side: enabled, then disabled. Glyph and
// caption are centred together (margin -1) with spacing pixels between them;
// a disabled button shows the disabled image and an embossed caption. A kind
// other than bkCustom supplies caption, glyph and the default flag. Enter is
// left to the window, which decides which button it clicks.
class TBitBtn : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(TBitBtnKind kind READ kind WRITE setKind)
    Q_PROPERTY(QPixmap glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(int numGlyphs READ numGlyphs WRITE setNumGlyphs)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(int margin READ margin WRITE setMargin)

public:
    enum TBitBtnKind { bkCustom, bkOK };
    Q_ENUM(TBitBtnKind)

    explicit TBitBtn(QWidget *parent = nullptr);

    TBitBtnKind kind() const { return FKind; }
    void setKind(TBitBtnKind kind);
    QPixmap glyph() const { return FGlyph; }
    void setGlyph(const QPixmap &glyph);
    int numGlyphs() const { return FNumGlyphs; }
    void setNumGlyphs(int count);
    int spacing() const { return FSpacing; }
    void setSpacing(int spacing);
    int margin() const { return FMargin; }
    void setMargin(int margin);

    // A click made in code: runs the click handlers whether or not the button
    // is enabled, unlike QAbstractButton::click().
    void ClickEvenIfDisabled();

    // The image of the strip drawn in the button's present state.
    QPixmap currentGlyph() const;
    // The colour of a disabled caption: readable on the face of palette.
    static QColor readableDark(const QPalette &palette);

    // Where glyph and caption stand in an unpressed button.
    QRect glyphRect() const;
    QRect captionRect() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QSize glyphSize() const;
    int contentLeft() const;

    TBitBtnKind FKind = bkCustom;
    QPixmap FGlyph;
    int FNumGlyphs = 1;
    int FSpacing = 4;
    int FMargin = -1;
};
