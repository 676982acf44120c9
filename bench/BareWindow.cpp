// The windows the start-up benchmark measures the program against: a Qt
// Widgets program that shows an empty window of the chat window's size and
// runs its event loop. Built a second time with OSRIC_FLOOR_TEXT, it is the
// floor: the same window with one QLabel in the window's font, Tahoma at
// 11 px, with both faces registered as the program registers them. That is
// what any window showing this text pays (loader, font database, one font
// engine, one text layout); what the program costs above it is its own.
#include <QApplication>
#include <QWidget>
#ifdef OSRIC_FLOOR_TEXT
#include "WindowLook.h"

#include <QLabel>
#endif

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(635, 459);
#ifdef OSRIC_FLOOR_TEXT
    registerWindowFonts();
    window.setFont(windowFont());
    QLabel line(QStringLiteral("Osric Vantle - Здравствуйте, команда!"), &window);
    line.move(8, 8);
#endif
    window.show();
    return application.exec();
}
