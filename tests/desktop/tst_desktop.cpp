// The real program on a real X server with a real window manager: Xvfb and
// openbox, started for the test (TXSession). Everything checked
// is read back from what X shows (xprop, xwininfo, the clipboard, pixels),
// not from Qt's own idea of its windows.
#include "XSession.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kMainCaption = u"VemoChat: Osric Vantle"_s;
const QString kErrorCaption = u"Ошибка!"_s;
const QString kStartupCaption = u"Application Error"_s;
constexpr int kWait = TXSession::kWait;

// Relative luminance and contrast ratio as WCAG defines them.
double luminance(QRgb colour)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The five words of _MOTIF_WM_HINTS as xprop prints them: flags, functions,
// decorations, input mode, status.
QList<quint32> motifHints(const QString &xprop)
{
    QList<quint32> words;
    static const QRegularExpression word(u"0x[0-9a-fA-F]+"_s);
    for (const auto &match : word.globalMatch(xprop.section(u'=', 1)))
        words.append(match.captured().toUInt(nullptr, 16));
    return words;
}

QSize sizeHint(const QString &xprop, const QString &which)
{
    const QRegularExpression pattern(u"program specified "_s + which + uR"( size: (\d+) by (\d+))"_s);
    const auto match = pattern.match(xprop);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void everyWindowReadsExactlyItsCaption_data();
    void everyWindowReadsExactlyItsCaption();
    void everyWindowOffersOnlyItsButtons_data();
    void everyWindowOffersOnlyItsButtons();
    void frameIsCentredInTheWorkArea();
    void errorBoxStandsOverTheChatWindowWhichStaysUsable();
    void typedTextLandsInTheInputBoxAndTheTranscriptCopiesWithLineEnds();
    void oneEntryQuestStartsOnTheTabStrip();
    void disabledOkButtonReadsAtThreeToOne();
    void qtOptionsChangeNothing_data();
    void qtOptionsChangeNothing();
    void closedStandardDescriptorsDoNotHang();

private:
    QList<qulonglong> visibleWindowsOf(const QProcess &program) { return FX.visibleWindows(program.processId()); }
    std::optional<qulonglong> startAndWaitFor(const QString &program, const QString &typed, const QString &caption);

    TXSession FX;
    std::unique_ptr<QProcess> FProgram;
};

void TestDesktop::initTestCase()
{
    OSRIC_START_X_SESSION(FX);
}

void TestDesktop::cleanupTestCase()
{
    FX.stop();
}

void TestDesktop::cleanup()
{
    endProcess(FProgram);
}

// Starts program and waits for its window of that caption, first sending
// typed as an answer in the chat window when it is not empty; none if the
// chat window to type into does not come.
std::optional<qulonglong> TestDesktop::startAndWaitFor(const QString &program, const QString &typed,
                                                       const QString &caption)
{
    FProgram = FX.launch(program);
    if (!typed.isEmpty()) {
        const auto chat = FX.waitForWindow(*FProgram, kMainCaption);
        if (!chat)
            return std::nullopt;
        FX.type(*chat, typed);
        FX.keys(*chat, {u"Return"_s});
    }
    return FX.waitForWindow(*FProgram, caption);
}

void TestDesktop::everyWindowReadsExactlyItsCaption_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("caption");

    QTest::addRow("the chat window reads its caption, and nothing after it")
        << QString::fromUtf8(PROGRAM) << QString() << kMainCaption;
    QTest::addRow("the error box of a failed send reads Ошибка! alone")
        << QString::fromUtf8(PROGRAM_FAILING_SEND) << u"x"_s << kErrorCaption;
    QTest::addRow("the report of a failed start reads Application Error alone")
        << QString::fromUtf8(PROGRAM_FAILING_START) << QString() << kStartupCaption;
}

void TestDesktop::everyWindowReadsExactlyItsCaption()
{
    QFETCH(QString, program);
    QFETCH(QString, typed);
    QFETCH(QString, caption);

    const auto window = startAndWaitFor(program, typed, caption);
    QStringList seen;
    for (const qulonglong each : visibleWindowsOf(*FProgram))
        seen.append(FX.caption(each));
    QVERIFY2(window, qPrintable(seen.join(u" | "_s)));
    for (const QString &each : seen)
        QVERIFY2(each == kMainCaption || each == kErrorCaption || each == kStartupCaption, qPrintable(each));
    if (caption == kStartupCaption) {
        // With no window left to stand over, it stands in the middle of the work area.
        FX.waitForFrame(*window);
        const QRect frame = FX.frameOf(*window);
        const QRect area = FX.workArea();
        const QString where = u"report %1,%2 %3x%4 in the work area %5x%6"_s.arg(frame.x()).arg(frame.y())
            .arg(frame.width()).arg(frame.height()).arg(area.width()).arg(area.height());
        QVERIFY2(std::abs(frame.center().x() - area.center().x()) <= 1, qPrintable(where));
        QVERIFY2(std::abs(frame.center().y() - area.center().y()) <= 1, qPrintable(where));
        // Dismissed, the report ends the program with 1.
        FX.keys(*window, {u"Return"_s});
        QVERIFY(FProgram->waitForFinished(kWait));
        QCOMPARE(FProgram->exitStatus(), QProcess::NormalExit);
        QCOMPARE(FProgram->exitCode(), 1);
    }
}

void TestDesktop::everyWindowOffersOnlyItsButtons_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("minimise");

    QTest::addRow("the chat window offers its menu, minimise and close, and no maximise")
        << QString::fromUtf8(PROGRAM) << QString() << kMainCaption << true;
    QTest::addRow("the error box of a failed send offers close alone")
        << QString::fromUtf8(PROGRAM_FAILING_SEND) << u"x"_s << kErrorCaption << false;
    QTest::addRow("the report of a failed start offers close alone")
        << QString::fromUtf8(PROGRAM_FAILING_START) << QString() << kStartupCaption << false;
}

void TestDesktop::everyWindowOffersOnlyItsButtons()
{
    QFETCH(QString, program);
    QFETCH(QString, typed);
    QFETCH(QString, caption);
    QFETCH(bool, minimise);

    // Motif's bits: functions resize 2, minimise 8, maximise 16, close 32;
    // decorations title 8, menu 16, minimise 32, maximise 64.
    enum : quint32 { FunctionsGiven = 1, DecorationsGiven = 2 };
    enum : quint32 { FuncMinimise = 8, FuncMaximise = 16, FuncClose = 32 };
    enum : quint32 { DecorTitle = 8, DecorMenu = 16, DecorMinimise = 32, DecorMaximise = 64 };

    const auto window = startAndWaitFor(program, typed, caption);
    QVERIFY(window);
    FX.waitForFrame(*window);

    // What the program asks for.
    const QString motifText = FX.property(*window, u"_MOTIF_WM_HINTS"_s);
    const QList<quint32> motif = motifHints(motifText);
    QVERIFY2(motif.size() == 5, qPrintable(motifText));
    QCOMPARE(motif[0] & (FunctionsGiven | DecorationsGiven), quint32(FunctionsGiven | DecorationsGiven));
    QVERIFY2(!(motif[1] & FuncMaximise) && !(motif[2] & DecorMaximise), qPrintable(motifText));
    QVERIFY2((motif[1] & FuncClose) && (motif[2] & DecorTitle) && (motif[2] & DecorMenu), qPrintable(motifText));
    QVERIFY2(bool(motif[1] & FuncMinimise) == minimise && bool(motif[2] & DecorMinimise) == minimise,
             qPrintable(motifText));

    // A frame that cannot be dragged to another size: the least size is the
    // greatest, and both are the client area.
    const QString normalHints = FX.property(*window, u"WM_NORMAL_HINTS"_s);
    const QSize client = FX.clientOf(*window).size();
    QVERIFY2(sizeHint(normalHints, u"minimum"_s) == client, qPrintable(normalHints));
    QVERIFY2(sizeHint(normalHints, u"maximum"_s) == client, qPrintable(normalHints));

    // What the window manager makes of it. openbox keeps a minimise button
    // on every window whatever Motif's hints say, and draws a button it does
    // not allow in its disabled look, so the allowed actions are what counts.
    const QString allowed = FX.property(*window, u"_NET_WM_ALLOWED_ACTIONS"_s);
    QVERIFY2(allowed.contains(u"_NET_WM_ACTION_CLOSE"_s) && allowed.contains(u"_NET_WM_ACTION_MOVE"_s),
             qPrintable(allowed));
    QVERIFY2(!allowed.contains(u"_NET_WM_ACTION_MAXIMIZE"_s), qPrintable(allowed));
    QVERIFY2(!allowed.contains(u"_NET_WM_ACTION_RESIZE"_s), qPrintable(allowed));
    if (minimise)
        QVERIFY2(allowed.contains(u"_NET_WM_ACTION_MINIMIZE"_s), qPrintable(allowed));
}

void TestDesktop::frameIsCentredInTheWorkArea()
{
    FProgram = FX.launch(QString::fromUtf8(PROGRAM));
    const auto window = FX.waitForWindow(*FProgram, kMainCaption);
    QVERIFY(window);
    FX.waitForFrame(*window);
    const QRect frame = FX.frameOf(*window);
    const QRect area = FX.workArea();
    QVERIFY(frame.size() != FX.clientOf(*window).size());
    const QString where = u"frame %1,%2 %3x%4 in the work area %5,%6 %7x%8"_s.arg(frame.x()).arg(frame.y())
        .arg(frame.width()).arg(frame.height()).arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    QVERIFY2(std::abs(frame.left() - (area.left() + (area.width() - frame.width()) / 2)) <= 1, qPrintable(where));
    QVERIFY2(std::abs(frame.top() - (area.top() + (area.height() - frame.height()) / 2)) <= 1, qPrintable(where));
}

void TestDesktop::errorBoxStandsOverTheChatWindowWhichStaysUsable()
{
    FProgram = FX.launch(QString::fromUtf8(PROGRAM_FAILING_SEND));
    const auto chat = FX.waitForWindow(*FProgram, kMainCaption);
    QVERIFY(chat);
    FX.waitForFrame(*chat);
    FX.type(*chat, u"x"_s);
    FX.keys(*chat, {u"Return"_s});
    const auto box = FX.waitForWindow(*FProgram, kErrorCaption);
    QVERIFY(box);
    FX.waitForFrame(*box);

    const QRect chatFrame = FX.frameOf(*chat);
    const QRect boxFrame = FX.frameOf(*box);
    const QString where = u"box %1,%2 %3x%4 over the chat window %5,%6 %7x%8"_s.arg(boxFrame.x()).arg(boxFrame.y())
        .arg(boxFrame.width()).arg(boxFrame.height()).arg(chatFrame.x()).arg(chatFrame.y())
        .arg(chatFrame.width()).arg(chatFrame.height());
    QVERIFY2(std::abs(boxFrame.center().x() - chatFrame.center().x()) <= 1, qPrintable(where));
    QVERIFY2(std::abs(boxFrame.center().y() - chatFrame.center().y()) <= 1, qPrintable(where));

    // The chat window still takes keys: the failed text is kept, more is
    // typed after it, and another failing send opens no second box.
    FX.type(*chat, u"y"_s);
    QCOMPARE(FX.copyOfFocusedText(*chat), QByteArray("xy"));
    FX.keys(*chat, {u"End"_s, u"Return"_s});
    QThread::msleep(500);
    int boxes = 0;
    for (const qulonglong window : visibleWindowsOf(*FProgram))
        boxes += FX.caption(window) == kErrorCaption;
    QCOMPARE(boxes, 1);

    // The second error waits for the first box, and shows once that is dismissed.
    FX.keys(*box, {u"Return"_s});
    const auto second = FX.waitForWindow(*FProgram, kErrorCaption);
    QVERIFY2(second, "the second error was lost");
    FX.keys(*second, {u"Return"_s});
    QThread::msleep(500);
    for (const qulonglong window : visibleWindowsOf(*FProgram))
        QVERIFY(FX.caption(window) != kErrorCaption);
    QVERIFY(FProgram->state() == QProcess::Running);
}

void TestDesktop::typedTextLandsInTheInputBoxAndTheTranscriptCopiesWithLineEnds()
{
    FProgram = FX.launch(QString::fromUtf8(PROGRAM));
    const auto chat = FX.waitForWindow(*FProgram, kMainCaption);
    QVERIFY(chat);
    FX.type(*chat, u"abc"_s);
    QCOMPARE(FX.copyOfFocusedText(*chat), QByteArray("abc"));

    // Tab goes on from the input box to the transcript.
    FX.keys(*chat, {u"Tab"_s});
    QString transcript = QString::fromUtf8(FX.copyOfFocusedText(*chat));
    QVERIFY2(transcript.endsWith(u'\n') && transcript.count(u'\n') == 1, qPrintable(transcript));
    QVERIFY2(transcript.contains(u": Osric Vantle - "_s), qPrintable(transcript));

    FX.keys(*chat, {u"shift+Tab"_s, u"Return"_s});
    FX.keys(*chat, {u"Tab"_s});
    transcript = QString::fromUtf8(FX.copyOfFocusedText(*chat));
    const QStringList lines = transcript.split(u'\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[1].endsWith(u": Vemo - abc"_s), qPrintable(transcript));
    QVERIFY2(lines[2].endsWith(u": > Неверный ответ!!!"_s), qPrintable(transcript));
    QCOMPARE(lines[3], QString());
}

void TestDesktop::oneEntryQuestStartsOnTheTabStrip()
{
    FProgram = FX.launch(QString::fromUtf8(PROGRAM_ONE_ENTRY));
    const auto chat = FX.waitForWindow(*FProgram, kMainCaption);
    QVERIFY(chat);
    QThread::msleep(300);
    // On the tab strip there is nothing to select or copy.
    QCOMPARE(FX.copyOfFocusedText(*chat), QByteArray());
    // Next in the cycle, with the input box and the button disabled: the transcript.
    FX.keys(*chat, {u"Tab"_s});
    QVERIFY(FX.copyOfFocusedText(*chat).contains("Старый город"));
}

void TestDesktop::disabledOkButtonReadsAtThreeToOne()
{
    FProgram = FX.launch(QString::fromUtf8(PROGRAM));
    const auto chat = FX.waitForWindow(*FProgram, kMainCaption);
    QVERIFY(chat);
    QThread::msleep(300);
    const QImage window = FX.shot(*chat);
    QVERIFY(!window.isNull());
    // BitBtn1 stands at 531,359, 100x82 in the client area; inside its 2-px edges.
    const QImage button = window.copy(531 + 3, 359 + 3, 100 - 6, 82 - 6);
    const QRgb face = button.pixel(2, 2);

    // Columns holding anything but the face: the glyph, then the caption.
    QList<int> inked;
    for (int x = 0; x < button.width(); ++x) {
        for (int y = 0; y < button.height(); ++y) {
            if (button.pixel(x, y) != face) {
                inked.append(x);
                break;
            }
        }
    }
    QVERIFY(!inked.isEmpty());
    QList<QPair<int, int>> parts{{inked.first(), inked.first()}};
    for (const int x : inked) {
        if (x > parts.last().second + 2)
            parts.append({x, x});
        parts.last().second = x;
    }
    QCOMPARE(parts.size(), 2);
    for (const auto &[from, to] : parts) {
        double best = 1;
        bool emboss = false;
        for (int x = from; x <= to; ++x) {
            for (int y = 0; y < button.height(); ++y) {
                best = std::max(best, contrast(button.pixel(x, y), face));
                emboss = emboss || qGray(button.pixel(x, y)) == 255;
            }
        }
        QVERIFY2(best >= 3.0, qPrintable(u"columns %1 to %2: %3:1"_s.arg(from).arg(to).arg(best, 0, 'f', 2)));
        QVERIFY2(emboss, qPrintable(u"columns %1 to %2 have no white emboss"_s.arg(from).arg(to)));
    }
}

void TestDesktop::qtOptionsChangeNothing_data()
{
    QTest::addColumn<QStringList>("options");

    QTest::addRow("-qwindowtitle does not rename the window") << QStringList{u"-qwindowtitle"_s, u"Hacked"_s};
    QTest::addRow("-reverse does not mirror the window") << QStringList{u"-reverse"_s};
    QTest::addRow("-stylesheet does not recolour the window")
        << QStringList{u"-stylesheet"_s, QFINDTESTDATA("data/recolour.qss")};
    QTest::addRow("-style does not change the look") << QStringList{u"-style"_s, u"fusion"_s};
}

void TestDesktop::qtOptionsChangeNothing()
{
    QFETCH(QStringList, options);

    // Everything but the transcript (its lines carry the time) and the input
    // box (its caret blinks) is compared pixel for pixel with a plain start.
    auto masked = [](QImage image) {
        image = image.convertToFormat(QImage::Format_RGB32);
        for (const QRect &moving : {QRect(4, 140, 627, 216), QRect(74, 359, 457, 82)}) {
            for (int y = moving.top(); y <= moving.bottom() && y < image.height(); ++y)
                for (int x = moving.left(); x <= moving.right() && x < image.width(); ++x)
                    image.setPixel(x, y, 0);
        }
        return image;
    };
    FProgram = FX.launch(QString::fromUtf8(PROGRAM));
    auto chat = FX.waitForWindow(*FProgram, kMainCaption);
    QVERIFY(chat);
    QThread::msleep(300);
    const QImage plain = masked(FX.shot(*chat));
    endProcess(FProgram);

    FProgram = FX.launch(QString::fromUtf8(PROGRAM), options);
    chat = FX.waitForWindow(*FProgram, kMainCaption);
    QVERIFY2(chat, "the window did not come up under its own caption");
    QThread::msleep(300);
    const QImage optioned = masked(FX.shot(*chat));
    QVERIFY(!plain.isNull());
    QCOMPARE(optioned.size(), plain.size());
    QVERIFY(optioned == plain);
}

void TestDesktop::closedStandardDescriptorsDoNotHang()
{
    QProcessEnvironment environment = FX.qtEnvironment();
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    FProgram = std::make_unique<QProcess>();
    FProgram->setProcessEnvironment(environment);
    FProgram->setChildProcessModifier([] {
        ::close(0);
        ::close(1);
        ::close(2);
    });
    FProgram->start(QString::fromUtf8(PROGRAM), {});
    QVERIFY(FProgram->waitForStarted());
    const auto chat = FX.waitForWindow(*FProgram, kMainCaption);
    QVERIFY2(chat, "no window came up");
    FX.keys(*chat, {u"alt+F4"_s});
    QVERIFY(FProgram->waitForFinished(kWait));
    QCOMPARE(FProgram->exitStatus(), QProcess::NormalExit);
    QCOMPARE(FProgram->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
