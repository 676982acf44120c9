#include "AppRunner.h"
#include "Application.h"
#include "MainForm.h"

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
};

namespace {

// Counts the paints a widget receives.
class TPaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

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

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    PrepareApplication(application);
    TestPastedAnswer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pastedanswer.moc"
