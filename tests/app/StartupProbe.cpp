// Linked into copies of the program that the start-up test runs. It watches
// each application object that the program makes, reports on standard output
// what appears, and dismisses it: an error box with its OK button, the chat
// window by closing it.
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void report(const char *kind, const QString &title, const QString &text)
{
    std::printf("%s|%s|%s\n", kind, title.toUtf8().constData(), text.toUtf8().constData());
    std::fflush(stdout);
}

void watch()
{
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (auto *box = qobject_cast<QMessageBox *>(widget)) {
                timer->stop();
                report("BOX", box->windowTitle(), box->text());
                box->button(QMessageBox::Ok)->click();
                return;
            }
            auto *transcript = widget->findChild<QPlainTextEdit *>(u"Memo1"_s);
            if (transcript && widget->isActiveWindow()) {
                // Watching goes on: a box raised while the window closes must not hang the run.
                report("WINDOW", widget->windowTitle(), transcript->toPlainText());
                widget->close();
                return;
            }
        }
    });
    timer->start(20);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watch)
