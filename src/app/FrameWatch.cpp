/*
 * Calls the placing callback on the window's exposures until it reports success with non-empty
 * frame margins, then removes its event filter.
 */
#include "FrameWatch.h"

#include <QEvent>
#include <QWindow>

TFrameWatch::TFrameWatch(QWindow *window, TPlace place, QObject *parent)
    : QObject(parent), FWindow(window), FPlace(std::move(place))
{
    if (FWindow)
        FWindow->installEventFilter(this);
}

void TFrameWatch::check()
{
    // Empty margins mean the manager has not framed the window yet; the watch keeps waiting.
    if (FDone || !FWindow || FWindow->frameMargins().isNull())
        return;
    if (!FPlace(FWindow->frameMargins()))
        return;
    FDone = true;
    FWindow->removeEventFilter(this);
}

bool TFrameWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FWindow && event->type() == QEvent::Expose)
        check();
    return QObject::eventFilter(watched, event);
}
