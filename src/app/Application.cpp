#include "Application.h"

#include "ErrorBox.h"
#include "QuestError.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv), FHandle(std::make_unique<QWidget>())
{
}

// The main window must go while the QApplication still exists.
TApplication::~TApplication()
{
    FMainForm.reset();
    FHandle.reset();
    if (FQtTranslator)
        removeTranslator(FQtTranslator.get());
}

// Kept apart from Qt's application display name: on X11 Qt appends that name to
// every window title that does not end with it, and each window of the
// program reads exactly its own caption.
void TApplication::SetTitle(const QString &title)
{
    FTitle = title;
}

bool TApplication::LoadQtTranslations(const QLocale &locale)
{
    // Set, not left to the translations: a right-to-left language would
    // mirror the window, whose layout is fixed.
    setLayoutDirection(Qt::LeftToRight);
    if (FQtTranslator) {
        removeTranslator(FQtTranslator.get());
        FQtTranslator.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    // qtbase covers what Qt's own widgets say: the standard context menus.
    if (!translator->load(locale, u"qtbase"_s, u"_"_s, qtTranslationsFolder()))
        return false;
    installTranslator(translator.get());
    FQtTranslator = std::move(translator);
    return true;
}

QString TApplication::QtTranslationsFile() const
{
    return FQtTranslator ? FQtTranslator->filePath() : QString();
}

QString qtTranslationsFolder()
{
    // A static Qt has no translations folder; such a build carries them.
    static const QString embedded = u":/translations"_s;
    if (QFileInfo(embedded).isDir())
        return embedded;
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

TApplication *TApplication::instance()
{
    return qobject_cast<TApplication *>(QCoreApplication::instance());
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        HandleException(receiver, error);
    }
    return false;
}

void TApplication::HandleException(QObject *receiver, const std::exception &error)
{
    if (FOnException) {
        FOnException(receiver, error);
        return;
    }
    TErrorBox box(FTitle, exceptionMessage(error), FHandle.get(), FMainForm.get());
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

QString exceptionMessage(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const EQuestError *>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}
