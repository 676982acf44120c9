#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Ends a process that a test started: asked first, killed after 5 s.
void endProcess(std::unique_ptr<QProcess> &process);

// Starts session in a test's initTestCase: skips the test when there is no X
// server to be had, fails it when a tool is missing or openbox does not take over.
#define OSRIC_START_X_SESSION(session)                                                                     \
    do {                                                                                                   \
        const TXSession::TStart up_ = (session).start();                                                   \
        if (up_.status == TXSession::TStatus::Skip)                                                        \
            QSKIP(qPrintable(up_.why));                                                                    \
        QVERIFY2(up_.status == TXSession::TStatus::Up, qPrintable(up_.why));                               \
    } while (false)

// An X server of its own (Xvfb on a display it picks) with openbox managing
// it, and the X tools that read back what it shows: xprop, xwininfo,
// xdotool, xclip and ImageMagick's import. Xvfb and openbox are stopped by
// their process ids when the session ends.
class TXSession
{
public:
    struct TOutput
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    enum class TStatus { Up, Skip, Fail };
    struct TStart
    {
        TStatus status = TStatus::Fail;
        QString why;
    };

    static constexpr int kWait = 20000;

    TXSession() = default;
    ~TXSession();
    TXSession(const TXSession &) = delete;
    TXSession &operator=(const TXSession &) = delete;

    // Skip when there is no X server to be had, Fail when a tool is missing
    // or openbox does not take over.
    TStart start();
    void stop();

    // The caller's environment on this display, with no Qt platform chosen,
    // no Wayland and the C.UTF-8 locale (xprop writes names in the locale's
    // encoding).
    const QProcessEnvironment &environment() const { return FEnvironment; }
    // environment() for a Qt program of the build: on this display through xcb.
    QProcessEnvironment qtEnvironment() const;
    const QString &display() const { return FDisplay; }

    // Starts program on this display, in qtEnvironment() unless given
    // another, and waits until it has started.
    std::unique_ptr<QProcess> launch(const QString &program, const QStringList &arguments = {},
                                     const std::optional<QProcessEnvironment> &environment = std::nullopt) const;

    TOutput run(const QString &tool, const QStringList &arguments, int timeout = 10000) const;

    // The visible windows that name pid as their owner (_NET_WM_PID), or
    // all visible windows when no pid is given.
    QList<qulonglong> visibleWindows(std::optional<qint64> pid = std::nullopt) const;
    QString caption(qulonglong window) const;
    QString property(qulonglong window, const QString &name) const;
    // The first visible window of pid (of any owner when none is given)
    // whose caption is exactly wanted, looked for while alive() holds.
    std::optional<qulonglong> waitForWindow(const QString &wanted, const std::function<bool()> &alive,
                                            std::optional<qint64> pid, int timeout = kWait) const;
    std::optional<qulonglong> waitForWindow(const QProcess &program, const QString &wanted,
                                            int timeout = kWait) const;

    QRect clientOf(qulonglong window) const;
    QRect frameOf(qulonglong window) const;
    // Framed, and no longer moving.
    void waitForFrame(qulonglong window) const;
    QRect workArea() const;

    void keys(qulonglong window, const QStringList &keys) const;
    // Letters the keyboard map lacks (Cyrillic on the server's US map) are
    // typed through a key that xdotool maps to each in turn: a client that
    // reads the key before the new map drops it, so those want a longer delay.
    void type(qulonglong window, const QString &text, int delay = 40) const;
    void click(qulonglong window, QPoint at) const;
    QByteArray clipboard() const;
    QByteArray copyOfFocusedText(qulonglong window) const;
    QImage shot(qulonglong window) const;
    QImage shotOfScreen() const;

private:
    std::unique_ptr<QProcess> FServer;
    std::unique_ptr<QProcess> FWindowManager;
    QProcessEnvironment FEnvironment;
    QString FDisplay;
    QString FXdotool, FXprop, FXwininfo, FXclip, FImport;
};
