#include "MainForm.h"

#include "Placement.h"
#include "WindowLook.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// A fixed frame with system menu, minimise and close; maximising is not offered.
constexpr Qt::WindowFlags formFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

} // namespace

TFormMain::TFormMain(QWidget *parent)
    : QWidget(parent, formFlags)
{
    buildForm();
}

TFormMain::~TFormMain() = default;

void TFormMain::buildForm()
{
    registerPictures();
    setupUi(this);
    Placement::applyFontHeights(this);
    FClientSize = size();
    applySizeRule();
}

QPoint TFormMain::initialPosition(const QSize &frameSize, const QRect &workArea,
                                  const QRect &desktop)
{
    const int left = workArea.left() + (workArea.width() - frameSize.width()) / 2;
    const int top = workArea.top() + (workArea.height() - frameSize.height()) / 2;
    return QPoint(std::max(left, desktop.left()), std::max(top, desktop.top()));
}

void TFormMain::applySizeRule()
{
    // The frame cannot be dragged to another size; a window that the platform
    // maximises all the same lets its controls stretch by their alignment.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (!(windowState() & Qt::WindowMinimized)) {
        setFixedSize(FClientSize);
    }
}

QPushButton *TFormMain::enterButton() const
{
    if (auto *focused = qobject_cast<QPushButton *>(focusWidget()))
        return focused;
    for (QPushButton *button : findChildren<QPushButton *>()) {
        if (button->isDefault())
            return button;
    }
    return nullptr;
}

bool TFormMain::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        Placement::alignControls(this, rect());
    return QWidget::event(event);
}

void TFormMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        applySizeRule();
    QWidget::changeEvent(event);
}

void TFormMain::keyPressEvent(QKeyEvent *event)
{
    // Enter reaches the window when the focused control does not take it: it
    // clicks the focused push button, or else the default one, if that button
    // can take the focus. The window has no cancel button, so Escape does nothing.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && held == Qt::NoModifier) {
        QPushButton *button = enterButton();
        if (button && button->isEnabled() && button->isVisible()) {
            button->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TFormMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Placement::alignControls(this, rect());
}

void TFormMain::showEvent(QShowEvent *event)
{
    if (!FPlaced && !event->spontaneous()) {
        FPlaced = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            move(initialPosition(frameGeometry().size(), screen->availableGeometry(),
                                 screen->virtualGeometry()));
        }
    }
    QWidget::showEvent(event);
}
