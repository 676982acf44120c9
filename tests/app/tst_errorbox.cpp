#include "AppRunner.h"
#include "Application.h"
#include "ErrorBox.h"
#include "MainForm.h"
#include "QuestFixtures.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

// The error box of a failed send: where it stands, and that failures while it
// is open wait for it instead of stacking boxes on top of each other.
class TestErrorBox : public QObject
{
    Q_OBJECT

private slots:
    void boxFrameStandsCentredOverTheWindow_data();
    void boxFrameStandsCentredOverTheWindow();
    void failuresWhileTheBoxIsOpenWaitForIt();
};

void TestErrorBox::boxFrameStandsCentredOverTheWindow_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("corner");

    const QRect workArea(0, 0, 1280, 1024);
    QTest::addRow("over a window in the middle of the screen its centre is the window's")
        << QSize(301, 121) << QRect(321, 272, 637, 480) << QPoint(489, 451);
    QTest::addRow("over a window hanging off the right edge it stays on the screen")
        << QSize(300, 120) << QRect(1100, 272, 637, 480) << QPoint(980, 452);
    QTest::addRow("over a window above the top it stays on the screen")
        << QSize(300, 120) << QRect(100, -400, 637, 480) << QPoint(268, 0);
    QTest::addRow("a box larger than the screen keeps its top-left corner on it")
        << QSize(1400, 1100) << QRect(321, 272, 637, 480) << QPoint(0, 0);
    QTest::addRow("with no window the work area stands for it")
        << QSize(300, 120) << workArea << QPoint(490, 452);
}

void TestErrorBox::boxFrameStandsCentredOverTheWindow()
{
    QFETCH(QSize, box);
    QFETCH(QRect, window);
    QFETCH(QPoint, corner);
    QCOMPARE(TErrorBox::framePosition(box, window, QRect(0, 0, 1280, 1024)), corner);
}

void TestErrorBox::failuresWhileTheBoxIsOpenWaitForIt()
{
    TFormMain form(nullptr, questFrom(QFINDTESTDATA("data/no-value.xml")));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString message = u"Answer 1 of entry 1 has no \"value\" attribute."_s;

    // Two watchers, each able to run inside a box another has opened: one
    // sends twice more while the first box is open, the other dismisses boxes
    // one by one once those sends are made, or at once when two are open.
    QStringList shown;
    int mostOpenAtOnce = 0;
    int sendsWhileOpen = 0;
    auto openBoxes = [] {
        QList<QMessageBox *> open;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                open.append(box);
        }
        return open;
    };
    QTimer sender;
    QObject::connect(&sender, &QTimer::timeout, &sender, [&] {
        if (openBoxes().size() == 1 && shown.isEmpty() && sendsWhileOpen < 2) {
            ++sendsWhileOpen;
            QTest::keyClick(form.Edit1, Qt::Key_Return);
        }
    });
    QTimer dismisser;
    QObject::connect(&dismisser, &QTimer::timeout, &dismisser, [&] {
        const QList<QMessageBox *> open = openBoxes();
        mostOpenAtOnce = std::max<int>(mostOpenAtOnce, open.size());
        if (open.isEmpty() || (open.size() == 1 && shown.isEmpty() && sendsWhileOpen < 2))
            return;
        shown.append(open.last()->windowTitle() + u'|' + open.last()->text());
        open.last()->button(QMessageBox::Ok)->click();
    });
    sender.start(10);
    dismisser.start(15);

    QTest::keyClicks(form.Edit1, u"x"_s);
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QTRY_COMPARE(shown.size(), 3);
    sender.stop();
    dismisser.stop();

    QCOMPARE(mostOpenAtOnce, 1);
    QCOMPARE(shown, QStringList(3, u"Ошибка!|"_s + message));
    // Each send echoed its text; the window took all three while a box was open.
    QCOMPARE(form.Memo1->toPlainText().count(u"Vemo - x"_s), 3);
    QVERIFY(form.isEnabled());
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    PrepareApplication(application);
    TestErrorBox test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorbox.moc"
