#include "RegionalSettings.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QtCore/private/qlocale_p.h>

#include <windows.h>

namespace {

// Qt 6.4 on Windows neither refreshes QLocale::system() on WM_SETTINGCHANGE
// nor passes QEvent::LocaleChange on to the windows; this does both.
class TRegionalSettingsFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override
    {
        Q_UNUSED(result);
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_SETTINGCHANGE || !msg->lParam
            || lstrcmpiW(reinterpret_cast<LPCWSTR>(msg->lParam), L"intl") != 0)
            return false;
        // Every top-level window hears the broadcast; the windows hear of it once.
        if (!FPending) {
            FPending = true;
            QMetaObject::invokeMethod(qApp, [this] { announce(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void announce()
    {
        FPending = false;
        // A QSystemLocale made and dropped has the system locale read again.
        { const QSystemLocale refresh; }
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (window->windowType() != Qt::Desktop && !window->testAttribute(Qt::WA_SetLocale)) {
                QEvent change(QEvent::LocaleChange);
                QCoreApplication::sendEvent(window, &change);
            }
        }
    }

    bool FPending = false;
};

} // namespace

void watchRegionalSettings(QApplication &application)
{
    auto *filter = new TRegionalSettingsFilter;
    application.installNativeEventFilter(filter);
    // The filter lives as long as the application object.
    QObject::connect(&application, &QObject::destroyed, [filter] { delete filter; });
}
