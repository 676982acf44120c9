#include "AppRunner.h"

#include "Application.h"
#include "ErrorBox.h"
#include "MainForm.h"
#include "ProgramFile.h"
#include "QuestError.h"
#include "RegionalSettings.h"
#include "StartReport.h"
#include "WindowLook.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QPluginLoader>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TFormMain *FormMain = nullptr;

} // namespace

void PrepareApplication(TApplication &application)
{
    QGuiApplication::setDesktopFileName(u"org.osricvantle.OsricVantle"_s); // the desktop entry in packaging/
    application.LoadQtTranslations(QLocale::system());
    applyWindowLook();
    watchRegionalSettings(application);
    QApplication::setWindowIcon(mainIcon());
    // The constructor of the window reads the title.
    application.SetTitle(u"Osric Vantle"_s);
}

namespace {

// The program reads no command line. Qt takes options such as -reverse,
// -stylesheet or -qwindowtitle from the one it is given, so it gets the
// program name alone; the platform is still chosen through QT_QPA_PLATFORM.
class TProgramName
{
public:
    explicit TProgramName(char **argv)
        : FName(argv && argv[0] ? argv[0] : const_cast<char *>("osricvantle")), FValues{FName, nullptr}
    {
    }
    int &count() { return FCount; }
    char **values() { return FValues; }

private:
    char *FName;
    int FCount = 1;
    char *FValues[2];
};

// Watches what Qt says while it opens the platform. A platform that cannot
// start is a fatal message followed by abort(); the program ends there with
// one line and exit code 1 instead. Everything else said meanwhile is passed
// on once the platform is up.
class TPlatformStart
{
public:
    TPlatformStart()
    {
        Instance = this;
        FPrevious = qInstallMessageHandler(&TPlatformStart::handle);
    }
    ~TPlatformStart()
    {
        qInstallMessageHandler(FPrevious);
        Instance = nullptr;
        for (const auto &[type, context, text] : FHeld) {
            const QMessageLogContext at(context.file.isEmpty() ? nullptr : context.file.constData(), context.line,
                                        nullptr, context.category.constData());
            if (FPrevious)
                FPrevious(type, at, text);
            else
                std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
    }
    TPlatformStart(const TPlatformStart &) = delete;
    TPlatformStart &operator=(const TPlatformStart &) = delete;

private:
    struct TContext
    {
        QByteArray file;
        int line = 0;
        QByteArray category;
    };
    struct THeld
    {
        QtMsgType type;
        TContext context;
        QString text;
    };

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtFatalMsg)
            Instance->fail(text);
        Instance->FHeld.push_back({type, {context.file, context.line, context.category}, text});
    }

    [[noreturn]] void fail(const QString &fatal) const
    {
        QString said;
        for (const THeld &held : FHeld)
            said += held.text + u'\n';
        std::fprintf(stderr, "%s: %s\n", qPrintable(programShortName()), qPrintable(platformStartReason(said, fatal)));
        std::fflush(stderr);
        // Not exit(): the half-built platform must not run its destructors.
        std::_Exit(1);
    }

    static inline TPlatformStart *Instance = nullptr;
    QtMessageHandler FPrevious = nullptr;
    std::vector<THeld> FHeld;
};

// Whether the program has the platform built in (a static Qt), by its key.
bool hasStaticPlatform(const QString &key)
{
    for (const QStaticPlugin &plugin : QPluginLoader::staticPlugins()) {
        const QJsonObject data = plugin.metaData();
        if (data.value(u"IID"_s).toString().startsWith(u"org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface"_s)
            && data.value(u"MetaData"_s).toObject().value(u"Keys"_s).toArray().contains(key))
            return true;
    }
    return false;
}

// In a Wayland session Qt tries the Wayland platform first. A program built
// with xcb but without it (the portable game) goes to xcb straight away,
// which the session's X server serves, rather than warning that it has none.
void preferBuiltInPlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !hasStaticPlatform(u"xcb"_s) || hasStaticPlatform(u"wayland"_s))
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

void TAppRunner::Run(int &argc, char **argv)
{
    Q_UNUSED(argc);
    preferBuiltInPlatform();
    TProgramName name(argv);
    std::unique_ptr<TPlatformStart> start = std::make_unique<TPlatformStart>();
    TApplication application(name.count(), name.values());
    start.reset();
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
    QString module;
    std::uintptr_t offset = 0;
    if (codeModuleOf(address, module, offset)) {
        const QString hex = QString::number(quintptr(offset), 16).toUpper().rightJustified(16, u'0');
        return u" in module %1 at %2"_s.arg(module, hex);
    }
    return u" in module %1"_s.arg(programShortName());
}

QString reportOf(std::exception_ptr failure)
{
    QString className = u"an unknown exception"_s;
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
    return u"Exception %1%2.\n%3"_s.arg(className, origin(address), message);
}

} // namespace

int ReportStartupFailure(std::exception_ptr failure, int &argc, char **argv)
{
    const QString report = reportOf(failure);
    std::fprintf(stderr, "%s\n", report.toLocal8Bit().constData());
    std::fflush(stderr);

    // The failed start took its application object with it; the box needs one.
    Q_UNUSED(argc);
    TProgramName name(argv);
    std::unique_ptr<QApplication> application;
    if (!QCoreApplication::instance()) {
        const TPlatformStart start;
        application = std::make_unique<QApplication>(name.count(), name.values());
    }
    // No window is left to stand over: the box takes the middle of the screen.
    TErrorBox box(u"Application Error"_s, report, nullptr, nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return 1;
}
