// studio_pack QUEST OUTPUT PROGRAM: the studio's own packing (what Game for
// Linux and Game for Windows run once their dialogs are answered), for the
// Wine desktop test to play the game it writes. Prints the studio's report;
// exits with pack's status.
#include "Application.h"
#include "StudioWindow.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 3) {
        std::fputs("usage: studio_pack QUEST OUTPUT PROGRAM\n", stderr);
        return 2;
    }
    TStudioWindow window;
    if (!window.openFile(arguments.at(0)))
        return 2;
    QString report;
    const int status = window.packGame(arguments.at(1), arguments.at(2), &report);
    std::fputs(qPrintable(report + u'\n'), status == 0 ? stdout : stderr);
    return status;
}
