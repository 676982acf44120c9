#pragma once

#include "Bevel.h"

#include <QLineEdit>

// A single-line edit box with the style's sunken border drawn inside an
// optional bevel band.
class TEdit : public QLineEdit, public TBevelled
{
    Q_OBJECT
    OSRIC_BEVEL_PROPERTIES

public:
    explicit TEdit(QWidget *parent = nullptr);
    ~TEdit() override;

    // Past this many characters the caret stops blinking: each blink redraws
    // the whole line, and a line of a megabyte takes most of a blink to draw.
    static constexpr qsizetype kSteadyCaretLength = 65536;

protected:
    void bevelChanged() override { updateMargins(); }
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int borderWidth() const;
    void updateMargins();
    void updateCaretBlinking();

    bool FSteadyCaret = false;
};
