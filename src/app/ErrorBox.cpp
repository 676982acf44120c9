#include "ErrorBox.h"

#include <QGuiApplication>
#include <QShowEvent>
#include <QScreen>

#include <algorithm>

TErrorBox::TErrorBox(const QString &caption, const QString &text, QWidget *owner, const QWidget *over)
    : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner), FOver(over)
{
}

QPoint TErrorBox::framePosition(const QSize &boxFrame, const QRect &overFrame, const QRect &workArea)
{
    const int left = overFrame.left() + (overFrame.width() - boxFrame.width()) / 2;
    const int top = overFrame.top() + (overFrame.height() - boxFrame.height()) / 2;
    // A box larger than the work area keeps its top-left corner on it.
    return QPoint(std::max(workArea.left(), std::min(left, workArea.right() + 1 - boxFrame.width())),
                  std::max(workArea.top(), std::min(top, workArea.bottom() + 1 - boxFrame.height())));
}

void TErrorBox::showEvent(QShowEvent *event)
{
    // The box has its final size only once QMessageBox has laid itself out here.
    QMessageBox::showEvent(event);
    if (!event->spontaneous())
        place();
}

void TErrorBox::place()
{
    const QScreen *screen = FOver && FOver->isVisible() ? FOver->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect workArea = screen->availableGeometry();
    if (FOver && FOver->isVisible()) {
        // The box is not framed yet: its frame is taken to be as wide as the window's.
        const QRect frame = FOver->frameGeometry();
        const QRect client = FOver->geometry();
        const QSize margins(frame.width() - client.width(), frame.height() - client.height());
        move(framePosition(size() + margins, frame, workArea));
    } else {
        move(framePosition(size(), workArea, workArea));
    }
}
