#include "AppRunner.h"

#include "Application.h"
#include "MainForm.h"
#include "QuestError.h"
#include "WindowLook.h"

#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <memory>
#include <typeinfo>

namespace {

TFormMain *FormMain = nullptr;

} // namespace

void PrepareApplication(TApplication &application)
{
    QGuiApplication::setDesktopFileName(QStringLiteral("org.osricvantle.OsricVantle")); // the desktop entry in packaging/
    applyWindowLook();
    QApplication::setWindowIcon(mainIcon());
    // The constructor of the window reads the title.
    application.SetTitle(QStringLiteral("Osric Vantle"));
}

void TAppRunner::Run(int &argc, char **argv)
{
    TApplication application(argc, argv);
    PrepareApplication(application);
    FormMain = application.CreateForm<TFormMain>();
    FormMain->show();
    application.exec();
    FormMain = nullptr;
}

namespace {

QString demangled(const char *name)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && readable ? readable.get() : name);
}

// Where the failure came from: the module and the offset of the code address
// within it, when the exception recorded one.
QString origin(const void *address)
{
    Dl_info info{};
    if (address && dladdr(address, &info) && info.dli_fname) {
        const QString module = QString::fromLocal8Bit(info.dli_fname).section(u'/', -1);
        const auto offset = reinterpret_cast<quintptr>(address) - reinterpret_cast<quintptr>(info.dli_fbase);
        const QString hex = QString::number(offset, 16).toUpper().rightJustified(16, u'0');
        return QStringLiteral(" in module %1 at %2").arg(module, hex);
    }
    return QStringLiteral(" in module %1").arg(QString::fromLocal8Bit(program_invocation_short_name));
}

QString reportOf(std::exception_ptr failure)
{
    QString className = QStringLiteral("an unknown exception");
    QString message;
    const void *address = nullptr;
    try {
        std::rethrow_exception(failure);
    } catch (const EQuestError &error) {
        className = demangled(typeid(error).name());
        message = error.message();
        address = error.address();
    } catch (const std::exception &error) {
        className = demangled(typeid(error).name());
        message = QString::fromUtf8(error.what());
    } catch (...) {
    }
    if (!message.isEmpty() && !message.endsWith(u'.'))
        message += u'.';
    return QStringLiteral("Exception %1%2.\n%3").arg(className, origin(address), message);
}

} // namespace

int ReportStartupFailure(std::exception_ptr failure, int &argc, char **argv)
{
    const QString report = reportOf(failure);
    std::fprintf(stderr, "%s\n", report.toLocal8Bit().constData());
    std::fflush(stderr);

    // The failed start took its application object with it; the box needs one.
    std::unique_ptr<QApplication> application;
    if (!QCoreApplication::instance())
        application = std::make_unique<QApplication>(argc, argv);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), report, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return 1;
}
