// The floor of the start-up benchmark: a Qt Widgets program that shows an
// empty window of the chat window's size and runs its event loop.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(635, 459);
    window.show();
    return application.exec();
}
