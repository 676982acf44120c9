#include "AlignLayout.h"
#include "GridPanel.h"
#include "LayoutError.h"
#include "Panel.h"
#include "TabControl.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One child of a test container: its alignment, its margins ("" for none), and
// where it stands before placement.
struct TChild
{
    QString align;
    QString margins;
    QRect start;
};

using TChildren = QList<TChild>;

} // namespace

Q_DECLARE_METATYPE(TChild)

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void rulesPlaceChildrenOfAnotherSize_data();
    void rulesPlaceChildrenOfAnotherSize();
    void growingContainerPlacesItsChildrenAgain();
    void hiddenChildLeavesItsRoomToTheOthers();
    void gridChildrenStandInTheirCells();
    void tabPageKeepsItsInsets();
    void unreadableLayoutSettingsNameTheControl_data();
    void unreadableLayoutSettingsNameTheControl();
};

namespace {

// Children named Child0, Child1, ... in the order given.
QList<QWidget *> addChildren(QWidget *container, const TChildren &children)
{
    QList<QWidget *> widgets;
    for (const TChild &child : children) {
        auto *widget = new QWidget(container);
        widget->setObjectName(u"Child%1"_s.arg(widgets.size()));
        widget->setProperty("align", child.align);
        if (!child.margins.isEmpty())
            widget->setProperty("alignMargins", child.margins);
        widget->setGeometry(child.start);
        widgets.append(widget);
    }
    return widgets;
}

QList<QRect> geometries(const QList<QWidget *> &widgets)
{
    QList<QRect> result;
    for (const QWidget *widget : widgets)
        result.append(widget->geometry());
    return result;
}

} // namespace

void TestPlacement::rulesPlaceChildrenOfAnotherSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<TChildren>("children");
    QTest::addColumn<QList<QRect>>("expected");

    const QRect anywhere(5, 5, 10, 10);
    QTest::addRow("a top control keeps its height and takes the width")
        << QSize(200, 100) << TChildren{{u"alTop"_s, {}, QRect(7, 9, 30, 20)}}
        << QList<QRect>{QRect(0, 0, 200, 20)};
    QTest::addRow("top controls stack in the order of their top edge, not of creation")
        << QSize(200, 100)
        << TChildren{{u"alTop"_s, {}, QRect(0, 50, 10, 15)}, {u"alTop"_s, {}, QRect(0, 10, 10, 25)}}
        << QList<QRect>{QRect(0, 25, 200, 15), QRect(0, 0, 200, 25)};
    QTest::addRow("bottom controls stack upwards from the bottom edge")
        << QSize(200, 100)
        << TChildren{{u"alBottom"_s, {}, QRect(0, 80, 10, 10)}, {u"alBottom"_s, {}, QRect(0, 90, 10, 5)}}
        << QList<QRect>{QRect(0, 85, 200, 10), QRect(0, 95, 200, 5)};
    QTest::addRow("left and right controls keep their width between top and bottom")
        << QSize(200, 100)
        << TChildren{{u"alTop"_s, {}, QRect(0, 0, 1, 10)}, {u"alBottom"_s, {}, QRect(0, 0, 1, 20)},
                     {u"alLeft"_s, {}, QRect(0, 0, 30, 1)}, {u"alRight"_s, {}, QRect(0, 0, 40, 1)}}
        << QList<QRect>{QRect(0, 0, 200, 10), QRect(0, 80, 200, 20), QRect(0, 10, 30, 70),
                        QRect(160, 10, 40, 70)};
    QTest::addRow("the client control fills what the others leave")
        << QSize(200, 100)
        << TChildren{{u"alClient"_s, {}, anywhere}, {u"alTop"_s, {}, QRect(0, 0, 1, 10)},
                     {u"alLeft"_s, {}, QRect(0, 0, 30, 1)}}
        << QList<QRect>{QRect(30, 10, 170, 90), QRect(0, 0, 200, 10), QRect(0, 10, 30, 90)};
    QTest::addRow("margins keep a control off the edges and off its neighbours")
        << QSize(200, 100)
        << TChildren{{u"alTop"_s, u"3, 1, 3, 2"_s, QRect(0, 0, 1, 10)}, {u"alClient"_s, u"4, 0, 4, 4"_s, anywhere}}
        << QList<QRect>{QRect(3, 1, 194, 10), QRect(4, 13, 192, 83)};
    QTest::addRow("controls do not shrink: a client control left no room is empty")
        << QSize(200, 100)
        << TChildren{{u"alTop"_s, {}, QRect(0, 0, 1, 120)}, {u"alClient"_s, {}, anywhere}}
        << QList<QRect>{QRect(0, 0, 200, 120), QRect(0, 120, 200, 0)};
    QTest::addRow("a control without alignment stays where it was put")
        << QSize(200, 100)
        << TChildren{{u"alNone"_s, {}, QRect(7, 9, 30, 20)}, {u"alClient"_s, {}, anywhere}}
        << QList<QRect>{QRect(7, 9, 30, 20), QRect(0, 0, 200, 100)};
}

void TestPlacement::rulesPlaceChildrenOfAnotherSize()
{
    QFETCH(QSize, size);
    QFETCH(TChildren, children);
    QFETCH(QList<QRect>, expected);

    TPanel container;
    container.resize(size);
    const QList<QWidget *> widgets = addChildren(&container, children);
    TAlignLayout::installOn(&container);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    QCOMPARE(geometries(widgets), expected);
}

void TestPlacement::growingContainerPlacesItsChildrenAgain()
{
    TPanel container;
    container.resize(200, 100);
    const QList<QWidget *> widgets = addChildren(&container, {{u"alBottom"_s, {}, QRect(0, 0, 1, 10)},
                                                              {u"alRight"_s, {}, QRect(0, 0, 30, 1)},
                                                              {u"alClient"_s, {}, QRect(0, 0, 1, 1)}});
    TAlignLayout::installOn(&container);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));

    container.resize(300, 150);
    QCOMPARE(geometries(widgets),
             (QList<QRect>{QRect(0, 140, 300, 10), QRect(270, 0, 30, 140), QRect(0, 0, 270, 140)}));
}

void TestPlacement::hiddenChildLeavesItsRoomToTheOthers()
{
    TPanel container;
    container.resize(200, 100);
    const QList<QWidget *> widgets = addChildren(&container, {{u"alTop"_s, {}, QRect(0, 0, 1, 30)},
                                                              {u"alClient"_s, {}, QRect(0, 0, 1, 1)}});
    TAlignLayout::installOn(&container);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    QCOMPARE(widgets[1]->geometry(), QRect(0, 30, 200, 70));

    widgets[0]->hide();
    QTRY_COMPARE(widgets[1]->geometry(), QRect(0, 0, 200, 100));
    widgets[0]->show();
    QTRY_COMPARE(widgets[1]->geometry(), QRect(0, 30, 200, 70));
}

void TestPlacement::gridChildrenStandInTheirCells()
{
    TGridPanel grid;
    grid.setColumnCollection({u"ssAbsolute 50"_s, u"ssPercent 100"_s});
    grid.setRowCollection({u"ssPercent 50"_s, u"ssPercent 50"_s});
    grid.resize(250, 100);
    const QList<QWidget *> widgets = addChildren(&grid, {{u"alClient"_s, {}, QRect(0, 0, 1, 1)},
                                                         {u"alBottom"_s, u"2, 0, 2, 1"_s, QRect(0, 0, 1, 20)}});
    widgets[0]->setProperty("column", 1);
    widgets[0]->setProperty("row", 0);
    widgets[1]->setProperty("column", 0);
    widgets[1]->setProperty("row", 1);
    TAlignLayout::installOn(&grid);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(geometries(widgets), (QList<QRect>{QRect(50, 0, 200, 50), QRect(2, 79, 46, 20)}));

    // Another share of the rows moves both.
    grid.setRowCollection({u"ssPercent 30"_s, u"ssPercent 70"_s});
    QTRY_COMPARE(geometries(widgets), (QList<QRect>{QRect(50, 0, 200, 30), QRect(2, 79, 46, 20)}));
    grid.resize(150, 200);
    QCOMPARE(geometries(widgets), (QList<QRect>{QRect(50, 0, 100, 60), QRect(2, 179, 46, 20)}));
}

void TestPlacement::tabPageKeepsItsInsets()
{
    TTabControl tabs;
    tabs.setTabs({u"One"_s});
    tabs.setPageInsets(u"4, 25, 4, 4"_s);
    tabs.resize(300, 200);
    const QList<QWidget *> widgets = addChildren(&tabs, {{u"alBottom"_s, {}, QRect(0, 0, 1, 40)},
                                                         {u"alClient"_s, u"0, 0, 0, 3"_s, QRect(0, 0, 1, 1)}});
    TAlignLayout::installOn(&tabs);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QCOMPARE(tabs.pageArea(), QRect(4, 25, 292, 171));
    QCOMPARE(geometries(widgets), (QList<QRect>{QRect(4, 156, 292, 40), QRect(4, 25, 292, 128)}));

    tabs.setPageInsets(u"10, 30, 10, 10"_s);
    QTRY_COMPARE(geometries(widgets), (QList<QRect>{QRect(10, 150, 280, 40), QRect(10, 30, 280, 117)}));
}

void TestPlacement::unreadableLayoutSettingsNameTheControl_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    QTest::addRow("an alignment the rules do not know")
        << QByteArray("align") << u"alMiddle"_s << u"Unknown alignment \"alMiddle\" of Stray"_s;
    QTest::addRow("margins that are not four numbers") << QByteArray("alignMargins") << u"1, 2, 3"_s
        << u"Margins \"1, 2, 3\" are not four whole numbers of Stray"_s;
}

void TestPlacement::unreadableLayoutSettingsNameTheControl()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, value);
    QFETCH(QString, message);

    TPanel parent;
    QWidget *stray = new QWidget(&parent);
    stray->setObjectName(u"Stray"_s);
    stray->setProperty("align", u"alTop"_s);
    stray->setProperty(property.constData(), value);
    try {
        TAlignLayout::installOn(&parent);
        QFAIL("the setting was accepted");
    } catch (const ELayoutError &error) {
        QCOMPARE(error.message(), message);
    }
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
