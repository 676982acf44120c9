#pragma once

#include "Bevel.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// A single-line edit box with the style's sunken border drawn inside an
// optional bevel band.
class TEdit : public QLineEdit
{
    Q_OBJECT
    OSRIC_BEVEL_PROPERTIES

public:
    explicit TEdit(QWidget *parent = nullptr);

    TBevel::TBevelKind bevelKind() const { return FBevel.kind; }
    void setBevelKind(TBevel::TBevelKind kind);
    TBevel::TBevelCut bevelInner() const { return FBevel.inner; }
    void setBevelInner(TBevel::TBevelCut cut);
    TBevel::TBevelCut bevelOuter() const { return FBevel.outer; }
    void setBevelOuter(TBevel::TBevelCut cut);
    int bevelWidth() const { return FBevel.width; }
    void setBevelWidth(int width);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int borderWidth() const;
    void updateMargins();

    TBevel FBevel;
};

// A multi-line text box with the same border and bevel. It takes Enter for
// itself, so the window never sends from it. With hideSelection its selection
// shows only while it has the focus.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT
    OSRIC_BEVEL_PROPERTIES
    Q_PROPERTY(bool hideSelection READ hideSelection WRITE setHideSelection)

public:
    explicit TMemo(QWidget *parent = nullptr);

    TBevel::TBevelKind bevelKind() const { return FBevel.kind; }
    void setBevelKind(TBevel::TBevelKind kind);
    TBevel::TBevelCut bevelInner() const { return FBevel.inner; }
    void setBevelInner(TBevel::TBevelCut cut);
    TBevel::TBevelCut bevelOuter() const { return FBevel.outer; }
    void setBevelOuter(TBevel::TBevelCut cut);
    int bevelWidth() const { return FBevel.width; }
    void setBevelWidth(int width);

    bool hideSelection() const { return FHideSelection; }
    void setHideSelection(bool hide);

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int borderWidth() const;
    void updateFrame();
    void updateSelectionColours();

    TBevel FBevel;
    bool FHideSelection = true;
    bool FUpdatingPalette = false;
};
