/*
 * Installs one filter on the whole application that sees every event, and on the first paint of a
 * widget whose window is visible it queues one call of the callback with that window. The queued
 * connection delivers the call from the event loop only after the paint and the flush around it
 * have returned.
 */
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

class TFirstFrameFilter : public QObject
{
public:
    TFirstFrameFilter(std::function<void(QWidget *)> onFrame, QObject *parent)
        : QObject(parent), FOnFrame(std::move(onFrame))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // FSeen lets only one call be queued; the filter is never removed, so it keeps checking
        // every later event.
        if (event->type() == QEvent::Paint && !FSeen && watched->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            if (window->isVisible()) {
                FSeen = true;
                QMetaObject::invokeMethod(
                    this, [this, window] { FOnFrame(window); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QWidget *)> FOnFrame;
    bool FSeen = false;
};

} // namespace

void afterFirstFrame(std::function<void(QWidget *window)> onFrame)
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new TFirstFrameFilter(std::move(onFrame), application));
}
