/*
 * Starts a private X display for tests, with an Xvfb server on a display number the server picks
 * and then openbox as window manager, and drives windows on it through command-line X tools found
 * on the path. start must succeed before any other call, because it fills in the tool paths, the
 * display name and the environment that every other method uses. Its result tells a skip (no Xvfb,
 * or Xvfb would not start) from a failure (a missing tool, or a window manager that never
 * settles). run gives each tool the session environment, and launch gives programs that
 * environment plus the xcb platform. stop, or the destructor, ends the window manager before the
 * server.
 */
#include "XSession.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// Reads xwininfo's report, where each field is the integer after the field's name, a colon and
// spaces; "Width:  640" gives 640. A missing field captures nothing and becomes 0.
QRect clientRect(const QString &xwininfo)
{
    auto field = [&](const char *name) {
        const QRegularExpression pattern(QString::fromLatin1(name) + uR"(:\s+(-?\d+))"_s);
        return pattern.match(xwininfo).captured(1).toInt();
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

// Takes every integer after the first "=" in xprop's output, so "_NET_WORKAREA(CARDINAL) = 0, 0,
// 1280, 1024" gives 0, 0, 1280, 1024. Text with no "=" gives an empty list.
QList<int> numbers(const QString &text)
{
    QList<int> values;
    static const QRegularExpression number(u"-?\\d+"_s);
    for (const auto &match : number.globalMatch(text.section(u'=', 1)))
        values.append(match.captured().toInt());
    return values;
}

} // namespace

// Asks the process to end, kills it if it has not ended within 5 s, then deletes it. The pointer
// is null afterwards, so a second call returns at once.
void endProcess(std::unique_ptr<QProcess> &process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished();
        }
    }
    process.reset();
}

TXSession::~TXSession()
{
    stop();
}

TXSession::TStart TXSession::start()
{
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    // A missing Xvfb is a skip, since there is then no display to test on, while a missing helper
    // tool below is a failure.
    if (xvfb.isEmpty())
        return {TStatus::Skip, u"Xvfb is not installed (package xvfb), so there is no X server to run the program on"_s};
    QString missing;
    // Every tool is looked up, but only the first one missing is recorded, so the failure message
    // names a single tool.
    auto need = [&](const QString &tool) {
        const QString path = QStandardPaths::findExecutable(tool);
        if (path.isEmpty() && missing.isEmpty())
            missing = tool + u" is missing: scripts/install-deps.sh installs it"_s;
        return path;
    };
    FXdotool = need(u"xdotool"_s);
    FXprop = need(u"xprop"_s);
    FXwininfo = need(u"xwininfo"_s);
    FXclip = need(u"xclip"_s);
    FImport = need(u"import"_s);
    const QString openbox = need(u"openbox"_s);
    if (!missing.isEmpty())
        return {TStatus::Fail, missing};

    // -displayfd 1: the server picks a free display and writes its number to
    // standard output once it accepts connections.
    FServer = std::make_unique<QProcess>();
    FServer->start(xvfb, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s, u"-dpi"_s,
                          u"96"_s, u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    QByteArray number;
    const QDeadlineTimer deadline(kWait);
    // Reads until a newline arrives, the deadline passes, or the server exits. A server that fails
    // to start exits early, and the last line of its error output becomes the skip reason.
    while (!number.contains('\n') && !deadline.hasExpired() && FServer->state() != QProcess::NotRunning) {
        FServer->waitForReadyRead(200);
        number += FServer->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        const QByteArray why = FServer->readAllStandardError().trimmed().split('\n').last();
        endProcess(FServer);
        return {TStatus::Skip, u"Xvfb could not start: "_s + QString::fromLocal8Bit(why)};
    }
    // An output of "99\n" gives the display ":99".
    FDisplay = u":"_s + QString::fromLatin1(number.trimmed());

    // Removing the platform, Wayland and authority variables keeps the tools and launched programs
    // on this display; the C.UTF-8 locale fixes how the tools encode their output.
    FEnvironment = QProcessEnvironment::systemEnvironment();
    FEnvironment.remove(u"QT_QPA_PLATFORM"_s);
    FEnvironment.remove(u"WAYLAND_DISPLAY"_s);
    FEnvironment.remove(u"XAUTHORITY"_s);
    FEnvironment.insert(u"DISPLAY"_s, FDisplay);
    FEnvironment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);

    FWindowManager = std::make_unique<QProcess>();
    FWindowManager->setProcessEnvironment(FEnvironment);
    FWindowManager->start(openbox, {u"--sm-disable"_s});
    if (!FWindowManager->waitForStarted())
        return {TStatus::Fail, u"openbox did not start"_s};
    // openbox is ready once it names itself on the root window,
    const QDeadlineTimer managed(kWait);
    while (!run(FXprop, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s}).out.contains("window id")) {
        if (managed.hasExpired())
            return {TStatus::Fail, u"openbox did not take over the display"_s};
        QThread::msleep(100);
    }
    // and has put up its work area.
    while (numbers(QString::fromUtf8(run(FXprop, {u"-root"_s, u"_NET_WORKAREA"_s}).out)).size() < 4) {
        // This wait shares the deadline of the first one, so both together get kWait. Fewer than
        // four numbers means the work area is not set yet.
        if (managed.hasExpired())
            return {TStatus::Fail, u"openbox set no work area"_s};
        QThread::msleep(100);
    }
    return {TStatus::Up, {}};
}

void TXSession::stop()
{
    endProcess(FWindowManager);
    endProcess(FServer);
}

// A copy of the session environment with Qt set to the xcb platform, so a launched Qt program
// opens on this X display.
QProcessEnvironment TXSession::qtEnvironment() const
{
    QProcessEnvironment environment = FEnvironment;
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    return environment;
}

// Waits only for the program to start, not to finish. The caller owns the returned process and can
// end it with endProcess.
std::unique_ptr<QProcess> TXSession::launch(const QString &program, const QStringList &arguments,
                                            const std::optional<QProcessEnvironment> &environment) const
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment ? *environment : qtEnvironment());
    process->start(program, arguments);
    process->waitForStarted();
    return process;
}

// On a timeout the tool is killed and a default TOutput is returned. A crash gives exit code -1.
TXSession::TOutput TXSession::run(const QString &tool, const QStringList &arguments, int timeout) const
{
    QProcess process;
    process.setProcessEnvironment(FEnvironment);
    process.start(tool, arguments);
    TOutput output;
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        return output;
    }
    output.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    output.out = process.readAllStandardOutput();
    output.err = process.readAllStandardError();
    return output;
}

// With no pid, the search uses an empty name pattern, which matches any window name. Lines of
// xdotool's output that do not parse as numbers are dropped.
QList<qulonglong> TXSession::visibleWindows(std::optional<qint64> pid) const
{
    QStringList arguments{u"search"_s, u"--onlyvisible"_s};
    if (pid)
        arguments << u"--pid"_s << QString::number(*pid);
    else
        arguments << u"--name"_s << u""_s;
    QList<qulonglong> windows;
    for (const QByteArray &line : run(FXdotool, arguments).out.split('\n')) {
        bool ok = false;
        const qulonglong id = line.trimmed().toULongLong(&ok);
        if (ok)
            windows.append(id);
    }
    return windows;
}

// Takes the text between the first and last double quote of xprop's answer and undoes its escaping
// of quotes and backslashes; for = "Quest \"one\"" it gives Quest "one". An answer with no quotes
// gives an empty string.
QString TXSession::caption(qulonglong window) const
{
    const QString said = QString::fromUtf8(
        run(FXprop, {u"-id"_s, QString::number(window), u"-notype"_s, u"_NET_WM_NAME"_s}).out);
    const qsizetype first = said.indexOf(u'"');
    const qsizetype last = said.lastIndexOf(u'"');
    if (first < 0 || last <= first)
        return {};
    return said.mid(first + 1, last - first - 1).replace(u"\\\""_s, u"\""_s).replace(u"\\\\"_s, u"\\"_s);
}

QString TXSession::property(qulonglong window, const QString &name) const
{
    return QString::fromUtf8(run(FXprop, {u"-id"_s, QString::number(window), name}).out);
}

// Polls every 100 ms until the caption of a visible window equals wanted exactly, the deadline
// passes, or alive turns false. Both failures give nullopt.
std::optional<qulonglong> TXSession::waitForWindow(const QString &wanted, const std::function<bool()> &alive,
                                                   std::optional<qint64> pid, int timeout) const
{
    const QDeadlineTimer deadline(timeout);
    while (!deadline.hasExpired() && alive()) {
        for (const qulonglong window : visibleWindows(pid)) {
            if (caption(window) == wanted)
                return window;
        }
        QThread::msleep(100);
    }
    return std::nullopt;
}

std::optional<qulonglong> TXSession::waitForWindow(const QProcess &program, const QString &wanted,
                                                   int timeout) const
{
    // The wait ends early once the program stops running, and the search covers only windows with
    // its process id.
    return waitForWindow(wanted, [&] { return program.state() == QProcess::Running; }, program.processId(),
                         timeout);
}

QRect TXSession::clientOf(qulonglong window) const
{
    return clientRect(QString::fromUtf8(run(FXwininfo, {u"-id"_s, QString::number(window)}).out));
}

// _NET_FRAME_EXTENTS lists left, right, top and bottom. Extents 1, 1, 24, 4 around a client at
// (100,100) of size 400x300 give a frame at (99,76) of size 402x328. Without all four numbers, the
// client rect stands for the frame.
QRect TXSession::frameOf(qulonglong window) const
{
    const QList<int> extents = numbers(QString::fromUtf8(
        run(FXprop, {u"-id"_s, QString::number(window), u"-notype"_s, u"_NET_FRAME_EXTENTS"_s}).out));
    const QRect client = clientOf(window);
    if (extents.size() != 4)
        return client;
    // left, right, top, bottom
    return client.adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

// Returns once two reads 300 ms apart agree and differ from the client rect, meaning the manager
// has put a frame on the window and stopped changing it. After kWait it returns silently either
// way.
void TXSession::waitForFrame(qulonglong window) const
{
    const QDeadlineTimer deadline(kWait);
    QRect before;
    while (!deadline.hasExpired()) {
        const QRect now = frameOf(window);
        if (now == before && now != clientOf(window))
            return;
        before = now;
        QThread::msleep(300);
    }
}

// An empty QRect means fewer than four numbers were read; with several desktops, only the first
// area is used.
QRect TXSession::workArea() const
{
    const QList<int> area =
        numbers(QString::fromUtf8(run(FXprop, {u"-root"_s, u"-notype"_s, u"_NET_WORKAREA"_s}).out));
    return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

void TXSession::keys(qulonglong window, const QStringList &keys) const
{
    // Activates the window and waits until it is active, then sends the key names in order, 60 ms
    // apart, with any held modifiers cleared. The 200 ms sleep afterwards gives the program time
    // to handle the keys.
    run(FXdotool, QStringList{u"windowactivate"_s, u"--sync"_s, QString::number(window), u"key"_s,
                              u"--clearmodifiers"_s, u"--delay"_s, u"60"_s} + keys);
    QThread::msleep(200);
}

void TXSession::type(qulonglong window, const QString &text, int delay) const
{
    // The timeout grows with the text, at 10 s plus delay for each character; 50 characters at 12
    // ms give 10600 ms.
    run(FXdotool, {u"windowactivate"_s, u"--sync"_s, QString::number(window), u"type"_s, u"--delay"_s,
                   QString::number(delay), text}, 10000 + delay * int(text.size()));
    QThread::msleep(200);
}

void TXSession::click(qulonglong window, QPoint at) const
{
    // at is in the window's own coordinates, and the click uses button 1.
    run(FXdotool, {u"windowactivate"_s, u"--sync"_s, QString::number(window), u"mousemove"_s, u"--window"_s,
                   QString::number(window), u"--sync"_s, QString::number(at.x()), QString::number(at.y()),
                   u"click"_s, u"1"_s});
    QThread::msleep(200);
}

QByteArray TXSession::clipboard() const
{
    const TOutput got = run(FXclip, {u"-o"_s, u"-selection"_s, u"clipboard"_s, u"-target"_s, u"UTF8_STRING"_s});
    // Gives empty bytes whenever xclip exits with a code other than 0.
    return got.exitCode == 0 ? got.out : QByteArray();
}

QByteArray TXSession::copyOfFocusedText(qulonglong window) const
{
    // Relies on the focused control selecting all with ctrl+a and copying with ctrl+c.
    keys(window, {u"ctrl+a"_s, u"ctrl+c"_s});
    return clipboard();
}

QImage TXSession::shot(qulonglong window) const
{
    // import writes a PNG to standard output; if it writes nothing, the result is a null QImage.
    return QImage::fromData(run(FImport, {u"-window"_s, QString::number(window), u"png:-"_s}).out, "PNG");
}

QImage TXSession::shotOfScreen() const
{
    // Does the same for the root window, which gives the whole screen.
    return QImage::fromData(run(FImport, {u"-window"_s, u"root"_s, u"png:-"_s}).out, "PNG");
}
