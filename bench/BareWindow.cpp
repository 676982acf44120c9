// The floor of the start-up benchmark: a Qt Widgets program that shows an
// empty window of the chat window's size and runs its event loop. Built a
// second time with OSRIC_BARE_TEXT, it shows one line of text as well: the
// floor of any window that draws text, font database and all.
#include <QApplication>
#include <QWidget>
#ifdef OSRIC_BARE_TEXT
#include <QLabel>
#endif

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(635, 459);
#ifdef OSRIC_BARE_TEXT
    QLabel line(QStringLiteral("Osric Vantle - Здравствуйте, команда!"), &window);
    line.move(8, 8);
#endif
    window.show();
    return application.exec();
}
