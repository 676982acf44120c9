#pragma once

#include "FrameWatch.h"

#include <QMessageBox>
#include <QPointer>

#include <memory>

// The program's error boxes: the error icon, OK alone, exactly the caption
// given, placed with their frame centred over a window's frame or, with no
// window to stand over, in the middle of the screen's work area. The window
// system would otherwise place them by their hidden owner.
class TErrorBox : public QMessageBox
{
    Q_OBJECT

public:
    TErrorBox(const QString &caption, const QString &text, QWidget *owner, const QWidget *over);

    // The top-left corner of a box frame of boxFrame centred over overFrame,
    // kept inside the work area.
    static QPoint framePosition(const QSize &boxFrame, const QRect &overFrame, const QRect &workArea);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // frame: the box's own frame margins, empty while it is not framed yet.
    void place(const QMargins &frame);

    QPointer<const QWidget> FOver;
    std::unique_ptr<TFrameWatch> FFrameWatch;
};
