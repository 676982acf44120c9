// The yardstick of the program's size: a Qt Widgets program that shows one
// QLabel, built with the same flags and plugins as the program.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Osric Vantle"));
    label.show();
    return application.exec();
}
