// Transcript growth: the cost of one send - a rejected answer typed and sent,
// from the click to the end of the repaint that shows it - with a transcript
// that already holds N lines. Each send adds two lines; they are taken away
// again, unmeasured, so that every measured send finds exactly N.
//
// Each row prints "transcript.send <N> <median ns> <measured sends>".
// Wall time:          bench_transcript
// Instruction counts: valgrind --tool=callgrind --collect-atstart=no
//                     --toggle-collect='*TTranscriptBench::measuredSend*'
//                     bench_transcript sendCost:<N>   (Ir / measured sends)
#include "LineStamp.h"
#include "MainForm.h"
#include "PaintCounter.h"
#include "QuestReader.h"
#include "WindowLook.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Sends measured per row; the row's result is their median.
constexpr int kSends = 101;

} // namespace

class TTranscriptBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void sendCost_data();
    void sendCost();

private:
    qint64 send();
    // Only this one is counted under callgrind; the warm-up send is not.
    [[gnu::noinline]] qint64 measuredSend();
    int lineCount() const;
    void fillTo(int lines);
    void dropLinesAfter(int lines);

    std::unique_ptr<TFormMain> FForm;
    TPaintCounter FPaints;
};

void TTranscriptBench::initTestCase()
{
    applyWindowLook();
    FForm = std::make_unique<TFormMain>();
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    QCOMPARE(FForm->Quest().State(), qsAwaitAnswer);
    QCOMPARE(lineCount(), 1);
    FForm->Memo1->viewport()->installEventFilter(&FPaints);
}

void TTranscriptBench::cleanupTestCase()
{
    FForm.reset();
}

void TTranscriptBench::sendCost_data()
{
    QTest::addColumn<int>("lines");
    for (const int lines : { 10, 100, 1000, 10000, 100000 })
        QTest::addRow("%d", lines) << lines;
}

// Every line is followed by a line end, so the last block is the empty one
// after the last line.
int TTranscriptBench::lineCount() const
{
    return FForm->Memo1->document()->blockCount() - 1;
}

// Lines as the transcript holds them: echo and wrong-answer line in turn.
void TTranscriptBench::fillTo(int lines)
{
    if (lineCount() > lines) {
        dropLinesAfter(lines);
        return;
    }
    const TLineStamp stamp;
    const QString echo = stamp.line(QDateTime::currentDateTime(), QStringLiteral("Vemo - не знаю"));
    const QString wrong = stamp.line(QDateTime::currentDateTime(), QStringLiteral("> Неверный ответ!!!"));
    // A thousand lines at a time: one append makes a block of each line, as
    // that many sends would, but far faster under callgrind.
    while (lineCount() < lines) {
        QStringList chunk;
        for (int i = lineCount(); i < lines && chunk.size() < 1000; ++i)
            chunk.append(i % 2 ? echo : wrong);
        QTextCursor end(FForm->Memo1->document());
        end.movePosition(QTextCursor::End);
        end.insertText(chunk.join(u'\n') + u'\n');
        // Let the layout and the scroll bar follow, as they do between sends.
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

void TTranscriptBench::dropLinesAfter(int lines)
{
    QTextDocument *document = FForm->Memo1->document();
    // From the start of the block after line number `lines` to the end: the
    // line end of the last kept line stays.
    QTextCursor cursor(document->findBlockByNumber(lines));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    FForm->Memo1->moveCursor(QTextCursor::End);
    FForm->Memo1->ensureCursorVisible();
    QCoreApplication::processEvents();
}

qint64 TTranscriptBench::measuredSend()
{
    return send();
}

// One send as the player makes it, up to the frame that shows the reply.
qint64 TTranscriptBench::send()
{
    const int paintsBefore = FPaints.paints;
    QElapsedTimer timer;
    timer.start();
    FForm->BitBtn1->click();
    QElapsedTimer deadline;
    deadline.start();
    while (FPaints.paints == paintsBefore && deadline.elapsed() < 5000)
        QCoreApplication::processEvents();
    const qint64 elapsed = timer.nsecsElapsed();
    return FPaints.paints == paintsBefore ? -1 : elapsed;
}

void TTranscriptBench::sendCost()
{
    QFETCH(int, lines);
    fillTo(lines);
    QCOMPARE(lineCount(), lines);

    std::vector<qint64> times;
    for (int i = -1; i < kSends; ++i) {
        FForm->Edit1->setText(QStringLiteral("не знаю"));
        QVERIFY(FForm->BitBtn1->isEnabled());
        const qint64 elapsed = i < 0 ? send() : measuredSend();
        QVERIFY2(elapsed >= 0, "the send was not repainted");
        QCOMPARE(lineCount(), lines + 2);
        QVERIFY(FForm->Memo1->document()->lastBlock().previous().text().endsWith(QStringLiteral("> Неверный ответ!!!")));
        if (i >= 0)
            times.push_back(elapsed);
        dropLinesAfter(lines);
    }
    std::sort(times.begin(), times.end());
    std::printf("transcript.send %d %lld %d\n", lines, static_cast<long long>(times[times.size() / 2]), kSends);
    std::fflush(stdout);
}

QTEST_MAIN(TTranscriptBench)
#include "TranscriptBench.moc"
