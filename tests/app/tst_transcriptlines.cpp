#include "AppRunner.h"
#include "Application.h"
#include "MainForm.h"
#include "QuestFixtures.h"

#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

using namespace Qt::StringLiterals;

// How lines stand in the transcript: each followed by its line end, the
// newest in view with the caret after it, and laid out left to right under
// any locale.
class TestTranscriptLines : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void everyLineIsFollowedByALineEnd();
    void newestLineStaysInViewWithTheCaretAfterIt();
    void sendRepaintsOnlyTheNewLines();
    void linesKeepLeftToRightLayout_data();
    void linesKeepLeftToRightLayout();

private:
    std::unique_ptr<TFormMain> makeForm();
};

namespace {

const QString kWrongAnswer = u"> Неверный ответ!!!"_s;

// The region painted on a widget, gathered from its paint events.
class TPaintedRegion : public QObject
{
public:
    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

void send(TFormMain &form, const QString &text)
{
    form.Edit1->setText(text);
    QTest::keyClick(form.Edit1, Qt::Key_Return);
}

// Shows the window and sends far more lines than the transcript shows at
// once: whether it was exposed and its transcript now scrolls.
bool showWithFullTranscript(TFormMain &form)
{
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    for (int i = 0; i < 30; ++i)
        send(form, u"нет %1"_s.arg(i));
    QCoreApplication::processEvents();
    return form.Memo1->verticalScrollBar()->maximum() > 0;
}

} // namespace

std::unique_ptr<TFormMain> TestTranscriptLines::makeForm()
{
    auto form = std::make_unique<TFormMain>(nullptr, questFrom(QFINDTESTDATA("data/three.xml")));
    form->SetClock([] { return QDateTime(QDate(2026, 12, 16), QTime(21, 40, 5)); });
    return form;
}

void TestTranscriptLines::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void TestTranscriptLines::everyLineIsFollowedByALineEnd()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const auto form = makeForm();
    const QString stamp = u"16.12.2026 21:40:05: "_s;
    // The first line carries the moment of construction, before the test's clock.
    const QString first = form->Memo1->toPlainText();
    QVERIFY2(first.endsWith(u": Osric Vantle - Первый вопрос: кто открывает ворота без рук?\n"_s), qPrintable(first));
    QCOMPARE(first.count(u'\n'), 1);

    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    send(*form, u"нет"_s);
    QCOMPARE(form->Memo1->toPlainText(), first + stamp + u"Vemo - нет\n"_s + stamp + kWrongAnswer + u'\n');
}

void TestTranscriptLines::newestLineStaysInViewWithTheCaretAfterIt()
{
    const auto form = makeForm();
    QVERIFY(showWithFullTranscript(*form));
    TMemo *memo = form->Memo1;
    const QTextCursor caret = memo->textCursor();
    QVERIFY(caret.atEnd());
    QVERIFY(!caret.hasSelection());
    const QTextBlock newest = memo->document()->lastBlock().previous();
    QVERIFY(newest.text().endsWith(kWrongAnswer));
    // Both the newest line and the caret below it lie inside the viewport.
    const QRect view = memo->viewport()->rect();
    QVERIFY(view.contains(memo->cursorRect()));
    QTextCursor atNewest(newest);
    QVERIFY(view.contains(memo->cursorRect(atNewest)));
}

// A transcript grows by a line at the bottom with every send; the lines above
// it only move up, so the view must not paint them again.
void TestTranscriptLines::sendRepaintsOnlyTheNewLines()
{
    const auto form = makeForm();
    QVERIFY(showWithFullTranscript(*form));
    TMemo *memo = form->Memo1;

    TPaintedRegion region;
    memo->viewport()->installEventFilter(&region);
    send(*form, u"нет"_s);
    QTRY_VERIFY(!region.painted.isEmpty());
    QCoreApplication::processEvents();

    // The top half of the view holds lines that were there before the send.
    const QRect view = memo->viewport()->rect();
    const QRect older(view.left(), view.top(), view.width(), view.height() / 2);
    QVERIFY2(!region.painted.intersects(older),
             qPrintable(u"painted %1 of a view %2 high"_s.arg(region.painted.boundingRect().height()).arg(view.height())));
    QVERIFY(memo->document()->lastBlock().previous().text().endsWith(kWrongAnswer));
}

void TestTranscriptLines::linesKeepLeftToRightLayout_data()
{
    QTest::addColumn<QLocale>("locale");

    QTest::addRow("under Egyptian Arabic, whose date starts with a right-to-left mark")
        << QLocale(QLocale::Arabic, QLocale::Egypt);
    QTest::addRow("under Hebrew") << QLocale(QLocale::Hebrew, QLocale::Israel);
    QTest::addRow("under Persian, with its own digits") << QLocale(QLocale::Persian, QLocale::Iran);
    QTest::addRow("under Russian") << QLocale(QLocale::Russian, QLocale::Russia);
}

void TestTranscriptLines::linesKeepLeftToRightLayout()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    const auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    send(*form, u"нет"_s);

    const QTextDocument *document = form->Memo1->document();
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.text().isEmpty())
            continue;
        ++lines;
        QVERIFY2(block.textDirection() == Qt::LeftToRight, qPrintable(block.text()));
        // Left to right, the text after the stamp stands right of the ": "
        // that ends the stamp; a right-to-left paragraph puts it left of it.
        const QTextLine line = block.layout()->lineAt(0);
        const int colon = block.text().indexOf(u": "_s);
        QVERIFY2(line.cursorToX(colon + 2) > line.cursorToX(colon), qPrintable(block.text()));
    }
    QCOMPARE(lines, 3);
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    PrepareApplication(application);
    TestTranscriptLines test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_transcriptlines.moc"
