/*
 * Tests the main chat window by building a fresh TFormMain for each test, showing it and checking
 * it in four ways. They check where its controls are placed, what its grabbed pixels look like,
 * how it handles focus and keys, and how it sizes and places its frame. The init and cleanup
 * methods keep exactly one form alive per test in FForm. Tests that send keys or move the focus
 * first call showActive, because focus reaches widgets only in the active window. The helpers
 * control and focusedControl turn object names into widgets and back, so data rows can name
 * controls as plain strings.
 */
#include "BitBtn.h"
#include "Edit.h"
#include "Image.h"
#include "MainForm.h"
#include "Memo.h"
#include "Panel.h"
#include "TabControl.h"
#include "WindowLook.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Colour every row of Panel2's band must show around the rule; the pixel tests and
// captionsAndColoursAreThoseOfTheForm compare against it exactly.
const QColor bandColour(225, 247, 255);
// Panel1's colour, which shows only where neither banner nor portrait column covers the header, as
// in a window wider than the default.
const QColor cream(255, 251, 240);

// Converts to RGB32 so that grabbed, loaded and stretched images compare in one format, both pixel
// by pixel and with QImage equality.
QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Counts the pixels inside area for which match returns true. The area is first clipped to the
// image, so an area that lies wholly outside it yields 0 rather than reading past the edge.
int countPixels(const QImage &image, const QRect &area, const std::function<bool(QColor)> &match)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (match(image.pixelColor(x, y)))
                ++count;
        }
    }
    return count;
}

} // namespace

// Qt Test driver for TFormMain; each private slot is one test, and those with a _data twin run
// once per data row.
class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any form is built, so every form in every test is created after
    // applyWindowLook.
    void initTestCase();
    // A new form for every test, so that no test sees focus, text, enabled state or geometry left
    // behind by another.
    void init();
    void cleanup();

    void controlsStandWhereTheFormPutsThem_data();
    void controlsStandWhereTheFormPutsThem();
    void pageAreaKeepsItsInsetsWhateverTheStripHeight();
    void windowIsCreatedInItsStartState();
    void captionsAndColoursAreThoseOfTheForm();
    void fontsHaveTheirPixelHeights_data();
    void fontsHaveTheirPixelHeights();

    void bandAroundTheRuleShowsPanelColour();
    void greetingStripIsBlackWithTextAtTheRightEnd();
    void headerShowsBannerNamePlateAndCutPortrait();
    void emblemLosesTopRowsAndRightColumns();
    void editAndMemoHaveRaisedBandOutsideSunkenBorder_data();
    void editAndMemoHaveRaisedBandOutsideSunkenBorder();

    void tabKeepsItsImageWhenCaptionIsReplaced();
    void transcriptWrapsAndScrollsOnlyVertically();
    void transcriptHidesSelectionWithoutFocus();
    void inputLineStandsAtTopAndScrollsSideways();
    void sendButtonCentresGlyphAndCaption();
    void disabledSendButtonShowsGreyGlyphAndEmbossedCaption();

    void enterClicksSendButtonOnlyWhenAllowed_data();
    void enterClicksSendButtonOnlyWhenAllowed();
    void tabCyclesThroughEnabledTabStops_data();
    void tabCyclesThroughEnabledTabStops();
    void inputBoxSelectsAllOnlyWhenReachedByKeyboard_data();
    void inputBoxSelectsAllOnlyWhenReachedByKeyboard();
    void escapeLeavesWindowOpen();
    void clickingOkNeverClosesWindow();

    void frameIsFixedWithoutMaximiseButton();
    void initialPositionCentresOnWorkArea_data();
    void initialPositionCentresOnWorkArea();
    void firstShowPlacesWindowAtInitialPosition();
    void maximisedWindowStretchesAlignedControls_data();
    void maximisedWindowStretchesAlignedControls();
    void widerWindowShowsPanel1BetweenBannerAndPortrait();

private:
    void showActive();
    QWidget *control(const QString &name) const;
    QString focusedControl() const;
    QImage grabWindow() const;

    // Owns the form under test; it is null between cleanup and the next init.
    std::unique_ptr<TFormMain> FForm;
};

// Called once for the whole run, not per test.
void TestMainForm::initTestCase()
{
    applyWindowLook();
}

void TestMainForm::init()
{
    // The form is built but not shown; tests that need geometry or pixels show it themselves.
    FForm = std::make_unique<TFormMain>();
}

void TestMainForm::cleanup()
{
    // Destroying the form here closes its window before the next test creates another.
    FForm.reset();
}

void TestMainForm::showActive()
{
    FForm->show();
    FForm->activateWindow();
    // Fails the test if the window never becomes active. Key and focus tests that go on without
    // this would see no focus at all.
    QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
}

QWidget *TestMainForm::control(const QString &name) const
{
    // findChild searches only the form's descendants, so the form's own name has to be matched
    // here.
    if (name == u"FormMain"_s)
        return FForm.get();
    return FForm->findChild<QWidget *>(name);
}

QString TestMainForm::focusedControl() const
{
    // Returns one of the four tab stops by name, so QTRY_COMPARE can compare with a data row; any
    // other widget reports as "other: " plus its object name, and no focus reports as "none",
    // which keeps failure messages readable.
    for (const QString &name : {u"TabControl1"_s, u"BitBtn1"_s, u"Edit1"_s, u"Memo1"_s}) {
        if (control(name)->hasFocus())
            return name;
    }
    QWidget *focused = QApplication::focusWidget();
    return focused ? u"other: "_s + focused->objectName() : u"none"_s;
}

QImage TestMainForm::grabWindow() const
{
    // QWidget::grab renders the client area without the frame, so its coordinates equal those used
    // by mapTo(FForm) in the geometry test.
    return rgb(FForm->grab().toImage());
}

void TestMainForm::controlsStandWhereTheFormPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("inParent");
    QTest::addColumn<QPoint>("corner");

    // Sizes at the default 635x459 client area. Label1's 448 + 11 = 459 ends at the bottom;
    // Panel2's 445 rows leave rows 445 to 447 as a 3-px margin.
    QTest::addRow("Label1 is the greeting strip along the bottom edge")
        << u"Label1"_s << u"FormMain"_s << QRect(0, 448, 635, 11) << QPoint(0, 448);
    QTest::addRow("Panel2 fills the window above the strip's margin")
        << u"Panel2"_s << u"FormMain"_s << QRect(0, 0, 635, 445) << QPoint(0, 0);
    // The rule is 635 - 2 * 3 = 629 wide and sits on row 111, one row under the 110-px header;
    // TabControl1 starts at 115, so rows 110 and 112 to 114 are band.
    QTest::addRow("Shape1 is a rule inset by its margins below the header")
        << u"Shape1"_s << u"Panel2"_s << QRect(3, 111, 629, 1) << QPoint(3, 111);
    // 115 + 330 = 445, the bottom of Panel2.
    QTest::addRow("TabControl1 fills what header and rule leave")
        << u"TabControl1"_s << u"Panel2"_s << QRect(0, 115, 635, 330) << QPoint(0, 115);
    // The page area is 25..326 inside the tab control, and 326 - 82 = 244; in window terms 115 +
    // 244 = 359.
    QTest::addRow("GridPanel1 sits at the bottom of the page area")
        << u"GridPanel1"_s << u"TabControl1"_s << QRect(4, 244, 627, 82) << QPoint(4, 359);
    // 84 - 82 = 2 rows stick out above the row, so the window corner is 359 - 2 = 357.
    QTest::addRow("Image3 keeps its height at the bottom of a 70-px cell")
        << u"Image3"_s << u"GridPanel1"_s << QRect(0, -2, 70, 84) << QPoint(4, 357);
    // 70 + 457 = 527 and 527 + 100 = 627, the grid's full width.
    QTest::addRow("BitBtn1 fills the 100-px last column")
        << u"BitBtn1"_s << u"GridPanel1"_s << QRect(527, 0, 100, 82) << QPoint(531, 359);
    QTest::addRow("Panel4 fills the percent column between them")
        << u"Panel4"_s << u"GridPanel1"_s << QRect(70, 0, 457, 82) << QPoint(74, 359);
    QTest::addRow("Edit1 covers Panel4")
        << u"Edit1"_s << u"Panel4"_s << QRect(0, 0, 457, 82) << QPoint(74, 359);
    // 25 + 216 = 241, which leaves rows 241 to 243 as a 3-px gap above the grid at 244; the window
    // row is 115 + 25 = 140.
    QTest::addRow("Memo1 fills the page area above the input row")
        << u"Memo1"_s << u"TabControl1"_s << QRect(4, 25, 627, 216) << QPoint(4, 140);
    QTest::addRow("Panel1 is the 110-px header")
        << u"Panel1"_s << u"Panel2"_s << QRect(0, 0, 635, 110) << QPoint(0, 0);
    QTest::addRow("Image1 keeps its 545-px width on the left")
        << u"Image1"_s << u"Panel1"_s << QRect(0, 0, 545, 110) << QPoint(0, 0);
    // 544 + 91 = 635, so this column covers the banner's column 544 and the header test compares
    // only columns 0 to 543 of the banner.
    QTest::addRow("Panel3 keeps its 91-px width on the right, over the banner's last column")
        << u"Panel3"_s << u"Panel1"_s << QRect(544, 0, 91, 110) << QPoint(544, 0);
    // Starting at -1 hides the portrait's first column; 20 + 90 = 110 fills the header below the
    // name plate.
    QTest::addRow("Image2 is one pixel wider than its column and starts left of it")
        << u"Image2"_s << u"Panel3"_s << QRect(-1, 20, 92, 90) << QPoint(543, 20);
    QTest::addRow("StaticText1 spans the column's top 20 rows")
        << u"StaticText1"_s << u"Panel3"_s << QRect(0, 0, 91, 20) << QPoint(544, 0);
}

void TestMainForm::controlsStandWhereTheFormPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, inParent);
    QFETCH(QPoint, corner);

    // Geometry is only final once the window is shown and exposed, so every row shows it first and
    // checks the default client size.
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    QCOMPARE(FForm->size(), QSize(635, 459));

    QWidget *widget = control(name);
    QVERIFY(widget);
    // Checks the parent as well as the rectangle, since the same rectangle under another parent
    // would put the control somewhere else.
    QCOMPARE(widget->parentWidget(), control(parent));
    QCOMPARE(widget->geometry(), inParent);
    // The window corner sums every parent's offset; it catches a wrong parent offset that the
    // local rectangle alone would miss.
    QCOMPARE(widget->mapTo(FForm.get(), QPoint(0, 0)), corner);
}

void TestMainForm::pageAreaKeepsItsInsetsWhateverTheStripHeight()
{
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    // Insets are 4 on left, right and bottom and 25 on top: 4 + 627 + 4 = 635 and 25 + 301 + 4 =
    // 330.
    QCOMPARE(FForm->TabControl1->pageArea(), QRect(4, 25, 627, 301));

    // A taller strip must not push the page area down.
    QFont large = FForm->TabControl1->tabBar()->font();
    // 18 px against the 11-px window font makes the strip grow past 25 px, which the QTRY_VERIFY
    // waits for.
    large.setPixelSize(18);
    FForm->TabControl1->tabBar()->setFont(large);
    // Delivers the posted font-change and layout events before polling for the new strip height.
    QCoreApplication::sendPostedEvents();
    QTRY_VERIFY(FForm->TabControl1->tabBar()->height() > 25);
    QCOMPARE(FForm->TabControl1->pageArea(), QRect(4, 25, 627, 301));
    // Memo and grid keep the same rectangles as in the default layout, so both are placed from the
    // fixed page area, not from the strip's height.
    QCOMPARE(FForm->Memo1->geometry(), QRect(4, 25, 627, 216));
    QCOMPARE(FForm->GridPanel1->geometry(), QRect(4, 244, 627, 82));
}

// Captions, transcript and focus change while the window is built; what it
// holds then is the chat session's to test.
void TestMainForm::windowIsCreatedInItsStartState()
{
    // Runs on a form that was never shown; only the state set while building the window is
    // checked.
    QCOMPARE(FForm->TabControl1->tabs().size(), 1);
    QCOMPARE(FForm->TabControl1->tabIndex(), 0);
    QVERIFY(FForm->Edit1->text().isEmpty());
    QVERIFY(FForm->Edit1->isEnabled());
    // The send button starts disabled while the input box starts empty and enabled.
    QVERIFY(!FForm->BitBtn1->isEnabled());
    QVERIFY(FForm->Memo1->isReadOnly());
}

void TestMainForm::captionsAndColoursAreThoseOfTheForm()
{
    // Compares the greeting with the exact literal, trailing space included; the strip test
    // depends on that blank.
    QCOMPARE(FForm->Label1->text(), u"Ку от [731902].vIKSO "_s);
    QVERIFY(FForm->Label1->alignment() & Qt::AlignRight);
    QCOMPARE(FForm->Label1->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(FForm->Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(FForm->StaticText1->text(), u"O. Vantle"_s);
    QVERIFY(FForm->StaticText1->alignment() & Qt::AlignRight);
    QCOMPARE(FForm->StaticText1->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(FForm->BitBtn1->text(), u"OK"_s);
    QVERIFY(FForm->BitBtn1->isDefault());
    QCOMPARE(FForm->Panel1->caption(), u"Panel1"_s);
    QCOMPARE(FForm->Panel1->color(), cream);
    QCOMPARE(FForm->Panel2->color(), bandColour);
    QCOMPARE(FForm->Memo1->palette().color(QPalette::Base), QColor(Qt::white));
}

void TestMainForm::fontsHaveTheirPixelHeights_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");

    // The tabStrip row is found through control's findChild by object name, like the other rows.
    QTest::addRow("the window font is 11 px") << u"FormMain"_s << 11;
    QTest::addRow("the tab strip takes the window font") << u"tabStrip"_s << 11;
    QTest::addRow("the send button takes the window font") << u"BitBtn1"_s << 11;
    QTest::addRow("the greeting is 9 px") << u"Label1"_s << 9;
    QTest::addRow("the name plate is 13 px") << u"StaticText1"_s << 13;
    QTest::addRow("the input box is 13 px") << u"Edit1"_s << 13;
    QTest::addRow("the transcript is 16 px") << u"Memo1"_s << 16;
}

void TestMainForm::fontsHaveTheirPixelHeights()
{
    QFETCH(QString, name);
    QFETCH(int, pixelSize);

    const QWidget *widget = control(name);
    QVERIFY(widget);
    // The first check is the requested size and the second is the size the font system resolved,
    // which differs if no font can render that height.
    QCOMPARE(widget->font().pixelSize(), pixelSize);
    QCOMPARE(QFontInfo(widget->font()).pixelSize(), pixelSize);
    // The family is checked only when the first path in tahomaFiles exists on disk, so the test
    // still runs where that font is not installed.
    if (QFile::exists(QString::fromUtf8(tahomaFiles[0])))
        QCOMPARE(QFontInfo(widget->font()).family(), u"Tahoma"_s);
}

void TestMainForm::bandAroundTheRuleShowsPanelColour()
{
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    const QImage window = grabWindow();

    // Rows 110, 112, 113 and 114 are the band above and below the rule across all 635 columns.
    for (int y : {110, 112, 113, 114}) {
        QCOMPARE(countPixels(window, QRect(0, y, 635, 1), [](QColor c) { return c == bandColour; }), 635);
    }
    // The rule's 629 black pixels on row 111, from column 3 to 631.
    QCOMPARE(countPixels(window, QRect(3, 111, 629, 1), [](QColor c) { return c == Qt::black; }), 629);
    // The 3 columns on each side of the rule keep the band colour.
    for (int x : {0, 1, 2, 632, 633, 634})
        QCOMPARE(window.pixelColor(x, 111), bandColour);
    // The 3-px gap between transcript and input row is the tab control's, so the band's colour.
    QCOMPARE(countPixels(window, QRect(4, 356, 627, 3), [](QColor c) { return c == bandColour; }), 627 * 3);
}

void TestMainForm::greetingStripIsBlackWithTextAtTheRightEnd()
{
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    const QImage window = grabWindow();
    // The window face colour fills rows 445 to 447, the margin between Panel2's bottom and the
    // strip.
    const QColor face = FForm->palette().color(QPalette::Window);

    QCOMPARE(countPixels(window, QRect(0, 445, 635, 3), [&](QColor c) { return c == face; }), 635 * 3);
    auto light = [](QColor c) { return c.lightness() > 128; };
    // No light pixel on the left 400 columns proves the text is right-aligned; more than 20 light
    // pixels in the last 115 columns proves it is drawn there.
    QCOMPARE(countPixels(window, QRect(0, 448, 400, 11), light), 0);
    QVERIFY(countPixels(window, QRect(520, 448, 115, 11), light) > 20);
    // The trailing blank keeps the last letter off the right edge.
    QCOMPARE(countPixels(window, QRect(632, 448, 3, 11), light), 0);
}

void TestMainForm::headerShowsBannerNamePlateAndCutPortrait()
{
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    const QImage window = grabWindow();

    // The banner is stretched to Image1's 545x110 before comparing, as the form shows it.
    const QImage banner = rgb(TImage::stretched(QPixmap(u":/pictures/banner.jpg"_s), QSize(545, 110)).toImage());
    QCOMPARE(window.copy(0, 0, 544, 110), banner.copy(0, 0, 544, 110));

    const QImage portrait = rgb(TImage::stretched(QPixmap(u":/pictures/portrait.jpg"_s), QSize(92, 90)).toImage());
    // Window columns 544 to 634 match portrait columns 1 to 91, since Image2 starts one column
    // left of Panel3.
    QCOMPARE(window.copy(544, 20, 91, 90), portrait.copy(1, 0, 91, 90));

    // The name plate is white where its right-aligned text leaves it.
    QCOMPARE(countPixels(window, QRect(544, 0, 30, 20), [](QColor c) { return c == Qt::white; }), 30 * 20);
    // Dark text pixels must appear in the plate's right 61 columns.
    QVERIFY(countPixels(window, QRect(574, 0, 61, 20), [](QColor c) { return c.lightness() < 100; }) > 20);
}

void TestMainForm::emblemLosesTopRowsAndRightColumns()
{
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    const QImage emblem = rgb(QImage(u":/pictures/emblem.jpg"_s));
    // The emblem is 72x84 while the cell is 70x82, and the window shows it from window row 359 and
    // column 4.
    QCOMPARE(emblem.size(), QSize(72, 84));
    // The image starts 2 rows above the row, so its top 2 rows and its right 2 columns are cut
    // off.
    QCOMPARE(grabWindow().copy(4, 359, 70, 82), emblem.copy(0, 2, 70, 82));
}

void TestMainForm::editAndMemoHaveRaisedBandOutsideSunkenBorder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("the input box") << u"Edit1"_s;
    QTest::addRow("the transcript") << u"Memo1"_s;
}

void TestMainForm::editAndMemoHaveRaisedBandOutsideSunkenBorder()
{
    QFETCH(QString, name);
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    QWidget *box = control(name);
    // Grabs only the box, so row 0 and column 0 are its outermost ring.
    const QImage image = rgb(box->grab().toImage());
    const QRgb light = box->palette().color(QPalette::Light).rgb();
    const QRgb shadow = box->palette().color(QPalette::Dark).rgb();
    const int w = image.width();
    const int h = image.height();
    // Guards against a palette where Light equals Dark, in which case every comparison below would
    // pass trivially.
    QVERIFY(light != shadow);

    // The outermost ring is the raised band ...
    QCOMPARE(image.pixel(w / 2, 0), light);
    QCOMPARE(image.pixel(0, h / 2), light);
    // Bottom and right of the outer ring use the shadow colour, which is what makes it look
    // raised.
    QCOMPARE(image.pixel(w / 2, h - 1), shadow);
    QCOMPARE(image.pixel(w - 1, h / 2), shadow);
    // ... and the sunken border begins inside it, dark at the top and left.
    QCOMPARE(image.pixel(w / 2, 1), shadow);
    QCOMPARE(image.pixel(1, h / 2), shadow);
}

void TestMainForm::tabKeepsItsImageWhenCaptionIsReplaced()
{
    // Runs without showing the form; tab text and icons do not need a window.
    QTabBar *strip = FForm->TabControl1->tabBar();
    const QImage tabImage = rgb(QImage(u":/ImageList1/0"_s));
    QCOMPARE(tabImage.size(), QSize(16, 16));
    QCOMPARE(strip->iconSize(), QSize(16, 16));
    // The icon drawn at 16x16 must equal the image list's first image pixel for pixel.
    QCOMPARE(rgb(strip->tabIcon(0).pixmap(16, 16).toImage()), tabImage);

    // The window replaced the caption while it was built; so can anyone later.
    QCOMPARE(strip->tabText(0), u"Chat with: O. Vantle"_s);
    FForm->TabControl1->setTabCaption(0, u"Chat with: nobody"_s);
    QCOMPARE(strip->tabText(0), u"Chat with: nobody"_s);
    // Replacing the caption must keep the icon.
    QCOMPARE(rgb(strip->tabIcon(0).pixmap(16, 16).toImage()), tabImage);
}

void TestMainForm::transcriptWrapsAndScrollsOnlyVertically()
{
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    TMemo *memo = FForm->Memo1;
    // Shown empty, the transcript already shows its vertical scroll bar but not the horizontal
    // one.
    QVERIFY(memo->verticalScrollBar()->isVisible());
    QVERIFY(!memo->horizontalScrollBar()->isVisible());

    // Replaces each run of 10 x with 9 x and a space, giving 30 words of 9 letters, so the line
    // has break points at which to wrap.
    memo->appendPlainText(QString(300, u'x').replace(u"xxxxxxxxxx"_s, u"xxxxxxxxx "_s));
    QCoreApplication::processEvents();
    // More than one laid-out line in the first block shows that the text wrapped instead of
    // running off to the side.
    QVERIFY(memo->document()->firstBlock().layout()->lineCount() > 1);
    QVERIFY(!memo->horizontalScrollBar()->isVisible());
    // A maximum of 0 means the horizontal range is empty, not merely that the scroll bar is
    // hidden.
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
}

void TestMainForm::transcriptHidesSelectionWithoutFocus()
{
    showActive();
    TMemo *memo = FForm->Memo1;
    memo->setPlainText(u"The selection must not show while the input box has the focus."_s);
    memo->selectAll();
    // Uses the Active group's highlight, the colour selected text would show if the selection were
    // drawn.
    const QColor highlight = memo->palette().color(QPalette::Active, QPalette::Highlight);
    auto selected = [&](QColor c) { return c == highlight; };

    FForm->Edit1->setFocus();
    QTRY_VERIFY(FForm->Edit1->hasFocus());
    // With focus in the input box, no pixel of the transcript may carry the highlight, although
    // everything is selected.
    QCOMPARE(countPixels(rgb(memo->grab().toImage()), memo->rect(), selected), 0);

    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    // Once the transcript has focus, the selection must show, here as more than 100 highlight
    // pixels.
    QVERIFY(countPixels(rgb(memo->grab().toImage()), memo->rect(), selected) > 100);
}

void TestMainForm::inputLineStandsAtTopAndScrollsSideways()
{
    showActive();
    TEdit *edit = FForm->Edit1;
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, u"short"_s);
    const QRect shortCursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The cursor top in the upper quarter shows the text line sits at the top of the 82-px box
    // rather than centred.
    QVERIFY2(shortCursor.top() < edit->height() / 4, "the text line should stand at the top of the box");

    // The box works out how far it scrolls when it paints.
    QTest::keyClicks(edit, QString(200, u'w'));
    // The grab forces a paint, so the cursor rectangle below reflects the scrolled offset.
    edit->grab();
    const QRect longCursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QCOMPARE(longCursor.top(), shortCursor.top());
    // Text more than twice the box width can only stay visible by scrolling.
    QVERIFY(edit->fontMetrics().horizontalAdvance(edit->text()) > 2 * edit->width());
    QVERIFY(longCursor.right() < edit->width());
    // After scrolling, the cursor is still inside the box and in its right half; its top matches
    // the short text, so scrolling is only sideways.
    QVERIFY(longCursor.left() > edit->width() / 2);
}

void TestMainForm::sendButtonCentresGlyphAndCaption()
{
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    const TBitBtn *button = FForm->BitBtn1;
    const QRect glyph = button->glyphRect();
    const QRect caption = button->captionRect();

    // The glyph is drawn at 18x18 with 4 px between its right edge and the caption.
    QCOMPARE(glyph.size(), QSize(18, 18));
    QCOMPARE(caption.left() - (glyph.right() + 1), 4);
    const int leftGap = glyph.left();
    const int rightGap = button->width() - (caption.right() + 1);
    // Glyph and caption are centred as one block; if the leftover width is odd, one side gets one
    // pixel more, hence the tolerance of 1.
    QVERIFY2(std::abs(leftGap - rightGap) <= 1, "glyph and caption should be centred together");
    QVERIFY(std::abs(glyph.center().y() - button->height() / 2) <= 1);
}

void TestMainForm::disabledSendButtonShowsGreyGlyphAndEmbossedCaption()
{
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    TBitBtn *button = FForm->BitBtn1;
    const QImage strip = QImage(u":/glyphs/BBOK"_s);
    // The glyph strip holds two 18x18 frames: the left one is used when enabled and the right one
    // when disabled.
    QCOMPARE(strip.size(), QSize(36, 18));

    // The highlight copy shows as pixels lighter than the button face.
    const int face = button->palette().color(QPalette::Disabled, QPalette::Button).lightness();
    auto embossed = [&](QColor c) { return c.lightness() > face; };
    // The embossed highlight copy of the caption is drawn one pixel right and down, so
    // lighter-than-face pixels are looked for there.
    const QRect raised = button->captionRect().translated(1, 1);

    // The button starts disabled, so the right frame and the embossed caption are expected first.
    QCOMPARE(button->currentGlyph().toImage().convertToFormat(strip.format()), strip.copy(18, 0, 18, 18));
    QVERIFY(countPixels(rgb(button->grab().toImage()), raised, embossed) > 5);

    button->setEnabled(true);
    QCOMPARE(button->currentGlyph().toImage().convertToFormat(strip.format()), strip.copy(0, 0, 18, 18));
    // Enabled, the left frame shows and no pixel in the shifted caption area is lighter than the
    // disabled face.
    QCOMPARE(countPixels(rgb(button->grab().toImage()), raised, embossed), 0);
}

void TestMainForm::enterClicksSendButtonOnlyWhenAllowed_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("clicks");

    // Only unmodified Return, or keypad Enter with KeypadModifier, on the input box, tab strip or
    // button counts as a send.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::addRow("Enter in the input box sends while the button is enabled")
        << u"Edit1"_s << true << int(Qt::Key_Return) << none << 1;
    QTest::addRow("Enter in the input box does nothing while the button is disabled")
        << u"Edit1"_s << false << int(Qt::Key_Return) << none << 0;
    QTest::addRow("keypad Enter in the input box sends")
        << u"Edit1"_s << true << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
    QTest::addRow("Enter on the tab strip sends")
        << u"TabControl1"_s << true << int(Qt::Key_Return) << none << 1;
    QTest::addRow("Enter on the tab strip does nothing while the button is disabled")
        << u"TabControl1"_s << false << int(Qt::Key_Return) << none << 0;
    QTest::addRow("Enter on the button clicks it")
        << u"BitBtn1"_s << true << int(Qt::Key_Return) << none << 1;
    // Return in the transcript must not reach the default button.
    QTest::addRow("Enter in the transcript never sends")
        << u"Memo1"_s << true << int(Qt::Key_Return) << none << 0;
    QTest::addRow("Shift+Enter in the input box does not send")
        << u"Edit1"_s << true << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0;
    QTest::addRow("Ctrl+Enter in the input box does not send")
        << u"Edit1"_s << true << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    QTest::addRow("Alt+Enter in the input box does not send")
        << u"Edit1"_s << true << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << 0;
    QTest::addRow("Shift+Enter on the button does not click it")
        << u"BitBtn1"_s << true << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0;
}

void TestMainForm::enterClicksSendButtonOnlyWhenAllowed()
{
    QFETCH(QString, focus);
    QFETCH(bool, enabled);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, clicks);

    // Key events only go to the focused widget of an active window, so the form is shown and
    // activated first.
    showActive();
    // The chat session enables the button from the input text; here it is set by hand.
    FForm->Edit1->setText(u"answer"_s);
    FForm->BitBtn1->setEnabled(enabled);
    QSignalSpy clicked(FForm->BitBtn1, &QPushButton::clicked);
    // OtherFocusReason sets focus without the keyboard, so this placement does not trigger the
    // select-all that a Tab would.
    control(focus)->setFocus(Qt::OtherFocusReason);
    // Waits until focus has arrived, so the key is sent to the intended control.
    QTRY_COMPARE(focusedControl(), focus);

    // Sends to whatever has focus, as a real key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(clicked.count(), clicks);
    // Enter must never close the window, even when it clicks the button.
    QVERIFY(FForm->isVisible());
}

void TestMainForm::tabCyclesThroughEnabledTabStops_data()
{
    QTest::addColumn<bool>("editEnabled");
    QTest::addColumn<bool>("buttonEnabled");
    QTest::addColumn<QStringList>("forward");

    // Forward order starting from the tab strip. Disabled controls are left out; the last Tab
    // always brings focus back to the tab strip.
    QTest::addRow("with text in the input box all four take the focus in turn")
        << true << true << QStringList{u"BitBtn1"_s, u"Edit1"_s, u"Memo1"_s, u"TabControl1"_s};
    QTest::addRow("with the input box empty the disabled button is skipped")
        << true << false << QStringList{u"Edit1"_s, u"Memo1"_s, u"TabControl1"_s};
    QTest::addRow("a disabled input box is skipped")
        << false << true << QStringList{u"BitBtn1"_s, u"Memo1"_s, u"TabControl1"_s};
    QTest::addRow("once the quest is over only tab strip and transcript remain")
        << false << false << QStringList{u"Memo1"_s, u"TabControl1"_s};
}

void TestMainForm::tabCyclesThroughEnabledTabStops()
{
    QFETCH(bool, editEnabled);
    QFETCH(bool, buttonEnabled);
    QFETCH(QStringList, forward);

    showActive();
    FForm->Edit1->setEnabled(editEnabled);
    FForm->BitBtn1->setEnabled(buttonEnabled);
    // Every cycle starts on the tab strip, so forward's last entry is always TabControl1.
    FForm->TabControl1->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(focusedControl(), u"TabControl1"_s);

    QStringList visited;
    for (qsizetype i = 0; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focusedControl());
    }
    QCOMPARE(visited, forward);

    // Backtab walks forward in reverse, leaving out the final TabControl1 where focus already is,
    // then ends back on it. For example, B, E, M, T forward gives M, E, B, T backward.
    QStringList backward(forward.crbegin() + 1, forward.crend());
    backward.append(u"TabControl1"_s);
    visited.clear();
    for (qsizetype i = 0; i < backward.size(); ++i) {
        // QTest needs Key_Backtab together with ShiftModifier to match what a real Shift+Tab press
        // delivers.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        visited.append(focusedControl());
    }
    QCOMPARE(visited, backward);
}

void TestMainForm::inputBoxSelectsAllOnlyWhenReachedByKeyboard_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QString>("selected");
    QTest::addRow("reached with Tab its whole text is selected") << true << u"an answer"_s;
    QTest::addRow("clicked with the mouse nothing is selected") << false << QString();
}

void TestMainForm::inputBoxSelectsAllOnlyWhenReachedByKeyboard()
{
    QFETCH(bool, byKeyboard);
    QFETCH(QString, selected);

    showActive();
    FForm->Edit1->setText(u"an answer"_s);
    // The button is enabled so that Tab from it reaches the input box next, as in the first cycle
    // row.
    FForm->BitBtn1->setEnabled(true);
    FForm->BitBtn1->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(focusedControl(), u"BitBtn1"_s);

    if (byKeyboard)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    else
        QTest::mouseClick(FForm->Edit1, Qt::LeftButton, {}, QPoint(200, 40));
    QTRY_COMPARE(focusedControl(), u"Edit1"_s);
    // Only a Tab arrival selects the whole text; a mouse click leaves the selection empty.
    QCOMPARE(FForm->Edit1->selectedText(), selected);
}

void TestMainForm::escapeLeavesWindowOpen()
{
    showActive();
    FForm->Edit1->setText(u"answer"_s);
    FForm->BitBtn1->setEnabled(true);
    QSignalSpy clicked(FForm->BitBtn1, &QPushButton::clicked);
    // Escape is tried on each of the four tab stops in turn, and after each one the window must
    // still be visible.
    for (const QString &name : {u"TabControl1"_s, u"BitBtn1"_s, u"Edit1"_s, u"Memo1"_s}) {
        control(name)->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(focusedControl(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY2(FForm->isVisible(), qPrintable(name));
    }
    // Escape must not click the button or clear the input box.
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(FForm->Edit1->text(), u"answer"_s);
}

void TestMainForm::clickingOkNeverClosesWindow()
{
    showActive();
    QSignalSpy clicked(FForm->BitBtn1, &QPushButton::clicked);
    // A click on the disabled button emits nothing.
    QTest::mouseClick(FForm->BitBtn1, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);

    FForm->BitBtn1->setEnabled(true);
    QTest::mouseClick(FForm->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(FForm->BitBtn1, Qt::LeftButton);
    // Processes events queued by the clicks before checking that the window is still open.
    QCoreApplication::processEvents();
    // Each click on the enabled button emits clicked exactly once, and none of them closes the
    // window.
    QCOMPARE(clicked.count(), 2);
    QVERIFY(FForm->isVisible());
}

void TestMainForm::frameIsFixedWithoutMaximiseButton()
{
    const Qt::WindowFlags flags = FForm->windowFlags();
    // Checks the flags before showing: system menu and minimise button present, maximise button
    // absent.
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(FForm->isWindow());

    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    // Minimum and maximum both equal the client size, so the user cannot resize the window.
    QCOMPARE(FForm->minimumSize(), QSize(635, 459));
    QCOMPARE(FForm->maximumSize(), QSize(635, 459));
    FForm->resize(800, 600);
    // resize asks for a size outside the fixed range and is clamped back to 635x459.
    QCOMPARE(FForm->size(), QSize(635, 459));

    FForm->showMinimized();
    FForm->showNormal();
    // After minimising and restoring, the window comes back at its fixed size.
    QTRY_COMPARE(FForm->size(), QSize(635, 459));
}

void TestMainForm::initialPositionCentresOnWorkArea_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("expected");

    // A 641x485 frame around the 635x459 client area.
    const QSize frame(641, 485);
    QTest::addRow("on a free screen it stands in the middle, halves cut down")
        << frame << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1280, 1024) << QPoint(319, 269);
    QTest::addRow("a task bar at the top moves the middle down")
        << frame << QRect(0, 30, 1280, 994) << QRect(0, 0, 1280, 1024) << QPoint(319, 284);
    QTest::addRow("a work area smaller than the window keeps it on the desktop")
        << frame << QRect(0, 0, 600, 400) << QRect(0, 0, 600, 400) << QPoint(0, 0);
    QTest::addRow("a screen left of the primary one lets it go left of the work area")
        << frame << QRect(0, 0, 600, 400) << QRect(-1280, 0, 1880, 1024) << QPoint(-20, 0);
}

void TestMainForm::initialPositionCentresOnWorkArea()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, workArea);
    QFETCH(QRect, desktop);
    QFETCH(QPoint, expected);
    // Calls the static position function directly, with no window or screen involved.
    QCOMPARE(TFormMain::initialPosition(frame, workArea, desktop), expected);
}

void TestMainForm::firstShowPlacesWindowAtInitialPosition()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    const QRect frame = FForm->frameGeometry();
    // Rules out a window that was simply left at the origin, which would pass if initialPosition
    // also returned 0, 0.
    QVERIFY(frame.topLeft() != QPoint(0, 0));
    // The function is fed the real frame size and the primary screen's available and virtual
    // geometry, so the window must stand where the function puts it.
    QCOMPARE(frame.topLeft(), TFormMain::initialPosition(frame.size(), screen->availableGeometry(),
                                                         screen->virtualGeometry()));
}

void TestMainForm::maximisedWindowStretchesAlignedControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("inParent");

    // The offscreen screen is 800x800 and draws a 2-px frame: a 796x796 client area.
    QTest::addRow("the greeting strip stays 11 px at the bottom") << u"Label1"_s << QRect(0, 785, 796, 11);
    // 796 - 11 = 785 for the strip and 785 - 3 = 782 for Panel2.
    QTest::addRow("Panel2 takes the rest above its margin") << u"Panel2"_s << QRect(0, 0, 796, 782);
    QTest::addRow("the header widens") << u"Panel1"_s << QRect(0, 0, 796, 110);
    QTest::addRow("the banner keeps its width") << u"Image1"_s << QRect(0, 0, 545, 110);
    // 796 - 91 = 705, so the portrait column follows the right edge while the banner keeps its 545
    // px.
    QTest::addRow("the portrait column moves to the right edge") << u"Panel3"_s << QRect(705, 0, 91, 110);
    // 796 - 2 * 3 = 790.
    QTest::addRow("the rule lengthens") << u"Shape1"_s << QRect(3, 111, 790, 1);
    QTest::addRow("the tab control fills the rest") << u"TabControl1"_s << QRect(0, 115, 796, 667);
    // The tab control is 782 - 115 = 667 tall, the page area ends at 667 - 4 = 663, and 663 - 82 =
    // 581.
    QTest::addRow("the input row stays 82 px at the page's bottom") << u"GridPanel1"_s << QRect(4, 581, 788, 82);
    // 581 - 3 - 25 = 553, which keeps the 3-px gap above the input row.
    QTest::addRow("the transcript grows") << u"Memo1"_s << QRect(4, 25, 788, 553);
    QTest::addRow("the emblem column keeps 70 px") << u"Image3"_s << QRect(0, -2, 70, 84);
    // 788 - 70 - 100 = 618 goes to the percent column, and 70 + 618 = 688 puts the button there.
    QTest::addRow("the input cell takes the widening") << u"Panel4"_s << QRect(70, 0, 618, 82);
    QTest::addRow("the button column keeps 100 px") << u"BitBtn1"_s << QRect(688, 0, 100, 82);
    QTest::addRow("the input box fills its cell") << u"Edit1"_s << QRect(0, 0, 618, 82);
}

void TestMainForm::maximisedWindowStretchesAlignedControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, inParent);

    FForm->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    // Waits for the maximised size, since maximising finishes asynchronously after show.
    QTRY_COMPARE(FForm->size(), QSize(796, 796));
    QCOMPARE(control(name)->geometry(), inParent);

    FForm->showNormal();
    // Restoring must bring back the fixed size and the default transcript rectangle, so maximising
    // changes nothing for later.
    QTRY_COMPARE(FForm->size(), QSize(635, 459));
    QCOMPARE(FForm->Memo1->geometry(), QRect(4, 25, 627, 216));
}

void TestMainForm::widerWindowShowsPanel1BetweenBannerAndPortrait()
{
    FForm->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    // Widened further than the offscreen screen, to leave a wide gap between banner and portrait
    // column.
    FForm->resize(1400, 600);
    QTRY_COMPARE(FForm->width(), 1400);
    const QImage window = grabWindow();

    // Banner 0..544, portrait column 1309..1399; Panel1's caption is centred at 700.
    const QRect gap(560, 0, 740, 110);
    auto isCream = [](QColor c) { return c == cream; };
    // More than 90% of the gap must be cream; the rest allows for Panel1's caption drawn in it.
    QVERIFY(countPixels(window, gap, isCream) > gap.width() * gap.height() * 9 / 10);
    // Dark pixels in a 60x20 box around column 700 show the caption is drawn centred in the
    // widened panel.
    QVERIFY(countPixels(window, QRect(670, 45, 60, 20), [](QColor c) { return c.lightness() < 100; }) > 20);
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
