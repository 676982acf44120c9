#include "MainForm.h"

#include "AlignLayout.h"
#include "Application.h"
#include "ErrorBox.h"
#include "FrameWatch.h"
#include "Placement.h"
#include "QuestReader.h"
#include "QuestSend.h"
#include "SealedQuest.h"
#include "WindowLook.h"

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <QTextDocument>
#include <QTextOption>

using namespace Qt::StringLiterals;


namespace {

// Whether the control became the focused control: a disabled one refuses. A
// window that is not shown yet passes the focus on when it is first activated,
// but the request still counts as refused.
bool focusControl(QWidget *control)
{
    if (!control->isEnabled())
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return control->window()->isVisible();
}

// Makes font the application font for as long as it lives.
class TApplicationFont
{
public:
    explicit TApplicationFont(const QFont &font) : FPrevious(QApplication::font()) { QApplication::setFont(font); }
    ~TApplicationFont() { QApplication::setFont(FPrevious); }
    TApplicationFont(const TApplicationFont &) = delete;
    TApplicationFont &operator=(const TApplicationFont &) = delete;

private:
    QFont FPrevious;
};

// A fixed frame with system menu, minimise and close; maximising is not offered.
constexpr Qt::WindowFlags formFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

} // namespace

TFormMain::TFormMain(QWidget *parent, const TQuestFactory &questFactory)
    : QWidget(parent, formFlags)
{
    buildForm();
    if (TApplication *application = TApplication::instance())
        application->SetOnException([this](QObject *, const std::exception &error) { AppException(error); });
    if (TApplication *application = TApplication::instance())
        setWindowTitle(windowTitle() + application->Title());
    TabControl1->setTabCaption(0, TabControl1->tabCaption(0) + StaticText1->text());
    FQuest = questFactory ? questFactory() : std::make_unique<TQuestReader>();
    // The first message is in the transcript before the window is shown.
    BitBtn1->ClickEvenIfDisabled();
}

TFormMain::~TFormMain()
{
    if (TApplication *application = TApplication::instance())
        application->SetOnException({});
    // A derivation still running finishes first: it reads nothing of the window.
    if (FDerivation) {
        FDerivation->disconnect(this);
        FDerivation->wait();
        delete FDerivation;
    }
    FQuest.reset();
}

void TFormMain::BitBtn1Click()
{
    if (FDerivation)
        return;
    const QString text = Edit1->text();
    if (const std::optional<TAnswerDerivation> derivation = FQuest->derivationFor(text)) {
        startDerivedSend(text, *derivation);
        return;
    }
    SendToQuest(*FQuest, text, [this](const QString &line) { AddLine(line); });
    finishSend();
}

void TFormMain::finishSend()
{
    // Refused while the window is being built and not yet shown; not an error.
    focusControl(Edit1);
    Edit1->setText(QString());
    Edit1->setEnabled(FQuest->State() != qsFinished);
}

void TFormMain::startDerivedSend(const QString &text, const TAnswerDerivation &derivation)
{
    EchoToQuest(*FQuest, text, [this](const QString &line) { AddLine(line); });
    Edit1->setEnabled(false);
    BitBtn1->setEnabled(false);
    struct TOutcome
    {
        QByteArray key;
        QString failure;
    };
    auto outcome = std::make_shared<TOutcome>();
    FDerivation = QThread::create([derivation, outcome] {
        try {
            outcome->key = derivation.run();
        } catch (const EQuestError &error) {
            outcome->failure = error.message();
        } catch (const std::bad_alloc &) {
            outcome->failure = QStringLiteral("out of memory");
        }
    });
    connect(FDerivation, &QThread::finished, this, [this, text, outcome] {
        FDerivation->deleteLater();
        FDerivation = nullptr;
        Edit1->setEnabled(true);
        // As after any failed send: the text stays, and so does the button.
        BitBtn1->setEnabled(!Edit1->text().isEmpty());
        if (!outcome->failure.isEmpty())
            throw ESealedQuestError(outcome->failure);
        ReplyFromQuest(*FQuest, text, outcome->key, [this](const QString &line) { AddLine(line); });
        finishSend();
    });
    FDerivation->start();
}

void TFormMain::Edit1Change()
{
    BitBtn1->setEnabled(!Edit1->text().isEmpty());
}

void TFormMain::FormActivate()
{
    // A quest of one entry is over before the window shows: nothing to type
    // into. An activation that arrives after the window was closed has no
    // window left to focus.
    if (!isVisible())
        return;
    if (Edit1->isEnabled()) {
        focusControl(Edit1);
        return;
    }
    // Disabling the box took it out of the running as the chosen control, so
    // none is chosen and the first tab stop of the cycle takes the focus.
    TabControl1->setFocus(Qt::ActiveWindowFocusReason);
}

void TFormMain::AddLine(const QString &text)
{
    // One reading of the clock, so date and time are of the same moment.
    Memo1->appendLine(FStamp.line(FClock(), text));
    QTextCursor end = Memo1->textCursor();
    end.movePosition(QTextCursor::End);
    Memo1->setTextCursor(end);
    Memo1->ensureCursorVisible();
}

void TFormMain::AppException(const std::exception &error)
{
    // The chat window stays usable while a box is open, so another send can
    // fail meanwhile. Its message waits for the open box and is shown next:
    // one box at a time, however many fail, and no message lost.
    FPendingErrors.append(exceptionMessage(error));
    if (FShowingError)
        return;
    FShowingError = true;
    TApplication *application = TApplication::instance();
    while (!FPendingErrors.isEmpty()) {
        TErrorBox box(u"Ошибка!"_s, FPendingErrors.takeFirst(),
                      application ? application->ErrorBoxOwner() : nullptr, this);
        // Modal to the hidden owner only: the chat window stays enabled.
        box.setWindowModality(Qt::WindowModal);
        box.exec();
    }
    FShowingError = false;
}

void TFormMain::buildForm()
{
    {
        // Built under the window's own font, no control lays out its text in
        // another font first, so no font is loaded that the window never shows.
        // The error boxes keep the application's font.
        const TApplicationFont buildFont(windowFont());
        setupUi(this);
        Placement::applyFontHeights(this);
        TAlignLayout::installOn(this);
    }
    // Every line starts with the date, which under a right-to-left locale
    // begins with a right-to-left mark; the transcript is laid out left to
    // right whatever its lines start with.
    QTextOption lines = Memo1->document()->defaultTextOption();
    lines.setTextDirection(Qt::LeftToRight);
    Memo1->document()->setDefaultTextOption(lines);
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
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && FFrameWatch)
        FFrameWatch->check();
    if (event->type() == QEvent::WindowActivate && !FActivated) {
        FActivated = true;
        emit Activate();
    }
    return handled;
}

void TFormMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        applySizeRule();
    else if (event->type() == QEvent::LocaleChange)
        FStamp = TLineStamp(QLocale());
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

void TFormMain::placeOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Until the window manager has framed the window its margins are empty
    // and the client area stands for the frame.
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QPoint corner = initialPosition(size().grownBy(margins), screen->availableGeometry(),
                                          screen->virtualGeometry());
    if (windowHandle())
        windowHandle()->setFramePosition(corner);
    else
        move(corner);
}

void TFormMain::showEvent(QShowEvent *event)
{
    if (!FFrameWatch && !event->spontaneous()) {
        placeOnScreen();
        // Once the frame is known, the frame is centred, not the client area;
        // a window the platform has given another state stays as it is.
        FFrameWatch = new TFrameWatch(windowHandle(), [this](const QMargins &) {
            if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
                return false;
            placeOnScreen();
            return true;
        }, this);
    }
    QWidget::showEvent(event);
}
