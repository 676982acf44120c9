// The studio's window as an organiser uses it: entries typed in, a finding
// shown on its entry and gone with undo, saved and opened again, played in
// the game's window, packed into a game.
#include "MainForm.h"
#include "QuestReader.h"
#include "StudioWindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

namespace {

// Searches every QAction in the window's object tree, so menu items and actions with no visible
// place both count, and returns the first whose shortcut list holds keys. When no action has the
// shortcut, qFatal ends the whole run instead of returning null, so callers dereference the result
// directly.
QAction *actionWith(QWidget &window, const QKeySequence &keys)
{
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->shortcuts().contains(keys))
            return action;
    }
    qFatal("no action for %s", qPrintable(keys.toString()));
}

// Looks a control up by type and object name. A miss aborts the run with qFatal naming the
// control, so a renamed control shows up as a readable fatal message rather than a null
// dereference later in the test.
template <typename T>
T *child(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Key presses that carry Cyrillic text, which QTest::keyClicks cannot send.
void typeText(QWidget *widget, const QString &text)
{
    // Each character goes as its own press and release, with Key_unknown as the key and the
    // character as the event text, so the widget takes it through its text-input path. sendEvent
    // delivers synchronously, so the text is in the widget by the time this returns.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Types an entry's message and answers as an organiser does: through the
// controls, the answers in the list's own editor.
void typeEntry(TStudioWindow &window, const QString &message, const QStringList &answers, bool any)
{
    // The message box gets focus before typing, as it would when an organiser clicks into it.
    auto *messageBox = child<QPlainTextEdit>(window, "Message");
    messageBox->setFocus();
    typeText(messageBox, message);
    for (const QString &answer : answers) {
        // Each answer starts with a click on AddAnswer, which must leave exactly one visible
        // editor open in the Answers list for the new row.
        child<QPushButton>(window, "AddAnswer")->click();
        // The list's own editor, open on the new answer.
        QList<QLineEdit *> editors = child<QListWidget>(window, "Answers")->findChildren<QLineEdit *>();
        // Closed editors wait for the event loop to go.
        editors.removeIf([](QLineEdit *e) { return !e->isVisible(); });
        // A second visible editor would mean that an earlier one stayed open, and the typed text
        // could land in the wrong answer.
        QCOMPARE(editors.size(), 1);
        QLineEdit *editor = editors.first();
        typeText(editor, answer);
        // Return is what commits the editor, as an organiser would press it.
        QTest::keyClick(editor, Qt::Key_Return);
        // The list commits its editor's text from the event loop.
        QTRY_VERIFY(window.model().entries().at(window.model().entries().size() - 1).answers.contains(answer));
    }
    // The checkbox is clicked, not set, so it toggles from its current state; the call relies on a
    // new entry starting with AnyAnswer unchecked.
    if (any)
        child<QCheckBox>(window, "AnyAnswer")->click();
}

// The height of text laid out letter by letter into width, line under line
// as a list lays out an item's text: the least any wrap that shows it all takes.
int packedHeight(const QString &text, const QFont &font, int width)
{
    // WrapAnywhere lets a line break at any character, so no line overflows width, even for a
    // single word wider than it. Summing the line heights then gives the smallest height that
    // shows all of the text. qFloor drops the fraction so that part of a pixel cannot fail a
    // comparison against an integer item rect.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return qFloor(height);
}

// The texts EntryList shows, top to bottom; the tests read each entry's number and its warning
// mark from these strings.
QStringList entryTexts(TStudioWindow &window)
{
    QStringList texts;
    auto *list = child<QListWidget>(window, "EntryList");
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// QtTest runs each private slot as a test case, in declaration order, and a slot named X_data
// supplies the data rows for the slot named X.
class TestStudioWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typedEntriesShowTheirFindingsAndSaveWhole();
    void playOpensTheGameWindowOnTheQuest_data();
    void playOpensTheGameWindowOnTheQuest();
    void answerTesterUsesTheGameMatching_data();
    void answerTesterUsesTheGameMatching();
    void everyControlHasAnAccessibleName();
    void longFindingsWrapInANarrowWindow_data();
    void longFindingsWrapInANarrowWindow();
    void sealChoiceIsAMenuItemThatIsRemembered();
    void packWritesAGameThatCarriesTheQuest_data();
    void packWritesAGameThatCarriesTheQuest();
    void windowKeepsDrawingWhileSealing();
    void questWithErrorsIsNotPacked();
};

// Test mode moves the standard locations to test-only folders. The organisation and application
// names decide where these windows keep their settings, which the seal test reads back across
// separate windows.
void TestStudioWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("osricvantle-test"));
    QCoreApplication::setApplicationName(QStringLiteral("studio-window"));
}

// Three entries are typed through the controls: the second has an answer with a mixed script, and
// the third has no answer but accepts any. The test then checks that the finding appears on entry
// 2 alone, that undo removes it and redo brings it back, and that a save followed by a reopen
// gives identical entries.
void TestStudioWindow::typedEntriesShowTheirFindingsAndSaveWhole()
{
    TStudioWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    typeEntry(window, QStringLiteral("Загадка: кто стучит?"), {QStringLiteral("дятел")}, false);
    // Ctrl+Return starts the next entry. With the count of 3 checked below, two triggers mean the
    // window starts with one entry, which the first typeEntry fills.
    actionWith(window, QKeySequence(Qt::CTRL | Qt::Key_Return))->trigger();
    // A Latin "o" in a Cyrillic word.
    typeEntry(window, QStringLiteral("Что в лесу?"), {QStringLiteral("дерево"), QStringLiteral("сoсна")}, false);
    actionWith(window, QKeySequence(Qt::CTRL | Qt::Key_Return))->trigger();
    typeEntry(window, QStringLiteral("Сквер, квадрат Б2"), {}, true);
    QCOMPARE(window.model().entries().size(), 3);
    QVERIFY(window.isWindowModified());

    // Shown within a moment, without a call from the test.
    QTRY_VERIFY_WITH_TIMEOUT(entryTexts(window).at(1).startsWith(u"⚠ 2."), 2000);
    QVERIFY2(entryTexts(window).at(0).startsWith(u"1."), qPrintable(entryTexts(window).join(u"|"_qs) + window.findings().first().text));
    QVERIFY(entryTexts(window).at(2).startsWith(u"3."));
    // Exactly one finding is expected, the Latin "o" in entry 2's second answer; the other texts
    // raise none.
    QCOMPARE(window.findings().size(), 1);
    QVERIFY(window.findings().first().text.contains(u"mixes Latin and Cyrillic"));

    // Undo's text names the newest step, which shows what each trigger takes back. The three
    // triggers below remove entry 3's any-answer, its message and its insertion, which leaves the
    // mixed-script answer of entry 2 as the next step to undo.
    QAction *undo = actionWith(window, QKeySequence::Undo);
    QVERIFY(undo->text().contains(u"Accept any answer in entry 3"));
    undo->trigger();  // any answer
    undo->trigger();  // the message of entry 3
    undo->trigger();  // entry 3 inserted
    QVERIFY(undo->text().contains(u"Edit answer 2 of entry 2"));
    undo->trigger();
    // checkNow runs the check at once, so the mark's absence can be read without the wait used
    // above.
    window.checkNow();
    QVERIFY(!entryTexts(window).at(1).startsWith(u"⚠"));
    QVERIFY(std::none_of(window.findings().cbegin(), window.findings().cend(),
                         [](const TDiagnostic &d) { return d.text.contains(u"mixes"); }));
    // Two redos bring back the mixed-script answer and the insertion of entry 3, but not entry 3's
    // message or its any-answer flag. That partly restored document is what gets saved and
    // compared after reopening.
    actionWith(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z))->trigger();
    actionWith(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z))->trigger();

    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("квест.xml"));
    QVERIFY(window.saveTo(file));
    // A save clears the modified flag, and the title then begins with the file name.
    QVERIFY(!window.isWindowModified());
    QVERIFY(window.windowTitle().startsWith(u"квест.xml"));
    TStudioWindow reopened;
    QVERIFY(reopened.openFile(file));
    QCOMPARE(reopened.model().entries(), window.model().entries());
    QCOMPARE(reopened.model().entries().at(1).answers, (QStringList{QStringLiteral("дерево"), QStringLiteral("сoсна")}));
}

void TestStudioWindow::playOpensTheGameWindowOnTheQuest_data()
{
    QTest::addColumn<bool>("fromSelected");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("next");

    // The first row plays from the start and answers with surrounding spaces and a capital, so it
    // passes only if the game trims and lower-cases the answer before comparing. The second row
    // starts from the selected second entry, and its answer leads to the final entry.
    QTest::addRow("from the first entry") << false << u"Первый вопрос"_qs << u"  Один "_qs << u"Второй вопрос"_qs;
    QTest::addRow("from the selected entry") << true << u"Второй вопрос"_qs << u"два"_qs << u"Конец"_qs;
}

void TestStudioWindow::playOpensTheGameWindowOnTheQuest()
{
    QFETCH(bool, fromSelected);
    QFETCH(QString, first);
    QFETCH(QString, answer);
    QFETCH(QString, next);

    TStudioWindow window;
    TQuestDocument document;
    document.entries << TQuestEntry{QStringLiteral("Первый вопрос"), {QStringLiteral("один")}, false}
                     << TQuestEntry{QStringLiteral("Второй вопрос"), {QStringLiteral("два")}, false}
                     << TQuestEntry{QStringLiteral("Конец"), {}, true};
    window.model().reset(document);
    // Row 1 is selected in both data rows; only Shift+F5 starts from the selection, while F5
    // starts from the first entry.
    child<QListWidget>(window, "EntryList")->setCurrentRow(1);
    actionWith(window, fromSelected ? QKeySequence(Qt::SHIFT | Qt::Key_F5) : QKeySequence(Qt::Key_F5))->trigger();
    // The play window must be the game's own form type, so its Memo1, Edit1 and BitBtn1 can be
    // driven as a player drives them.
    auto *game = qobject_cast<TFormMain *>(window.playWindow());
    QVERIFY(game);
    QVERIFY(game->isVisible());
    QVERIFY(game->Memo1->toPlainText().contains(first));
    // The following message must not appear before the correct answer is given.
    QVERIFY(!game->Memo1->toPlainText().contains(next));
    game->Edit1->setText(answer);
    game->BitBtn1->click();
    QVERIFY(game->Memo1->toPlainText().contains(next));
}

void TestStudioWindow::answerTesterUsesTheGameMatching_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("any");
    QTest::addColumn<QString>("said");

    // The spaces, the tab and the upper case are dropped before comparing, and the text then
    // matches the second listed answer, not the first.
    QTest::addRow("trimmed and lower-cased, as the game compares") << u"  ВЕТЕРОК\t"_qs << false << u"Accepted: it matches the answer \"ветерок\"."_qs;
    QTest::addRow("a letter that differs is not accepted") << u"ветерок!"_qs << false << u"Not accepted"_qs;
    QTest::addRow("ё is not е") << u"ветёр"_qs << false << u"Not accepted"_qs;
    QTest::addRow("any answer accepts everything") << u"что угодно"_qs << true << u"Accepted: this entry accepts any answer."_qs;
}

void TestStudioWindow::answerTesterUsesTheGameMatching()
{
    QFETCH(QString, typed);
    QFETCH(bool, any);
    QFETCH(QString, said);

    TStudioWindow window;
    TQuestDocument document;
    document.entries << TQuestEntry{QStringLiteral("Что дует?"), {QStringLiteral("ветер"), QStringLiteral("ветерок")}, any};
    window.model().reset(document);
    // Setting the text alone, with no key press or button, must update the result label at once.
    child<QLineEdit>(window, "AnswerTester")->setText(typed);
    QVERIFY2(child<QLabel>(window, "AnswerTesterResult")->text().startsWith(said),
             qPrintable(child<QLabel>(window, "AnswerTesterResult")->text()));
}

void TestStudioWindow::everyControlHasAnAccessibleName()
{
    TStudioWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList unnamed;
    // Visits every child widget, asks the accessibility layer for the name of each one that can
    // take focus, and collects the class and object name of any without a name, so a failure lists
    // all of them at once.
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        // Widgets that never take focus, or that are hidden within the window, are skipped because
        // a keyboard user cannot reach them.
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(&window))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_qs)));
}

void TestStudioWindow::longFindingsWrapInANarrowWindow_data()
{
    QTest::addColumn<QString>("finding");

    // Both in one list: a word wider than the panel must not widen it for the others.
    QTest::addRow("a long sentence wraps between its words") << u"mixes Latin and Cyrillic"_qs;
    QTest::addRow("a word wider than the panel wraps inside it") << u"is written with"_qs;
}

void TestStudioWindow::longFindingsWrapInANarrowWindow()
{
    QFETCH(QString, finding);

    TStudioWindow window;
    TQuestDocument document;
    // The entry has a mixed-script answer and an answer far longer than the panel is wide; each
    // data row picks the finding whose text contains its string.
    document.entries << TQuestEntry{QStringLiteral("Что шумит в лесу?"),
                                    {QStringLiteral("сoсна"), QStringLiteral("ёлкаабвгдежзийклмнопрстуфхцчшщъыьэюяабвгдежзийклмнопрстуфхцчшщъыьэюя")},
                                    false}
                     << TQuestEntry{QStringLiteral("Конец"), {}, true};
    window.model().reset(document);
    // At 340 pixels wide, the Findings list is narrow enough that both findings have to wrap.
    window.resize(340, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.checkNow();
    auto *list = child<QListWidget>(window, "Findings");
    QListWidgetItem *item = nullptr;
    for (int i = 0; i < list->count() && !item; ++i) {
        if (list->item(i)->text().contains(finding))
            item = list->item(i);
    }
    QVERIFY(item);
    // No wider than the panel, and tall enough for all of the text.
    QTRY_VERIFY(list->visualItemRect(item).width() <= list->viewport()->width());
    const QRect shown = list->visualItemRect(item);
    // The height needed is measured at the item's actual width. It must fit inside the item and
    // exceed one line of text, which shows the text was wrapped onto several lines rather than cut
    // off or kept on one line.
    const int needed = packedHeight(item->text(), list->font(), shown.width());
    QVERIFY2(needed <= shown.height() && needed > list->fontMetrics().height(),
             qPrintable(u"%1 px high, the text needs %2"_qs.arg(shown.height()).arg(needed)));
    QVERIFY(!list->horizontalScrollBar()->isVisible());
}

void TestStudioWindow::sealChoiceIsAMenuItemThatIsRemembered()
{
    // Removing the stored choice first makes the unchecked start independent of earlier runs.
    QSettings().remove(u"pack/seal"_qs);
    auto sealAction = [](TStudioWindow &window) { return window.findChild<QAction *>(u"SealAnswers"_qs); };
    {
        TStudioWindow window;
        QAction *seal = sealAction(window);
        QVERIFY(seal);
        QVERIFY(seal->isCheckable());
        QVERIFY(!seal->isChecked());
        QCOMPARE(actionWith(window, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B)), seal);
        // In the File menu beside the games it changes, named for a screen reader.
        QMenu *file = window.menuBar()->actions().first()->menu();
        const QList<QAction *> items = file->actions();
        const qsizetype at = items.indexOf(seal);
        QVERIFY(at > 0);
        QVERIFY(items.at(at - 1)->text().contains(u"Windows"));
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(file);
        QVERIFY(menu);
        // The menu's accessible child at the same index as the action must carry the spoken name,
        // which relies on menu children and actions lining up one to one.
        QCOMPARE(menu->child(int(at))->text(QAccessible::Name), u"Seal the Answers"_qs);
        seal->trigger();
        QVERIFY(seal->isChecked());
    }
    TStudioWindow again;
    QVERIFY(sealAction(again)->isChecked());
    sealAction(again)->trigger();
    TStudioWindow third;
    QVERIFY(!sealAction(third)->isChecked());
}

void TestStudioWindow::packWritesAGameThatCarriesTheQuest_data()
{
    QTest::addColumn<bool>("seal");

    QTest::addRow("a plain game carries the quest as the tool reads it") << false;
    QTest::addRow("a sealed game carries no answer to be read") << true;
}

void TestStudioWindow::packWritesAGameThatCarriesTheQuest()
{
    QFETCH(bool, seal);

    const QTemporaryDir folder;
    TStudioWindow window;
    TQuestDocument document;
    // Entry 1 lists the same answer twice so that the check has a warning to report; a warning
    // does not stop the pack, which still returns 0.
    document.entries << TQuestEntry{QStringLiteral("Что дует?"), {QStringLiteral("ветер"), QStringLiteral("ветер")}, false}
                     << TQuestEntry{QStringLiteral("Сквер"), {}, true};
    window.model().reset(document);
    QVERIFY(window.saveTo(folder.filePath(QStringLiteral("квест.xml"))));
    // The Windows build packs its own game, which pack writes only to an .exe name.
    const bool forWindows = QStringLiteral(OSRIC_GAME).endsWith(u".exe", Qt::CaseInsensitive);
    const QString game = folder.filePath(forWindows ? QStringLiteral("игра.exe") : QStringLiteral("игра"));
    QString report;
    // packGame returns a status as the command line does: 0 here, and 1 when the quest has errors,
    // as in questWithErrorsIsNotPacked.
    QCOMPARE(window.packGame(game, QStringLiteral(OSRIC_GAME), &report, seal), 0);
    // What pack says: the findings of check, then what it wrote.
    QVERIFY2(report.contains(u"warning: answer \"ветер\" of entry 1 is listed twice"), qPrintable(report));
    QVERIFY2(report.contains(forWindows ? u"a game for Windows with the quest"_qs : u"a game for Linux with the quest"_qs) && report.contains(u"(2 entries,"), qPrintable(report));
    QCOMPARE(report.contains(u"note: sealed: each guess costs"), seal);
    QFile written(game);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The written game is opened the way any quest file is opened. A sealed game must fail to
    // load, and a plain one must give back the same entries.
    const TQuestFileOpened packed = openQuestFile(game);
    if (seal) {
        // The guess-cost estimate of each entry, as pack --seal prints it.
        QVERIFY2(report.contains(u"answer \"ветер\" of entry 1 is found by trying"), qPrintable(report));
        // In a sealed game, neither the answer nor the message may appear as UTF-8 bytes anywhere
        // in the file.
        QVERIFY(!bytes.contains(QStringLiteral("ветер").toUtf8()));
        QVERIFY(!bytes.contains(QStringLiteral("Сквер").toUtf8()));
        QVERIFY2(!packed.opened.loaded, qPrintable(packed.failure));
        return;
    }
    QVERIFY2(packed.failure.isEmpty(), qPrintable(packed.failure));
    QVERIFY(packed.game);
    QCOMPARE(packed.opened.document.entries, document.entries);
}

void TestStudioWindow::windowKeepsDrawingWhileSealing()
{
    const QTemporaryDir folder;
    TStudioWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TQuestDocument document;
    document.entries << TQuestEntry{QStringLiteral("Первый"), {QStringLiteral("один"), QStringLiteral("раз")}, false}
                     << TQuestEntry{QStringLiteral("Второй"), {QStringLiteral("два")}, false}
                     << TQuestEntry{QStringLiteral("Конец"), {}, true};
    window.model().reset(document);
    QVERIFY(window.saveTo(folder.filePath(QStringLiteral("квест.xml"))));
    const bool forWindows = QStringLiteral(OSRIC_GAME).endsWith(u".exe", Qt::CaseInsensitive);
    const QString game = folder.filePath(forWindows ? QStringLiteral("игра.exe") : QStringLiteral("игра"));

    // Ticks while the GUI thread goes round its event loop; none if the pack held it.
    int ticks = 0;
    bool busyShown = false;
    QTimer ticker;
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, &window, [&] {
        ++ticks;
        const auto *busy = window.findChild<QProgressDialog *>(u"PackingBusy"_qs);
        // Once true it stays true, so a single tick that finds the dialog visible and modal is
        // enough.
        busyShown = busyShown || (busy && busy->isVisible() && busy->isModal());
    });
    ticker.start();
    QString report;
    QCOMPARE(window.packGame(game, QStringLiteral(OSRIC_GAME), &report, true), 0);
    ticker.stop();
    QVERIFY2(report.contains(u"note: sealed"), qPrintable(report));
    QVERIFY(ticks > 0);
    QVERIFY(busyShown);
    // The busy box is gone with the pack.
    QVERIFY(!window.findChild<QProgressDialog *>(u"PackingBusy"_qs) || !window.findChild<QProgressDialog *>(u"PackingBusy"_qs)->isVisible());
}

void TestStudioWindow::questWithErrorsIsNotPacked()
{
    const QTemporaryDir folder;
    TStudioWindow window;
    TQuestDocument document;
    // The first entry has an empty message, so packGame must return 1, report the error, and write
    // no game file.
    document.entries << TQuestEntry{QString(), {QStringLiteral("ветер")}, false} << TQuestEntry{QStringLiteral("Сквер"), {}, true};
    window.model().reset(document);
    QVERIFY(window.saveTo(folder.filePath(QStringLiteral("квест.xml"))));
    const QString game = folder.filePath(QStringLiteral("игра"));
    QString report;
    QCOMPARE(window.packGame(game, QStringLiteral(OSRIC_GAME), &report), 1);
    QVERIFY2(report.contains(u"entry 1 has an empty message"), qPrintable(report));
    QVERIFY(!QFile::exists(game));
}

// QTEST_MAIN creates the application object the widgets need and runs the slots above.
QTEST_MAIN(TestStudioWindow)
#include "tst_studiowindow.moc"
