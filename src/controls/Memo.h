#pragma once

#include "Bevel.h"

#include <QPlainTextEdit>

// A multi-line text box with the border and bevel band of TEdit. It takes Enter for
// itself, so the window never sends from it. With hideSelection its selection
// shows only while it has the focus.
class TMemo : public QPlainTextEdit, public TBevelled
{
    Q_OBJECT
    OSRIC_BEVEL_PROPERTIES
    Q_PROPERTY(bool hideSelection READ hideSelection WRITE setHideSelection)

public:
    explicit TMemo(QWidget *parent = nullptr);


    // Adds a line as the last one, followed by a line end, as a list of lines
    // holds it: the text always ends with the line end of its last line.
    void appendLine(const QString &line);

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
