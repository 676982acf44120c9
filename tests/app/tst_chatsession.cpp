/*
 * Tests the chat window against quest fixtures. Each test builds a TFormMain from an XML fixture
 * (or the embedded quest), usually with a fixed clock. It drives the input box with simulated
 * keys, then checks the stamped transcript lines, the quest's state and index, and the enabled and
 * focus state of Edit1 and BitBtn1. Error boxes are caught by a polling timer that runs inside the
 * box's own modal loop, records what the box showed and presses OK. Timestamps depend on the
 * default locale, which initTestCase sets to Russian; a test that changes it must set Russian
 * back.
 */
#include "AppRunner.h"
#include "QuestFixtures.h"
#include "Application.h"
#include "Base64.h"
#include "CodePage.h"
#include "MainForm.h"
#include "QuestReader.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString wrongAnswer = u"> Неверный ответ!!!"_s;
const QString firstMessage = u"Osric Vantle - Первый вопрос: кто открывает ворота без рук?"_s;
const QString secondMessage = u"Osric Vantle - Второй вопрос: да или нет?"_s;
const QString address = u"Старый город, дом 1, квадрат А1"_s;

// Lines written after construction carry this moment; the settings are Russian.
const QDateTime fixedMoment(QDate(2026, 12, 16), QTime(21, 40, 5));
// fixedMoment in the Russian short form plus the separator: 16 December 2026, 21:40:05 gives
// "16.12.2026 21:40:05: ".
const QString fixedStamp = u"16.12.2026 21:40:05: "_s;

QStringList transcript(const TFormMain &form)
{
    // Every line is followed by a line end, the last one too.
    QString text = form.Memo1->toPlainText();
    // qFatal aborts the whole run rather than failing one check, because every caller's line
    // counts would be wrong otherwise.
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        qFatal("the transcript's last line has no line end: %s", qPrintable(text));
    // Dropping the final line end keeps split from adding an empty last element, so "a\nb\n" gives
    // ["a", "b"]. Empty text skips split, which would return one empty string.
    text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// Types text key by key; QTest's own keyClicks knows only ASCII keys.
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // An ASCII character maps to its own key code; anything else, such as Cyrillic, goes as
        // Key_unknown carrying the character as event text.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void send(TFormMain &form, const QString &text)
{
    type(form.Edit1, text);
    // Return in the input box sends, so tests need not click BitBtn1.
    QTest::keyClick(form.Edit1, Qt::Key_Return);
}

// What an error box showed before it was dismissed with its OK button.
struct TBoxSeen
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Modal to a hidden owner of its own, so the chat window is not blocked.
    bool modalToHiddenOwnerOnly = false;
    // Set only when a visible box was found; the other fields mean nothing until it is true.
    bool seen = false;
};

// Polls for the box from inside its own modal loop and dismisses it; polling
// ends with the returned timer.
std::unique_ptr<QTimer> dismissNextBox(TBoxSeen &seen, const TFormMain &form)
{
    // Returned to the caller so it outlives the send that opens the box; destroying it ends the
    // polling.
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    // The timer is the connection's context, so the connection dies with it. The seen and form
    // references must outlive the timer.
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [timer = timer.get(), &seen, &form] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            seen.caption = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.buttons = box->standardButtons();
            const QWidget *owner = box->parentWidget();
            // True only for a window-modal box whose parent is an invisible widget other than the
            // form, while the form stays enabled.
            seen.modalToHiddenOwnerOnly = box->windowModality() == Qt::WindowModal && owner
                && owner != &form && !owner->isVisible() && form.isEnabled();
            seen.seen = true;
            // Stopping before the click makes each dismisser handle one box; a second box needs a
            // new call.
            timer->stop();
            box->button(QMessageBox::Ok)->click();
            return;
        }
    });
    timer->start();
    return timer;
}

} // namespace

class TestChatSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void constructionPutsFirstMessageIntoTranscript();
    void runGoesThroughItsPhases_data();
    void runGoesThroughItsPhases();
    void echoKeepsTheTextExactlyAsTyped_data();
    void echoKeepsTheTextExactlyAsTyped();
    void sendButtonFollowsInputBox_data();
    void sendButtonFollowsInputBox();
    void enterWithEmptyInputSendsNothing();
    void oneEntryQuestOpensFinished();
    void emptyReplyAddsNoLine();
    void failedSendKeepsTextAndButton_data();
    void failedSendKeepsTextAndButton();
    void settingsChangeAffectsOnlyLaterLines();
    void lineAcrossMidnightCarriesOneMoment();
    void embeddedQuestPlaysToTheAddressByTyping();

private:
    std::unique_ptr<TFormMain> makeForm(const QString &fixture);
    void showActive(TFormMain &form);
};

void TestChatSession::initTestCase()
{
    // The Russian locale makes stamps use dd.MM.yyyy HH:mm:ss, the form fixedStamp expects.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

std::unique_ptr<TFormMain> TestChatSession::makeForm(const QString &fixture)
{
    auto form = std::make_unique<TFormMain>(nullptr, questFrom(QFINDTESTDATA(u"data/"_s + fixture)));
    // The first line is already written during construction with the real clock, so tests compare
    // only transcript lines after the first.
    form->SetClock([] { return fixedMoment; });
    return form;
}

void TestChatSession::showActive(TFormMain &form)
{
    form.show();
    form.activateWindow();
    // A failed wait is recorded, but QVERIFY returns only from this helper, so the calling test
    // carries on.
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

void TestChatSession::constructionPutsFirstMessageIntoTranscript()
{
    const QDateTime before = QDateTime::currentDateTime();
    // Built without makeForm, so the first line carries the real time of construction.
    TFormMain form(nullptr, questFrom(QFINDTESTDATA("data/three.xml")));
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(form.windowTitle(), u"VemoChat: Osric Vantle"_s);
    QCOMPARE(form.TabControl1->tabCaption(0), u"Chat with: O. Vantle"_s);
    QVERIFY(!form.windowIcon().isNull());
    QVERIFY(!form.isVisible());

    const QStringList lines = transcript(form);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].endsWith(u": "_s + firstMessage), qPrintable(lines[0]));
    // Stamped with the moment of construction, in the Russian short form.
    static const QRegularExpression stamp(u"^(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d): "_s);
    const auto match = stamp.match(lines[0]);
    QVERIFY(match.hasMatch());
    const QDateTime moment = QLocale().toDateTime(match.captured(1), u"dd.MM.yyyy HH:mm:ss"_s);
    // The stamp has whole seconds, so the lower bound drops milliseconds: before at 21:40:05.730
    // becomes 21:40:05.000, which a stamp of 21:40:05 still meets.
    QVERIFY(moment >= before.addMSecs(-before.time().msec()) && moment <= after);

    QCOMPARE(form.Quest().State(), qsAwaitAnswer);
    QCOMPARE(form.Quest().Index(), 0);
    QVERIFY(form.Edit1->isEnabled());
    QVERIFY(form.Edit1->text().isEmpty());
    QVERIFY(!form.BitBtn1->isEnabled());
    // The refused focus request still chose the input box for the first activation.
    QCOMPARE(form.focusWidget(), form.Edit1);
}

namespace {

// One phase of a dialogue: what the player does, and what the window holds then.
struct TPhase
{
    const char *name;
    QString action;
    QString text;
    // Lines without their stamp; the test prepends fixedStamp to each.
    QStringList added;
    TQuestState state;
    int index;
    bool editEnabled;
    bool buttonEnabled;
    bool editFocused;
};

const QList<TPhase> &dialoguePhases()
{
    // Each row's expectations hold only after every earlier row has played. "нет" is wrong at
    // entry 0, "NORD" moves to entry 1, and "Да" ends at entry 2 with the address.
    static const QList<TPhase> phases{
        {"shown and first activated, the input box has the focus",
         u"show"_s, {}, {}, qsAwaitAnswer, 0, true, false, true},
        {"typing enables the send button",
         u"type"_s, u"нет"_s, {}, qsAwaitAnswer, 0, true, true, true},
        {"an answer not accepted adds the echo and the wrong-answer line",
         u"enter"_s, {}, {u"Vemo - нет"_s, wrongAnswer}, qsAwaitAnswer, 0, true, false, true},
        {"the same wrong answer again gives the same lines",
         u"send"_s, u"нет"_s, {u"Vemo - нет"_s, wrongAnswer}, qsAwaitAnswer, 0, true, false, true},
        {"an accepted answer moves on to the next message",
         u"send"_s, u"NORD"_s, {u"Vemo - NORD"_s, secondMessage}, qsAwaitAnswer, 1, true, false, true},
        {"the answer before the last entry finishes the quest",
         u"send"_s, u"Да"_s, {u"Vemo - Да"_s, address}, qsFinished, 2, false, false, false},
        {"once finished, Enter changes nothing",
         u"enter"_s, {}, {}, qsFinished, 2, false, false, false},
    };
    return phases;
}

} // namespace

// The phases of one dialogue. Each row plays the phases before its own on a
// window of its own, so that a row also runs by itself.
void TestChatSession::runGoesThroughItsPhases_data()
{
    // Rows carry only an index into the phase table.
    QTest::addColumn<int>("phase");
    for (int i = 0; i < dialoguePhases().size(); ++i)
        QTest::addRow("%s", dialoguePhases()[i].name) << i;
}

void TestChatSession::runGoesThroughItsPhases()
{
    QFETCH(int, phase);

    const std::unique_ptr<TFormMain> form = makeForm(u"three.xml"_s);
    auto play = [&](const TPhase &step) {
        if (step.action == u"show"_s) {
            showActive(*form);
        } else if (step.action == u"type"_s) {
            type(form->Edit1, step.text);
        } else if (step.action == u"enter"_s) {
            // Return goes to whatever holds the focus; in the finished phase the disabled input
            // box has lost it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (step.action == u"send"_s) {
            send(*form, step.text);
        }
    };
    // Earlier phases are replayed without checks; only the row's own phase is verified.
    for (int i = 0; i < phase; ++i)
        play(dialoguePhases()[i]);

    const TPhase &step = dialoguePhases()[phase];
    const qsizetype linesBefore = transcript(*form).size();
    play(step);

    QStringList expected;
    for (const QString &line : step.added)
        expected.append(fixedStamp + line);
    // Only the lines this phase added are compared, by slicing off the earlier count.
    QCOMPARE(transcript(*form).mid(linesBefore), expected);
    QCOMPARE(int(form->Quest().State()), int(step.state));
    QCOMPARE(form->Quest().Index(), step.index);
    QCOMPARE(form->Edit1->isEnabled(), step.editEnabled);
    QCOMPARE(form->BitBtn1->isEnabled(), step.buttonEnabled);
    QCOMPARE(form->Edit1->hasFocus(), step.editFocused);
    // Typing leaves the text in the box; every other action must leave it empty.
    if (step.action != u"type"_s)
        QVERIFY(form->Edit1->text().isEmpty());
    QVERIFY(form->isVisible());
}

void TestChatSession::echoKeepsTheTextExactlyAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reply");

    // The answer is trimmed before comparison but the echo is not: "   " compares as empty and is
    // wrong, while "  Ветер " is accepted.
    QTest::addRow("blanks alone are sent, and compare as an empty answer")
        << u"   "_s << wrongAnswer;
    QTest::addRow("blanks around an accepted answer stay in the echo")
        << u"  Ветер "_s << secondMessage;
    QTest::addRow("an inner blank too many is not accepted")
        << u"ве тер"_s << wrongAnswer;
}

void TestChatSession::echoKeepsTheTextExactlyAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, reply);

    const auto form = makeForm(u"three.xml"_s);
    showActive(*form);
    type(form->Edit1, typed);
    QVERIFY(form->BitBtn1->isEnabled());
    QTest::keyClick(form->Edit1, Qt::Key_Return);

    QCOMPARE(transcript(*form).mid(1), (QStringList{fixedStamp + u"Vemo - "_s + typed, fixedStamp + reply}));
}

void TestChatSession::sendButtonFollowsInputBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    QTest::addRow("a letter enables it") << u"в"_s << true;
    QTest::addRow("a blank counts as text") << u" "_s << true;
    QTest::addRow("an emptied box disables it") << QString() << false;
}

void TestChatSession::sendButtonFollowsInputBox()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);

    const auto form = makeForm(u"three.xml"_s);
    // Set first so the button is enabled and the empty row truly tests disabling; setText changes
    // it without the window being shown.
    form->Edit1->setText(u"старое"_s);
    QVERIFY(form->BitBtn1->isEnabled());
    form->Edit1->setText(text);
    QCOMPARE(form->BitBtn1->isEnabled(), enabled);
}

void TestChatSession::enterWithEmptyInputSendsNothing()
{
    const auto form = makeForm(u"three.xml"_s);
    showActive(*form);
    // No line is added and the state is unchanged: nothing was sent.
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    QCOMPARE(transcript(*form).size(), 1);
    QCOMPARE(form->Quest().State(), qsAwaitAnswer);
}

void TestChatSession::oneEntryQuestOpensFinished()
{
    const auto form = makeForm(u"one.xml"_s);
    QCOMPARE(transcript(*form).size(), 1);
    // With one entry the quest is finished at construction, and its only line is the address.
    QVERIFY(transcript(*form)[0].endsWith(u": "_s + address));
    QCOMPARE(form->Quest().State(), qsFinished);
    QVERIFY(!form->Edit1->isEnabled());
    QVERIFY(!form->BitBtn1->isEnabled());

    // Disabling the input box left no control chosen, so the activation gives
    // the focus to the first tab stop, the tab strip (the tab control passes
    // it to its tab bar), silently: there is nothing to type into.
    TBoxSeen box;
    const auto dismisser = dismissNextBox(box, *form);
    showActive(*form);
    QVERIFY(form->TabControl1->focusProxy());
    QTRY_COMPARE(QApplication::focusWidget(), form->TabControl1->focusProxy());
    // The short wait gives a box time to appear after activation; its text is printed if one did.
    QTest::qWait(50);
    QVERIFY2(!box.seen, qPrintable(box.text));
}

void TestChatSession::emptyReplyAddsNoLine()
{
    // The reply is empty, so only the echo is added and the index stays 0.
    const auto form = makeForm(u"no-answers.xml"_s);
    showActive(*form);
    send(*form, u"что-нибудь"_s);
    QCOMPARE(transcript(*form).mid(1), QStringList{fixedStamp + u"Vemo - что-нибудь"_s});
    QCOMPARE(form->Quest().Index(), 0);
    QVERIFY(form->Edit1->text().isEmpty());
}

void TestChatSession::failedSendKeepsTextAndButton_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("echoesOfTwoTries");

    // Both tries are echoed here, giving 2 echoes; in the next row the second try is not an
    // answer, giving 1.
    QTest::addRow("an answer without a value fails before anything changes")
        << u"no-value.xml"_s << u"Answer 1 of entry 1 has no \"value\" attribute."_s << 2;
    // The reader has already moved on to the entry that fails and is asking
    // for it, so the second try is no answer and is not echoed.
    QTest::addRow("a next entry without a message leaves the reader asking")
        << u"no-question.xml"_s << u"Entry 2 has no \"question\" element."_s << 1;
}

void TestChatSession::failedSendKeepsTextAndButton()
{
    QFETCH(QString, fixture);
    QFETCH(QString, message);
    QFETCH(int, echoesOfTwoTries);

    const auto form = makeForm(fixture);
    showActive(*form);

    TBoxSeen box;
    // Started before sending because the box's modal loop blocks the key click until the box is
    // dismissed.
    const auto dismisser = dismissNextBox(box, *form);
    send(*form, u"ветер"_s);

    // Checked as soon as the send returns, so the box must have been shown and dismissed within
    // it.
    QVERIFY(box.seen);
    QCOMPARE(box.caption, u"Ошибка!"_s);
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.modalToHiddenOwnerOnly);

    // The echo stays; no reply; the text and the button wait for another try.
    QCOMPARE(transcript(*form).mid(1), QStringList{fixedStamp + u"Vemo - ветер"_s});
    QCOMPARE(form->Edit1->text(), u"ветер"_s);
    QVERIFY(form->Edit1->isEnabled());
    QVERIFY(form->BitBtn1->isEnabled());

    TBoxSeen again;
    // A new dismisser, since the first stopped itself after one box.
    const auto againDismisser = dismissNextBox(again, *form);
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    QVERIFY(again.seen);
    QCOMPARE(again.text, message);
    QCOMPARE(transcript(*form).mid(1), QStringList(echoesOfTwoTries, fixedStamp + u"Vemo - ветер"_s));
    QCOMPARE(form->Edit1->text(), u"ветер"_s);
}

void TestChatSession::settingsChangeAffectsOnlyLaterLines()
{
    const auto form = makeForm(u"three.xml"_s);
    showActive(*form);
    send(*form, u"нет"_s);

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QEvent change(QEvent::LocaleChange);
    // Only the form gets the locale change event; it must restamp nothing already written.
    QCoreApplication::sendEvent(form.get(), &change);
    send(*form, u"нет"_s);
    // Restored so later tests see Russian stamps again.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    // The US short form of 21:40:05 on 16 December 2026: month first, two-digit year, 12-hour
    // clock.
    const QString american = u"12/16/26 9:40:05 PM: "_s;
    QCOMPARE(transcript(*form).mid(1), (QStringList{fixedStamp + u"Vemo - нет"_s, fixedStamp + wrongAnswer,
                                                    american + u"Vemo - нет"_s, american + wrongAnswer}));
}

void TestChatSession::lineAcrossMidnightCarriesOneMoment()
{
    const auto form = makeForm(u"three.xml"_s);
    // Each reading of the clock is one millisecond later, from just before midnight.
    QDateTime next(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
    // Replaces the fixed clock; next is captured by reference and advanced on each reading.
    form->SetClock([&next] {
        const QDateTime now = next;
        next = next.addMSecs(1);
        return now;
    });
    showActive(*form);
    // The echo reads 23:59:59.999 and shows 23:59:59; the reply reads one millisecond later,
    // 01.01.2027 00:00:00. Date and time of a line come from one reading.
    send(*form, u"нет"_s);

    QCOMPARE(transcript(*form).mid(1), (QStringList{u"31.12.2026 23:59:59: Vemo - нет"_s,
                                                    u"01.01.2027 00:00:00: "_s + wrongAnswer}));
}

void TestChatSession::embeddedQuestPlaysToTheAddressByTyping()
{
    // The default constructor plays the embedded quest, with the real clock.
    TFormMain form;
    showActive(form);
    // The blanks around " флюгер " are trimmed before comparison, so it is still accepted.
    for (const QString &answer : {u"ветер"_s, u"Север"_s, u"борей"_s, u" флюгер "_s}) {
        QVERIFY(form.Edit1->hasFocus());
        send(form, answer);
    }
    const QStringList lines = transcript(form);
    // The first message plus an echo and a reply for each of the four answers: 1 + 4 × 2 = 9.
    QCOMPARE(lines.size(), 9);
    QVERIFY2(lines.last().contains(u"квадрат Д4"_s), qPrintable(lines.last()));
    QCOMPARE(form.Quest().State(), qsFinished);
    QVERIFY(!form.Edit1->isEnabled());
    QVERIFY(!form.BitBtn1->isEnabled());
    QVERIFY(!lines.join(u'\n').contains(wrongAnswer));
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    // Prepared before the test object so every test runs under the configured application.
    PrepareApplication(application);
    TestChatSession test;
    // Lets QFINDTESTDATA search relative to this source file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chatsession.moc"
