#pragma once

#include "LineStamp.h"
#include "ui_MainForm.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class QPushButton;
class QThread;
class TAnswerDerivation;
class TFrameWatch;
class TQuestReader;

// The program's one window. The controls come from MainForm.ui and are its
// public fields, named as in the form; they are placed by TAlignLayout from the
// form's alignment settings. The handlers BitBtn1Click, Edit1Change and
// FormActivate are bound in MainForm.ui.
//
//   Label1       the greeting strip along the bottom edge
//   Panel2       the coloured band that holds everything above it
//   Panel1       the header: banner on the left, portrait column on the right
//   Image1       the banner
//   Panel3       the portrait column
//   StaticText1  the name plate at the top of the portrait column
//   Image2       the portrait
//   Shape1       the rule below the header
//   TabControl1  the chat tab; its page holds transcript and input row
//   Memo1        the transcript
//   GridPanel1   the input row: emblem, input cell, OK button
//   Image3       the emblem
//   Panel4       the input cell
//   Edit1        the input box
//   BitBtn1      the OK (send) button
class TFormMain : public QWidget, public Ui::TFormMain
{
    Q_OBJECT

public:
    // Makes the window's reader; the default reads the quest the program carries.
    using TQuestFactory = std::function<std::unique_ptr<TQuestReader>()>;

    explicit TFormMain(QWidget *parent = nullptr, const TQuestFactory &questFactory = {});
    ~TFormMain() override;

    const TQuestReader &Quest() const { return *FQuest; }

    // Where transcript lines take their moment from; the local clock unless a
    // test sets another.
    using TClock = std::function<QDateTime()>;
    void SetClock(TClock clock) { FClock = std::move(clock); }

    // The top-left corner of a window frame of frameSize centred in the work
    // area, never above or left of the desktop.
    static QPoint initialPosition(const QSize &frameSize, const QRect &workArea,
                                  const QRect &desktop);

signals:
    // Raised when the window first becomes the program's focused window.
    void Activate();

private slots:
    void BitBtn1Click();
    void Edit1Change();
    void FormActivate();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void AddLine(const QString &text);
    void AppException(const std::exception &error);
    // A sealed quest's answer: its key derived on another thread while the
    // input box and the button are disabled, then the reply as usual.
    void startDerivedSend(const QString &text, const TAnswerDerivation &derivation);
    void finishSend();

    void buildForm();
    void applySizeRule();
    QPushButton *enterButton() const;
    void placeOnScreen();

    std::unique_ptr<TQuestReader> FQuest;
    TLineStamp FStamp;
    TClock FClock = &QDateTime::currentDateTime;
    QSize FClientSize;
    // Made when the window is first shown and placed.
    TFrameWatch *FFrameWatch = nullptr;
    bool FActivated = false;
    QStringList FPendingErrors;
    bool FShowingError = false;
    QThread *FDerivation = nullptr;
};
