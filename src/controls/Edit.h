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


protected:
    void bevelChanged() override { updateMargins(); }
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int borderWidth() const;
    void updateMargins();
};
