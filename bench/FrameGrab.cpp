// Linked into a copy of the chat program: at the first frame it saves what the
// window shows, then maximises the window and saves that too, and ends. The
// date and time of the first transcript line are painted over in magenta,
// since they differ from run to run; everything else must match between
// builds that are meant to look the same (bench_samepixels compares them).
// The folder to save in comes from OSRIC_GRAB_DIR (first-frame.png and
// maximized.png in it).
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

QImage masked(QWidget *window)
{
    QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto *memo = window->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    if (!memo)
        return image;
    const QTextBlock first = memo->document()->firstBlock();
    const QString stamp = first.text().section(QStringLiteral(": "), 0, 0);
    const QRect line = memo->cursorRect(QTextCursor(first));
    const int width = memo->fontMetrics().horizontalAdvance(stamp) + 2;
    const QPoint corner = memo->viewport()->mapTo(window, QPoint(0, line.top()));
    QPainter painter(&image);
    painter.fillRect(QRect(corner, QSize(line.left() + width, line.height())), Qt::magenta);
    return image;
}

void save(QWidget *window, const char *name)
{
    const QString path = QString::fromLocal8Bit(std::getenv("OSRIC_GRAB_DIR")) + u'/' + QString::fromUtf8(name);
    if (!masked(window).save(path)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
        std::_Exit(1);
    }
}

void watchFirstFrame()
{
    if (!std::getenv("OSRIC_GRAB_DIR")) {
        std::fprintf(stderr, "set OSRIC_GRAB_DIR to the folder for the pictures\n");
        std::_Exit(2);
    }
    afterFirstFrame([](QWidget *window) {
        save(window, "first-frame.png");
        window->showMaximized();
        QTimer::singleShot(200, window, [window] {
            save(window, "maximized.png");
            std::_Exit(0);
        });
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchFirstFrame)
