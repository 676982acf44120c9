// The window playing a sealed quest: the same transcript as the unsealed
// quest, the input box and the button disabled while an answer's key is
// derived on another thread, and the window painting meanwhile.
#include "Application.h"
#include "AppRunner.h"
#include "MainForm.h"
#include "QuestReader.h"
#include "SealedQuest.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Four quests: Cyrillic and Latin answers, a $ANY answer, a last quest with no answers, and a
// first question padded with a newline and tabs.
const QString kQuest = u"<quests>"
    "<quest><question>\nOsric Vantle - Первое: кто стучит?\n\t\t</question><answers><answer value=\"Дятел\"/>"
    "<answer value=\"woodpecker\"/></answers></quest>"
    "<quest><question>Второе: скажите что угодно.</question><answers><answer value=\"$ANY\"/></answers></quest>"
    "<quest><question>Третье: пароль?</question><answers><answer value=\"ёж колючий\"/></answers></quest>"
    "<quest><question>Конец: дом 7, квадрат Б2.</question><answers/></quest>"
    "</quests>"_s;

// Lines without their stamps: the trailing line end is dropped, then each line keeps only what
// follows the first ": ", e.g. "16.12.2026 21:40:05: Vemo - x" gives "Vemo - x". The two windows
// then compare equal whatever moment each line was written.
QStringList transcript(const TFormMain &form)
{
    QString text = form.Memo1->toPlainText();
    if (text.endsWith(u'\n'))
        text.chop(1);
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        line = line.section(u": "_s, 1);
    return lines;
}

// Sends through the button's click rather than the Return key.
void send(TFormMain &form, const QString &text)
{
    form.Edit1->setText(text);
    form.BitBtn1->click();
}

} // namespace

class TestSealedWindow : public QObject
{
    Q_OBJECT

private slots:
    void playsLikeTheUnsealedQuest_data();
    void playsLikeTheUnsealedQuest();
    void closingWhileDerivingWaitsForIt();
};

void TestSealedWindow::playsLikeTheUnsealedQuest_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("to the end") << QStringList{u"не знаю"_s, u"WOODPECKER"_s, u"что-то"_s, u"Ёж колючий"_s};
    QTest::newRow("wrong answers only") << QStringList{u"дятлы"_s, u" "_s};
}

void TestSealedWindow::playsLikeTheUnsealedQuest()
{
    QFETCH(QStringList, answers);
    const QByteArray resource = encodeQuestResource(kQuest);
    const QByteArray sealed = sealQuest(questEntriesOf(resource));
    // Each factory builds a new reader from its captured bytes. The plain window is never shown
    // and serves only as the expected transcript.
    TFormMain plain(nullptr, [resource] { return std::make_unique<TQuestReader>(resource); });
    TFormMain form(nullptr, [sealed] { return std::make_unique<TQuestReader>(sealed); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (const QString &answer : answers) {
        // Only an answer that needs a derived key leaves the window waiting, so only then are the
        // disabled controls checked right after sending.
        const bool derives = form.Quest().derivationFor(answer).has_value();
        send(plain, answer);
        send(form, answer);
        if (derives) {
            // The echo is there at once; the reply comes when the key does.
            QCOMPARE(transcript(form).last(), u"Vemo - "_s + answer);
            QVERIFY(!form.Edit1->isEnabled());
            QVERIFY(!form.BitBtn1->isEnabled());
        }
        // The box is emptied once the reply arrives, so the wait allows up to 20 seconds for the
        // derivation.
        QTRY_VERIFY_WITH_TIMEOUT(form.Edit1->text().isEmpty(), 20000);
        QCOMPARE(transcript(form), transcript(plain));
        QCOMPARE(form.Edit1->isEnabled(), plain.Edit1->isEnabled());
        QCOMPARE(form.BitBtn1->isEnabled(), plain.BitBtn1->isEnabled());
    }
}

void TestSealedWindow::closingWhileDerivingWaitsForIt()
{
    const QByteArray sealed = sealQuest(questEntriesOf(encodeQuestResource(kQuest)));
    auto form = std::make_unique<TFormMain>(nullptr, [sealed] { return std::make_unique<TQuestReader>(sealed); });
    send(*form, u"дятел"_s);
    QVERIFY(!form->Edit1->isEnabled());
    // The form is destroyed while its derivation is still running. The test fails only if that
    // crashes or never returns.
    form.reset();
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    PrepareApplication(application);
    TestSealedWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sealedwindow.moc"
