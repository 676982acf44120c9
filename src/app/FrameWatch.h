#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>

#include <functional>

class QWindow;

// Places a window once more when the window manager's frame around it is
// first known. The manager reports its frame (_NET_FRAME_EXTENTS) when it maps
// the window, which the window hears as an exposure; check() asks at any other
// moment. place gets the frame's margins and says whether it placed the
// window; until it does, the watch goes on.
class TFrameWatch : public QObject
{
public:
    using TPlace = std::function<bool(const QMargins &frame)>;

    TFrameWatch(QWindow *window, TPlace place, QObject *parent);

    void check();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> FWindow;
    TPlace FPlace;
    bool FDone = false;
};
