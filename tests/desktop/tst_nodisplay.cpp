// The program started where there is no display to open: one line on
// standard error and exit code 1, not Qt's abort with a core dump.
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Milliseconds, here 20 seconds, that the program gets to exit before the test fails.
constexpr int kWait = 20000;
}

class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void noDisplayEndsWithOneLine_data();
    void noDisplayEndsWithOneLine();
};

void TestNoDisplay::noDisplayEndsWithOneLine_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("named");

    QTest::addRow("with DISPLAY unset it says that no display is set") << QString() << u"DISPLAY is not set"_s;
    // A display with no server behind it must be quoted in the message, so ":87" is expected as
    // "\":87\"".
    QTest::addRow("with DISPLAY naming no server it names that display") << u":87"_s << u"\":87\""_s;
}

void TestNoDisplay::noDisplayEndsWithOneLine()
{
    QFETCH(QString, display);
    QFETCH(QString, named);

    // The X server for display :N listens on the socket /tmp/.X11-unix/XN; mid(1) drops the colon,
    // so ":87" checks X87, and a live server there would give the program a display and make this
    // row meaningless.
    if (!display.isEmpty() && QFile::exists(u"/tmp/.X11-unix/X"_s + display.mid(1)))
        QSKIP("a server runs on the display this row needs to be free");
    // Starting from the caller's environment, any chosen Qt platform and any Wayland or X display
    // are taken away, so that the program can only find the display this row sets.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"DISPLAY"_s);
    if (!display.isEmpty())
        environment.insert(u"DISPLAY"_s, display);
    QProcess program;
    program.setProcessEnvironment(environment);
    // PROGRAM is a macro that must be defined at compile time as the path of the program under
    // test.
    program.start(QString::fromUtf8(PROGRAM), {});
    QVERIFY(program.waitForFinished(kWait));
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    // Exactly one newline, and it at the end, means the whole report is a single line.
    QVERIFY2(err.endsWith(u'\n') && err.count(u'\n') == 1, qPrintable(err));
    // The line must both name the display problem and point to xvfb-run.
    QVERIFY2(err.contains(named) && err.contains(u"xvfb-run"_s), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
