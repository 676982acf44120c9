#include "AppRunner.h"
#include "QuestFixtures.h"
#include "Application.h"
#include "Base64.h"
#include "CodePage.h"
#include "MainForm.h"
#include "QuestReader.h"

#include <QClipboard>
#include <QFile>
#include <QTest>

#include <cstddef>
#include <memory>

#include "../AddressSanitizer.h"

#ifdef OSRIC_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#include <vector>
#else
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

// What a user can throw at the input box: a megabyte pasted, control
// characters, broken UTF-16, right-to-left text, ten thousand sends. The
// window keeps working, every sent line reaches the transcript once and in
// order, and what stays in memory is the transcript.

namespace {

const QString kWrongAnswer = u"> Неверный ответ!!!"_s;
const QString kFirstMessage = u"Osric Vantle - Одно слово, и только оно: ключ."_s;
const QString kLastMessage = u"Конец: дверь открыта."_s;
const QDateTime kMoment(QDate(2026, 12, 16), QTime(21, 40, 5));
const QString kStamp = u"16.12.2026 21:40:05: "_s;
constexpr qsizetype kMiB = 1024 * 1024;

// Bytes the program holds on its heap now.
std::size_t heapInUse()
{
#ifdef OSRIC_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#elif defined(Q_OS_WIN)
    // The busy blocks of every heap of the process: malloc's among them.
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
    heaps.resize(GetProcessHeaps(DWORD(heaps.size()), heaps.data()));
    std::size_t busy = 0;
    for (const HANDLE heap : heaps) {
        if (!HeapLock(heap))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                busy += entry.cbData;
        }
        HeapUnlock(heap);
    }
    return busy;
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

TFormMain::TQuestFactory hostileQuest()
{
    return questFrom(QFINDTESTDATA("data/hostile.xml"));
}

// The transcript's lines as its document holds them; the plain-text view
// would turn no-break spaces into blanks.
QStringList transcript(const TFormMain &form)
{
    // The last line end leaves an empty line after the last one.
    QStringList lines = form.Memo1->document()->toRawText().split(QChar::ParagraphSeparator);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A line as the transcript shows it: broken at CR LF, CR, LF and the
// paragraph separator, and at the two marks the text document keeps for
// frames, which it takes for paragraph ends as well.
QStringList shownAs(const QString &line)
{
    QString text = line;
    text.replace(u"\r\n"_s, u"\n"_s);
    for (const char16_t end : {u'\r', u'\u2029', u'\uFDD0', u'\uFDD1'})
        text.replace(QChar(end), u'\n');
    return text.split(u'\n');
}

QStringList echoAndWrongAnswer(const QString &sent)
{
    return shownAs(kStamp + u"Vemo - "_s + sent) << kStamp + kWrongAnswer;
}

void paste(QWidget *widget, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

// Key by key, each key carrying one UTF-16 unit as its text.
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oddInputIsEchoedAsSent_data();
    void oddInputIsEchoedAsSent();
    void pasteOfOneMebibyteIsSentWhole();
    void tenThousandSendsAppearOnceInOrderAndLeaveNothingBehind();

private:
    void send(const QString &text);

    std::unique_ptr<TFormMain> FForm;
    QStringList FExceptions;
};

void TestHostileInput::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestHostileInput::init()
{
    FExceptions.clear();
    FForm = std::make_unique<TFormMain>(nullptr, hostileQuest());
    FForm->SetClock([] { return kMoment; });
    // In place of the error box: an exception that reaches the event loop is a failure.
    TApplication::instance()->SetOnException([this](QObject *, const std::exception &error) {
        FExceptions << exceptionMessage(error);
    });
    FForm->show();
    FForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    QCOMPARE(FForm->focusWidget(), FForm->Edit1);
}

void TestHostileInput::cleanup()
{
    QCOMPARE(FExceptions, QStringList());
    // The window still works: the one right answer ends the quest.
    if (FForm->Quest().State() != qsFinished) {
        FForm->Edit1->clear();
        send(u"ключ"_s);
        QCOMPARE(transcript(*FForm).last(), kStamp + kLastMessage);
        QCOMPARE(FForm->Quest().State(), qsFinished);
        QVERIFY(!FForm->Edit1->isEnabled());
    }
    FForm.reset();
}

void TestHostileInput::send(const QString &text)
{
    type(FForm->Edit1, text);
    QTest::keyClick(FForm->Edit1, Qt::Key_Return);
}

void TestHostileInput::oddInputIsEchoedAsSent_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("text");
    // What the input box takes of it, and so what is sent.
    QTest::addColumn<QString>("taken");

    const QString controls = QString(QChar(0)) + u"a\u0001\u0007\u001B\u007F\u009F"_s;
    QTest::addRow("pasted NUL and control characters are sent as they are") << true << controls << controls;
    QTest::addRow("pasted line ends break the echo into lines")
        << true << u"x\r\ny\rz\nw"_s << u"x\r\ny\rz\nw"_s;
    QTest::addRow("pasted line and paragraph separators")
        << true << u"a\u2028b\u2029c"_s << u"a\u2028b\u2029c"_s;
    QTest::addRow("pasted text-frame marks break the echo like line ends")
        << true << u"a\uFDD0b\uFDD1c"_s << u"a\uFDD0b\uFDD1c"_s;
    const QString highAlone = u"ab"_s.insert(1, QChar(0xD800));
    QTest::addRow("a pasted high surrogate without its low half") << true << highAlone << highAlone;
    const QString lowAlone = u"ab"_s.insert(1, QChar(0xDC00));
    QTest::addRow("a pasted low surrogate without its high half") << true << lowAlone << lowAlone;
    const QString swapped = QString(QChar(0xDE00)) + QChar(0xD83D);
    QTest::addRow("a pasted surrogate pair in the wrong order") << true << swapped << swapped;
    const QString rightToLeft = u"\u202Eabc שלום מרחבא \u05D0\u0301 مرحبا"_s;
    QTest::addRow("pasted right-to-left text with an override mark") << true << rightToLeft << rightToLeft;
    QTest::addRow("pasted zero-width and no-break characters")
        << true << u"\uFEFF\u00A0\u200B\u200D"_s << u"\uFEFF\u00A0\u200B\u200D"_s;
    QTest::addRow("pasted combining marks with nothing to combine with")
        << true << u"\u0301\u0301\u0301"_s << u"\u0301\u0301\u0301"_s;
    QTest::addRow("typed right-to-left letters are taken") << false << u"שלום مرحبا"_s << u"שלום مرحبا"_s;
    QTest::addRow("typed control characters are not taken, so nothing is sent")
        << false << u"\u0001\u001B\u007F"_s << QString();
    QTest::addRow("a typed surrogate without its other half is not taken")
        << false << QString(QChar(0xD800)) << QString();
}

void TestHostileInput::oddInputIsEchoedAsSent()
{
    QFETCH(bool, pasted);
    QFETCH(QString, text);
    QFETCH(QString, taken);

    if (pasted)
        paste(FForm->Edit1, text);
    else
        type(FForm->Edit1, text);
    QCOMPARE(FForm->Edit1->text(), taken);
    QCOMPARE(FForm->BitBtn1->isEnabled(), !taken.isEmpty());
    QTest::keyClick(FForm->Edit1, Qt::Key_Return);

    const QStringList expected = taken.isEmpty() ? QStringList() : echoAndWrongAnswer(taken);
    QCOMPARE(transcript(*FForm).mid(1), expected);
    QCOMPARE(FForm->Quest().State(), qsAwaitAnswer);
    QVERIFY(FForm->Edit1->text().isEmpty());
    QVERIFY(FForm->Edit1->isEnabled());
    QVERIFY(FForm->Edit1->hasFocus());
}

void TestHostileInput::pasteOfOneMebibyteIsSentWhole()
{
    QString huge;
    huge.reserve(kMiB);
    while (huge.size() < kMiB)
        huge += u"ключ Ключ "_s;
    huge.truncate(kMiB);

    paste(FForm->Edit1, huge);
    QCOMPARE(FForm->Edit1->text().size(), kMiB);
    QTest::keyClick(FForm->Edit1, Qt::Key_Return);

    const QStringList lines = transcript(*FForm);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1].size(), kStamp.size() + 7 + kMiB);
    QVERIFY(lines[1] == kStamp + u"Vemo - "_s + huge);
    QCOMPARE(lines[2], kStamp + kWrongAnswer);
    QVERIFY(FForm->Edit1->text().isEmpty());
}

// Each round sends 10,000 lines and then drops the transcript. The first
// round also fills what fonts and text layout keep for good (some 30 KB);
// what the third round leaves behind beyond the second is what the window
// keeps that is not the transcript.
void TestHostileInput::tenThousandSendsAppearOnceInOrderAndLeaveNothingBehind()
{
    constexpr int kSends = 10000;
    // A leak of the smallest heap block per send would be ten times this.
    constexpr std::size_t kLeftBehind = 32 * 1024;
    // Bytes of heap per transcript character, with room over what it takes.
    constexpr double kPerCharacter = 64;

    constexpr int kRounds = 3;
    std::size_t afterRound[kRounds] = {};
    for (int round = 0; round < kRounds; ++round) {
        FForm->Memo1->clear();
        QCoreApplication::processEvents();
        const std::size_t before = heapInUse();

        QStringList expected;
        expected.reserve(2 * kSends);
        for (int i = 0; i < kSends; ++i) {
            const QString line = u"%1 %2"_s.arg(round).arg(i);
            send(line);
            expected << kStamp + u"Vemo - "_s + line << kStamp + kWrongAnswer;
        }
        QCoreApplication::processEvents();
        const std::size_t grown = heapInUse() - before;
        const qsizetype characters = FForm->Memo1->document()->characterCount();

        QCOMPARE(transcript(*FForm), expected);
        QVERIFY2(grown <= kPerCharacter * characters,
                 qPrintable(u"%1 bytes for %2 characters"_s.arg(grown).arg(characters)));

        FForm->Memo1->clear();
        QCoreApplication::processEvents();
        afterRound[round] = heapInUse();
    }
    const auto leftBehind = static_cast<qint64>(afterRound[2]) - static_cast<qint64>(afterRound[1]);
    QVERIFY2(leftBehind <= qint64(kLeftBehind), qPrintable(u"%1 bytes left behind"_s.arg(leftBehind)));
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    PrepareApplication(application);
    TestHostileInput test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostileinput.moc"
