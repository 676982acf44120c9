#pragma once

#include "ui_MainForm.h"

#include <QWidget>

class QPushButton;

// The program's one window. The controls come from MainForm.ui and are its
// public fields, named as in the form (Edit1, Memo1, BitBtn1...); their
// placement is done by the containers from the form's alignment settings.
class TFormMain : public QWidget, public Ui::TFormMain
{
    Q_OBJECT

public:
    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    // The top-left corner of a window frame of frameSize centred in the work
    // area, never above or left of the desktop.
    static QPoint initialPosition(const QSize &frameSize, const QRect &workArea,
                                  const QRect &desktop);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void applySizeRule();
    QPushButton *enterButton() const;

    QSize FClientSize;
    bool FPlaced = false;
};
