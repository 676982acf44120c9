#pragma once

#include "Bevel.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// A single-line edit box with the style's sunken border drawn inside an
// optional bevel band.
class TEdit : public QLineEdit, public TBevelled
{
    Q_OBJECT
    OSRIC_BEVEL_PROPERTIES

public:
    explicit TEdit(QWidget *parent = nullptr);


protected:
    void bevelChanged() override { updateMargins(); }
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int borderWidth() const;
    void updateMargins();
};

// A multi-line text box with the same border and bevel. It takes Enter for
// itself, so the window never sends from it. With hideSelection its selection
// shows only while it has the focus.
class TMemo : public QPlainTextEdit, public TBevelled
{
    Q_OBJECT
    OSRIC_BEVEL_PROPERTIES
    Q_PROPERTY(bool hideSelection READ hideSelection WRITE setHideSelection)

public:
    explicit TMemo(QWidget *parent = nullptr);


    bool hideSelection() const { return FHideSelection; }
    void setHideSelection(bool hide);

protected:
    void bevelChanged() override { updateFrame(); }
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int borderWidth() const;
    void updateFrame();
    void updateSelectionColours();

    bool FHideSelection = true;
    bool FUpdatingPalette = false;
};
