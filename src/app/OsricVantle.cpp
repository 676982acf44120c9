#include "MainForm.h"
#include "WindowLook.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    applyWindowLook();
    QApplication::setWindowIcon(mainIcon());
    TFormMain formMain;
    formMain.show();
    return QApplication::exec();
}
