#include "AppRunner.h"
#include "Application.h"
#include "MainForm.h"
#include "PaintCounter.h"

#include <QClipboard>
#include <QStyleHints>
#include <QTest>

using namespace Qt::StringLiterals;

// A long pasted answer in the input box: while the window sits idle it draws
// nothing, where each blink of the caret used to redraw the whole line.
class TestPastedAnswer : public QObject
{
    Q_OBJECT

private slots:
    void idleInputBoxDrawsOnlyForAShortText_data();
    void idleInputBoxDrawsOnlyForAShortText();
    void answerPastLongestIsCutVisibly_data();
    void answerPastLongestIsCutVisibly();
};

namespace {

// A text whose every prefix differs from its others, so a cut at the wrong
// place, or a piece lost from the middle, shows.
QString numberedText(qsizetype length)
{
    QString text;
    text.reserve(length + 16);
    for (qsizetype i = 0; text.size() < length; ++i)
        text += QString::number(i) + u' ';
    text.truncate(length);
    return text;
}

} // namespace

void TestPastedAnswer::idleInputBoxDrawsOnlyForAShortText_data()
{
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("blinks");

    QTest::addRow("a word: the caret blinks") << qsizetype(5) << true;
    QTest::addRow("at the limit the caret still blinks") << TEdit::kSteadyCaretLength << true;
    QTest::addRow("a megabyte pasted: the caret stands and nothing is drawn") << qsizetype(1024 * 1024) << false;
}

void TestPastedAnswer::idleInputBoxDrawsOnlyForAShortText()
{
    QFETCH(qsizetype, length);
    QFETCH(bool, blinks);

    const int blinkTime = QGuiApplication::styleHints()->cursorFlashTime();
    QVERIFY(blinkTime >= 2);
    {
        TFormMain form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_VERIFY(form.Edit1->hasFocus());
        form.Edit1->insert(QString(length, u'я'));
        QCoreApplication::processEvents();

        TPaintCounter counter;
        form.Edit1->installEventFilter(&counter);
        // Three blinks' time.
        QTest::qWait(blinkTime * 3 / 2);
        form.Edit1->removeEventFilter(&counter);
        QCOMPARE(counter.paints > 0, blinks);
        QCOMPARE(form.Edit1->text().size(), length);
    }
    // Once the long text is gone the caret blinks as before.
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), blinkTime);
}

void TestPastedAnswer::answerPastLongestIsCutVisibly_data()
{
    // Lengths relative to the input box's longest answer.
    QTest::addColumn<qsizetype>("beyond");
    QTest::addColumn<bool>("typedAfter");
    QTest::addColumn<bool>("cut");

    QTest::addRow("a paste of exactly the longest answer is kept whole, with no note")
        << qsizetype(0) << false << false;
    QTest::addRow("a paste one character short is kept whole, and a key typed after it too")
        << qsizetype(-1) << true << false;
    QTest::addRow("a paste longer than the longest answer keeps its first part and says so")
        << qsizetype(4096) << false << true;
    QTest::addRow("a key typed at the longest answer is dropped and says so")
        << qsizetype(0) << true << true;
}

void TestPastedAnswer::answerPastLongestIsCutVisibly()
{
    QFETCH(qsizetype, beyond);
    QFETCH(bool, typedAfter);
    QFETCH(bool, cut);

    TFormMain form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(form.Edit1->hasFocus());
    const qsizetype longest = form.Edit1->maxLength();
    // A bound that keeps one answer's memory sound, far above any real answer.
    QVERIFY2(longest >= 65536 && longest <= 16 * 1024 * 1024, qPrintable(QString::number(longest)));

    const QString pasted = numberedText(longest + beyond);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(form.Edit1, Qt::Key_V, Qt::ControlModifier);
    QString expected = pasted.left(longest);
    if (typedAfter) {
        QTest::keyClick(form.Edit1, Qt::Key_Z);
        if (expected.size() < longest)
            expected += u'z';
    }
    QCOMPARE(form.Edit1->text().size(), expected.size());
    QVERIFY(form.Edit1->text() == expected);

    const QString note = form.Edit1->cutNote();
    QCOMPARE(!note.isEmpty(), cut);
    if (cut)
        QVERIFY2(note.contains(QLocale(QLocale::Russian).toString(longest)), qPrintable(note));

    // What is sent is what the box shows, and the note goes once it is sent.
    form.BitBtn1->click();
    QVERIFY(form.Memo1->toPlainText().contains(u"Vemo - "_s + expected + u'\n'));
    QVERIFY(form.Edit1->cutNote().isEmpty());
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    PrepareApplication(application);
    TestPastedAnswer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pastedanswer.moc"
