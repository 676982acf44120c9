#include "ErrorBox.h"

#include <QGuiApplication>
#include <QShowEvent>
#include <QWindow>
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
    if (event->spontaneous())
        return;
    place(QMargins());
    FFrameWatch = std::make_unique<TFrameWatch>(windowHandle(), [this](const QMargins &frame) {
        place(frame);
        return true;
    }, nullptr);
}

void TErrorBox::place(const QMargins &frame)
{
    const bool over = FOver && FOver->isVisible();
    const QScreen *screen = over ? FOver->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect workArea = screen->availableGeometry();
    // Before the box is framed, the window's frame stands for its own: placed
    // by its client area, it is then already where it belongs.
    QMargins margins = frame;
    if (margins.isNull() && over) {
        const QRect outer = FOver->frameGeometry();
        const QRect inner = FOver->geometry();
        margins = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    const QPoint corner = framePosition(size().grownBy(margins), over ? FOver->frameGeometry() : workArea, workArea);
    if (frame.isNull())
        move(corner + QPoint(margins.left(), margins.top()));
    else
        windowHandle()->setFramePosition(corner);
}
