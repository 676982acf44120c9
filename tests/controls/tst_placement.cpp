/*
 * Checks that Placement::alignControls, while laying out a TPanel's children, throws an
 * ELayoutError for a layout property it cannot read. The message quotes the bad value and ends
 * with the child's object name.
 */
#include "LayoutError.h"
#include "Panel.h"
#include "Placement.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void unreadableLayoutSettingsNameTheControl_data();
    void unreadableLayoutSettingsNameTheControl();
};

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
    // A valid alignment comes first. The row's property then either replaces it or adds margins
    // beside it, so exactly one value is unreadable.
    stray->setProperty("align", u"alTop"_s);
    stray->setProperty(property.constData(), value);
    try {
        Placement::alignControls(&parent, QRect(0, 0, 100, 100));
        // Reached only if no exception was thrown; an exception of another type would escape the
        // catch and end the test.
        QFAIL("the setting was accepted");
    } catch (const ELayoutError &error) {
        QCOMPARE(error.message(), message);
    }
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
