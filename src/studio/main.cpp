// osricvantle-studio: organisers write, try and pack a quest in a window.
#include "Application.h"
#include "StudioWindow.h"
#include "WindowLook.h"

#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("osricvantle"));
    QCoreApplication::setApplicationName(QStringLiteral("osricvantle-studio"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.osricvantle.OsricVantle.Studio"));
    application.LoadQtTranslations(QLocale::system());
    // The user's language: the studio's own words and the tool's findings.
    QTranslator studio;
    QTranslator findings;
    if (studio.load(QLocale::system(), QStringLiteral("studio"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&studio);
    if (findings.load(QLocale::system(), QStringLiteral("questc"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&findings);
    // The game's window, which Play opens, is laid out for Tahoma.
    registerWindowFonts();
    QApplication::setWindowIcon(mainIcon());
    // The caption of the game window that Play opens.
    application.SetTitle(QStringLiteral("Osric Vantle"));

    TStudioWindow window;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QSettings settings;
    if (!arguments.isEmpty()) {
        window.openFile(arguments.first());
    } else if (!settings.value(QStringLiteral("firstRunDone")).toBool()) {
        window.openExample();
    }
    settings.setValue(QStringLiteral("firstRunDone"), true);
    window.show();
    window.offerRecovery();
    return QApplication::exec();
}
