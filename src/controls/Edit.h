#pragma once

#include "Bevel.h"

#include <QClipboard>
#include <QLineEdit>

class QLabel;
class QTimer;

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
    // How long the note that a text was cut to maxLength() stays up, in ms.
    static constexpr int kCutNoteTime = 10000;

    // The note on show that the last paste or key did not fit, or empty.
    QString cutNote() const;

protected:
    void bevelChanged() override { updateMargins(); }
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int borderWidth() const;
    void showCutNote();
    void pasteFrom(QClipboard::Mode mode);
    void insertFitting(const QString &text);
    void updateMargins();
    void updateCaretBlinking();

    bool FSteadyCaret = false;
    QLabel *FCutNote = nullptr;
    QTimer *FCutNoteTimer = nullptr;
};
