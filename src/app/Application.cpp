#include "Application.h"

#include "QuestError.h"

#include <QMessageBox>

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv), FHandle(std::make_unique<QWidget>())
{
}

// The main window must go while the QApplication still exists.
TApplication::~TApplication()
{
    FMainForm.reset();
    FHandle.reset();
}

void TApplication::SetTitle(const QString &title)
{
    FTitle = title;
    setApplicationDisplayName(title);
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
    QMessageBox box(QMessageBox::Critical, FTitle, exceptionMessage(error), QMessageBox::Ok, FHandle.get());
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

QString exceptionMessage(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const EQuestError *>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}
