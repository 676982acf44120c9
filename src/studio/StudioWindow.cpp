/*
 * Main window of the studio: a list of entries with an editor for the selected one, a findings
 * dock and a text page for files that do not load as entries. Widget edits call TQuestModel. Its
 * changed signal refreshes the list and editor and restarts a 300 ms timer, and when that timer
 * fires checkNow writes the quest, checks the written text and maps each finding back to an entry.
 * The FShowing flag is raised while the window fills widgets from the model, so the widgets' own
 * change signals do not push edits back. A second timer writes a recovery copy after changes, and
 * saving, closing or discarding removes it. Play runs the game window in-process on the current
 * entries, and Make the Game saves and then packs through runQuestc on a worker thread.
 */
#include "StudioWindow.h"

#include "FileWrite.h"
#include "MainForm.h"
#include "Questc.h"
#include "QuestReader.h"
#include "TextUtil.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kCheckPause = 300;     // ms after a keystroke before the quest is checked again
constexpr int kRecoveryPause = 3000;  // ms after a change before the recovery copy is written
// How many paths the Open Recent menu keeps.
constexpr int kRecentFiles = 8;

// A severity not listed gives an empty mark.
QString severityMark(TSeverity severity)
{
    switch (severity) {
    case TSeverity::Error: return QStringLiteral("✖");
    case TSeverity::Warning: return QStringLiteral("⚠");
    case TSeverity::Note: return QStringLiteral("ℹ");
    }
    return {};
}

QString firstLine(const QString &text)
{
    const QString line = text.section(u'\n', 0, 0);
    // Only the first line is shown, cut at 60 characters: a 75-character line shows its first 60
    // and an ellipsis.
    return line.size() > 60 ? line.first(60) + u'…' : line;
}

// The game's window in the look it is laid out for, without giving the
// studio that look.
void applyGameStyle(QWidget *window)
{
    // When the Windows style cannot be made, the game window keeps the studio's look.
    QStyle *style = QStyleFactory::create(QStringLiteral("Windows"));
    if (!style)
        return;
    // Parented to the window, the style is deleted with it.
    style->setParent(window);
    window->setStyle(style);
    // setStyle does not reach child widgets, so each existing child is set too.
    for (QWidget *child : window->findChildren<QWidget *>())
        child->setStyle(style);
}

// A list's word wrap breaks only between words: a word wider than the list
// (a long answer) would be cut. Shown, a word longer than kLongWord may break
// anywhere after its first kLongWord characters; the item's text, which
// Ctrl+C copies, is left as it is.
class TBreakingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Counts the characters of the current word and puts a zero-width space before each one past
    // the 16th. A 20-letter word gets four, before letters 17 to 20, and each gives the wrap a
    // place to break. A low surrogate is not counted and gets none, so a break never falls inside
    // a surrogate pair.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        constexpr int kLongWord = 16;
        QString shown;
        int run = 0;
        for (const QChar ch : std::as_const(option->text)) {
            if (ch.isSpace()) {
                run = 0;
            } else if (!ch.isLowSurrogate() && ++run > kLongWord) {
                shown += QChar(0x200B);  // zero width space
            }
            shown += ch;
        }
        option->text = shown;
    }
};

} // namespace

// Both timers are single-shot, so each start pushes the pending run back. Typing keeps the check
// waiting until 300 ms after the last keystroke, and the recovery write until 3 s after.
TStudioWindow::TStudioWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("StudioWindow"));
    FCheckTimer = new QTimer(this);
    FCheckTimer->setSingleShot(true);
    FCheckTimer->setInterval(kCheckPause);
    connect(FCheckTimer, &QTimer::timeout, this, &TStudioWindow::checkNow);
    FRecoveryTimer = new QTimer(this);
    FRecoveryTimer->setSingleShot(true);
    FRecoveryTimer->setInterval(kRecoveryPause);
    connect(FRecoveryTimer, &QTimer::timeout, this, &TStudioWindow::writeRecovery);

    buildWidgets();
    buildActions();
    // Runs after every model change, undo and redo included. A change that leaves the history
    // clean, such as undoing back to the saved state, starts no recovery write.
    connect(&FModel, &TQuestModel::changed, this, [this] {
        showEntries();
        showEntry();
        FCheckTimer->start();
        if (!FModel.undoStack()->isClean())
            FRecoveryTimer->start();
    });
    // The title's modified mark follows the undo stack's clean state.
    connect(FModel.undoStack(), &QUndoStack::cleanChanged, this, &TStudioWindow::updateTitle);

    QSettings settings;
    // The fixed size stands when no geometry has been saved yet.
    resize(1000, 720);
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray());
    fillRecentMenu();
    // Last, because it fills the widgets and menus built above.
    newQuest();
}

TStudioWindow::~TStudioWindow()
{
    // The game window is made without a parent, so deleting this window does not take it along.
    delete FPlay;
}

void TStudioWindow::buildWidgets()
{
    FStack = new QStackedWidget(this);
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("Splitter"));

    FEntryList = new QListWidget;
    FEntryList->setObjectName(QStringLiteral("EntryList"));
    FEntryList->setAccessibleName(tr("Entries"));
    FEntryList->setAccessibleDescription(tr("The quest's entries in order: number, first line of the message, accepted answers"));
    FEntryList->setDragDropMode(QAbstractItemView::InternalMove);
    FEntryList->setDefaultDropAction(Qt::MoveAction);
    FEntryList->setWordWrap(true);
    FEntryList->setItemDelegate(new TBreakingDelegate(FEntryList));
    FEntryList->setTextElideMode(Qt::ElideNone);
    FEntryList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Row changes made while the window fills the list do not refresh the editor halfway through.
    connect(FEntryList, &QListWidget::currentRowChanged, this, [this] {
        if (!FShowing)
            showEntry();
    });
    // A drag inside the list moves its row first. The model is told after, and showEntries then
    // rewrites the texts to match.
    connect(FEntryList->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int from, int, const QModelIndex &, int to) {
                if (FShowing)
                    return;
                // Qt gives the destination as the row before which the item was dropped, counted
                // before the move. Dragging row 0 down to just before row 3 gives to 3, so the
                // entry ends at 2.
                const int target = to > from ? to - 1 : to;
                // Deferred to the event loop, so the list finishes its drop before the model
                // change rewrites its items.
                QTimer::singleShot(0, this, [this, from, target] {
                    FModel.moveEntry(from, target);
                    select(target);
                });
            });
    splitter->addWidget(FEntryList);

    auto *editor = new QWidget;
    auto *layout = new QVBoxLayout(editor);
    auto *messageLabel = new QLabel(tr("&Message"));
    FMessage = new QPlainTextEdit;
    FMessage->setObjectName(QStringLiteral("Message"));
    FMessage->setAccessibleName(tr("Message"));
    FMessage->setTabChangesFocus(true);
    messageLabel->setBuddy(FMessage);
    // Each keystroke sets the whole message. The merge kind makes one undo step of the typing in
    // one entry.
    connect(FMessage, &QPlainTextEdit::textChanged, this, [this] {
        if (!FShowing && current() >= 0)
            FModel.setMessage(current(), FMessage->toPlainText());
    });
    layout->addWidget(messageLabel);
    layout->addWidget(FMessage, 2);

    auto *answersLabel = new QLabel(tr("Accepted &answers"));
    FAnswers = new QListWidget;
    FAnswers->setObjectName(QStringLiteral("Answers"));
    FAnswers->setAccessibleName(tr("Accepted answers"));
    FAnswers->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    answersLabel->setBuddy(FAnswers);
    // itemChanged also fires when showEntry sets an item's text, which the FShowing check filters
    // out.
    connect(FAnswers, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!FShowing && current() >= 0)
            FModel.setAnswer(current(), FAnswers->row(item), item->text());
    });
    layout->addWidget(answersLabel);
    auto *answersRow = new QHBoxLayout;
    answersRow->addWidget(FAnswers, 1);
    auto *answerButtons = new QVBoxLayout;
    // The accessible name drops the mnemonic ampersand: "A&dd" is read as "Add".
    const auto button = [&](QPushButton *&target, const QString &text, const QString &name) {
        target = new QPushButton(text);
        target->setObjectName(name);
        target->setAccessibleName(QString(text).remove(u'&'));
        answerButtons->addWidget(target);
    };
    button(FAddAnswer, tr("A&dd"), QStringLiteral("AddAnswer"));
    button(FRemoveAnswer, tr("&Remove"), QStringLiteral("RemoveAnswer"));
    button(FAnswerUp, tr("&Up"), QStringLiteral("AnswerUp"));
    button(FAnswerDown, tr("Do&wn"), QStringLiteral("AnswerDown"));
    answerButtons->addStretch();
    answersRow->addLayout(answerButtons);
    layout->addLayout(answersRow, 1);
    connect(FAddAnswer, &QPushButton::clicked, this, [this] {
        const int entry = current();
        if (entry < 0)
            return;
        // The model emits changed during this call, so the editor already shows the new, empty
        // item when its row is computed below.
        FModel.addAnswer(entry);
        const int row = FModel.entries().at(entry).answers.size() - 1;
        FAnswers->setCurrentRow(row);
        FAnswers->setFocus();
        FAnswers->editItem(FAnswers->item(row));
    });
    connect(FRemoveAnswer, &QPushButton::clicked, this, [this] {
        if (current() >= 0 && FAnswers->currentRow() >= 0)
            FModel.removeAnswer(current(), FAnswers->currentRow());
    });
    // A move past either end is ignored by the model. The selection is bounded to the list, so Up
    // on row 0 leaves row 0 selected.
    const auto moveAnswer = [this](int by) {
        const int row = FAnswers->currentRow();
        if (current() < 0 || row < 0)
            return;
        FModel.moveAnswer(current(), row, row + by);
        FAnswers->setCurrentRow(qBound(0, row + by, FAnswers->count() - 1));
    };
    connect(FAnswerUp, &QPushButton::clicked, this, [moveAnswer] { moveAnswer(-1); });
    connect(FAnswerDown, &QPushButton::clicked, this, [moveAnswer] { moveAnswer(1); });

    FAnyAnswer = new QCheckBox(tr("Accept an&y answer ($ANY)"));
    FAnyAnswer->setObjectName(QStringLiteral("AnyAnswer"));
    FAnyAnswer->setAccessibleName(tr("Accept any answer"));
    // The checkbox is set in showEntry under FShowing, so only the author's clicks reach the
    // model.
    connect(FAnyAnswer, &QCheckBox::toggled, this, [this](bool on) {
        if (!FShowing && current() >= 0)
            FModel.setAnyAnswer(current(), on);
    });
    layout->addWidget(FAnyAnswer);

    auto *testerLabel = new QLabel(tr("&Try an answer"));
    FTester = new QLineEdit;
    FTester->setObjectName(QStringLiteral("AnswerTester"));
    FTester->setAccessibleName(tr("Try an answer"));
    FTester->setPlaceholderText(tr("Type what a player would type"));
    testerLabel->setBuddy(FTester);
    FTesterResult = new QLabel;
    FTesterResult->setObjectName(QStringLiteral("AnswerTesterResult"));
    FTesterResult->setAccessibleName(tr("Whether the answer is accepted"));
    connect(FTester, &QLineEdit::textChanged, this, &TStudioWindow::testAnswer);
    auto *testerRow = new QHBoxLayout;
    testerRow->addWidget(testerLabel);
    testerRow->addWidget(FTester, 1);
    layout->addLayout(testerRow);
    layout->addWidget(FTesterResult);
    splitter->addWidget(editor);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({380, 620});
    FStack->addWidget(splitter);

    // A file that does not load is shown as its text, to be mended.
    auto *textPage = new QWidget;
    auto *textLayout = new QVBoxLayout(textPage);
    auto *textNote = new QLabel(tr("This file is not a well-formed quest, so it is shown as text. Mend it where the "
                                   "findings below say, then choose Edit ▸ Read the text as entries."));
    textNote->setWordWrap(true);
    FText = new QPlainTextEdit;
    FText->setObjectName(QStringLiteral("QuestText"));
    FText->setAccessibleName(tr("Quest text"));
    // Text edits bypass the model and its undo stack, so this handler marks the window modified
    // and schedules the check and the recovery copy itself.
    connect(FText, &QPlainTextEdit::textChanged, this, [this] {
        if (FShowing)
            return;
        setWindowModified(true);
        FCheckTimer->start();
        FRecoveryTimer->start();
    });
    textLayout->addWidget(textNote);
    textLayout->addWidget(FText, 1);
    FStack->addWidget(textPage);
    setCentralWidget(FStack);

    FFindingList = new QListWidget;
    FFindingList->setObjectName(QStringLiteral("Findings"));
    FFindingList->setAccessibleName(tr("Findings"));
    // A long finding wraps to the panel's width and is read whole.
    FFindingList->setWordWrap(true);
    FFindingList->setTextElideMode(Qt::ElideNone);
    FFindingList->setResizeMode(QListView::Adjust);
    FFindingList->setUniformItemSizes(false);
    FFindingList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFindingList->setItemDelegate(new TBreakingDelegate(FFindingList));
    FFindingList->setAccessibleDescription(tr("What check finds in the quest; choose one to go to its place"));
    connect(FFindingList, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        // The item keeps the finding's line, counted from 1, and findBlockByLineNumber counts from
        // 0. In text mode the cursor goes to that line.
        const int line = item->data(Qt::UserRole).toInt();
        if (FTextMode) {
            QTextCursor cursor(FText->document()->findBlockByLineNumber(line - 1));
            FText->setTextCursor(cursor);
            FText->setFocus();
            return;
        }
        // Otherwise the line of the written quest leads to its entry, field and answer. A line
        // outside every entry selects nothing.
        const TQuestPlace place = FWritten.placeOfLine(line);
        if (place.entry >= 0)
            select(place.entry, place.field, place.answer);
    });
    // A single click goes to the place too.
    connect(FFindingList, &QListWidget::itemClicked, FFindingList, &QListWidget::itemActivated);
    auto *dock = new QDockWidget(tr("Findings"), this);
    dock->setObjectName(QStringLiteral("FindingsDock"));
    dock->setWidget(FFindingList);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Calling statusBar creates the bar, so it shows before the first message.
    statusBar();
}

void TStudioWindow::buildActions()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    // Makes a menu action with its shortcut and connects it to the given callable.
    const auto add = [this](QMenu *menu, const QString &text, QKeySequence keys, auto slot) {
        QAction *action = menu->addAction(text);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // New, Open and each recent file first offer to save unsaved changes and stop on Cancel.
    add(file, tr("&New"), QKeySequence::New, [this] {
        if (askToSave())
            newQuest();
    });
    add(file, tr("&Open…"), QKeySequence::Open, [this] {
        if (askToSave())
            openDialog();
    });
    FRecentMenu = file->addMenu(tr("Open &Recent"));
    FSaveAction = add(file, tr("&Save"), QKeySequence::Save, [this] { save(); });
    add(file, tr("Save &As…"), QKeySequence::SaveAs, [this] { saveAs(); });
    file->addSeparator();
    add(file, tr("Game for &Linux…"), QKeySequence(Qt::CTRL | Qt::Key_B), [this] { makeGame(false); });
    add(file, tr("Game for &Windows…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), [this] { makeGame(true); });
    // A checkable setting, not a command: it only decides how later games are packed.
    FSealAction = file->addAction(tr("S&eal the Answers"));
    FSealAction->setObjectName(QStringLiteral("SealAnswers"));
    FSealAction->setCheckable(true);
    FSealAction->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B));
    FSealAction->setStatusTip(tr("Games made are sealed: the answers and the messages after the first cannot be read "
                                 "from the file, and packing takes a few seconds"));
    FSealAction->setToolTip(FSealAction->statusTip());
    // Kept between sessions, off at first.
    FSealAction->setChecked(QSettings().value(QStringLiteral("pack/seal"), false).toBool());
    connect(FSealAction, &QAction::toggled, this,
            [](bool on) { QSettings().setValue(QStringLiteral("pack/seal"), on); });
    file->addSeparator();
    add(file, tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    // Actions made by the undo stack follow its state, and their text includes the command's own
    // text.
    QAction *undo = FModel.undoStack()->createUndoAction(this, tr("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = FModel.undoStack()->createRedoAction(this, tr("&Redo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    // Inserts after the selected entry; with none selected, current is -1 and the entry becomes
    // the first.
    add(edit, tr("&Insert Entry"), QKeySequence(Qt::CTRL | Qt::Key_Return), [this] {
        const int at = current() + 1;
        FModel.insertEntry(at);
        select(at, TQuestField::Message);
    });
    add(edit, tr("D&uplicate Entry"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] {
        // With no entry selected the model ignores the duplicate, and entry 0 is selected.
        FModel.duplicateEntry(current());
        select(current() + 1);
    });
    add(edit, tr("&Delete Entry"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] {
        const int at = current();
        FModel.removeEntry(at);
        // Deleting the last of three entries, at 2, selects the new last, 1. Deleting the only
        // entry gives -1, and select does nothing.
        select(qMin(at, int(FModel.entries().size()) - 1));
    });
    add(edit, tr("Move Entry U&p"), QKeySequence(Qt::ALT | Qt::Key_Up), [this] {
        const int at = current();
        // On the first entry the move to -1 is ignored and entry 0 stays selected.
        FModel.moveEntry(at, at - 1);
        select(qMax(0, at - 1));
    });
    add(edit, tr("Move Entry Do&wn"), QKeySequence(Qt::ALT | Qt::Key_Down), [this] {
        const int at = current();
        // The bound is checked here, since the model would ignore the move but select would still
        // move the selection down.
        if (at + 1 < FModel.entries().size()) {
            FModel.moveEntry(at, at + 1);
            select(at + 1);
        }
    });
    // Goes through the button, so the shortcut also selects the new answer and opens it for
    // editing.
    add(edit, tr("Add &Answer"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), [this] { FAddAnswer->click(); });
    edit->addSeparator();
    add(edit, tr("Read the &Text as Entries"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] { readTextAsEntries(); });
    // The panes have no label to reach them by.
    edit->addSeparator();
    add(edit, tr("Go to the E&ntries"), QKeySequence(Qt::CTRL | Qt::Key_1), [this] {
        // The entry list is hidden in text mode, so there is nothing to go to.
        if (!FTextMode)
            FEntryList->setFocus();
    });
    add(edit, tr("Go to the &Findings"), QKeySequence(Qt::CTRL | Qt::Key_2), [this] {
        // Shows the dock again if it was closed.
        if (auto *dock = findChild<QDockWidget *>(QStringLiteral("FindingsDock")))
            dock->show();
        FFindingList->setFocus();
    });

    QMenu *playMenu = menuBar()->addMenu(tr("&Play"));
    add(playMenu, tr("Play from the &First Entry"), QKeySequence(Qt::Key_F5), [this] { play(false); });
    add(playMenu, tr("Play from the &Selected Entry"), QKeySequence(Qt::SHIFT | Qt::Key_F5), [this] { play(true); });

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    add(help, tr("&How to Make a Game"), QKeySequence::HelpContents, [this] { showHelp(); });
}

void TStudioWindow::setDocument(const TQuestDocument &document, const QString &fileName)
{
    // Text mode is left before the reset, so the handlers that run on changed already see the
    // entry view.
    FTextMode = false;
    FStack->setCurrentIndex(0);
    FFileName = fileName;
    // Emits changed, which fills the list and editor and starts the check timer. The checkNow
    // below runs the check at once and stops that timer.
    FModel.reset(document);
    setWindowModified(false);
    select(0, TQuestField::Message);
    updateTitle();
    checkNow();
}

void TStudioWindow::newQuest()
{
    TQuestDocument document;
    // A new quest starts with one empty entry, so the editor has a place to type in.
    document.entries << TQuestEntry{};
    FNotKept.clear();
    setDocument(document, QString());
}

void TStudioWindow::openExample()
{
    // The example is read from the application's resources, and a failure to open it leaves the
    // current quest as it is.
    QFile example(QStringLiteral(":/studio/example.xml"));
    if (!example.open(QIODevice::ReadOnly))
        return;
    // Read as a file's bytes would be, through the same path as any opened file.
    const TQuestFileOpened read = openQuestBytes(example.readAll());
    FNotKept.clear();
    setDocument(read.opened.document, QString());
}

void TStudioWindow::openDialog()
{
    // The folder of the current file is offered. The Games filter matches Windows programs and
    // files whose names begin with osricvantle.
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Open a Quest or a Game"), QFileInfo(FFileName).path(),
        tr("Quests (*.xml);;Games (*.exe osricvantle*);;All files (*)"));
    if (!fileName.isEmpty())
        openFile(fileName);
}

bool TStudioWindow::openFile(const QString &fileName)
{
    const TQuestFileOpened read = openQuestFile(fileName);
    // On failure nothing of the current quest changes.
    if (!read.failure.isEmpty()) {
        QMessageBox::warning(this, tr("Cannot Open"), read.failure);
        return false;
    }
    // A game's quest is saved as a new source, never into the game.
    const QString target = read.game ? QString() : fileName;
    FNotKept = read.opened.notKept;
    // A file that does not load as XML opens on the text page. The model is emptied, so the entry
    // view has nothing left of the previous quest.
    if (!read.opened.loaded) {
        FFileName = target;
        FModel.reset(TQuestDocument{});
        showTextMode(read.opened.text);
    } else {
        setDocument(read.opened.document, target);
    }
    // Only source files go into the recent list, since a game is never reopened as its own source.
    if (!read.game)
        addRecent(fileName);
    statusBar()->showMessage(read.game ? tr("Opened the quest packed into %1").arg(QFileInfo(fileName).fileName())
                                       : tr("Opened %1").arg(QFileInfo(fileName).fileName()), 5000);
    return true;
}

void TStudioWindow::showTextMode(const QString &text)
{
    FTextMode = true;
    // FShowing stops the text's change handler from marking the freshly opened text as modified.
    FShowing = true;
    FText->setPlainText(text);
    FShowing = false;
    FStack->setCurrentIndex(1);
    setWindowModified(false);
    updateTitle();
    // Checked at once, so the findings show where to mend before any keystroke.
    checkNow();
}

void TStudioWindow::readTextAsEntries()
{
    if (!FTextMode)
        return;
    // Read as UTF-8 XML without a byte-order mark, the default form.
    const TQuestOpened opened = readQuestText(FText->toPlainText());
    if (!opened.loaded) {
        QMessageBox::information(this, tr("Not Yet"), tr("The text does not load yet: see the findings."));
        return;
    }
    // Read before setDocument, which clears the modified mark.
    const bool modified = isWindowModified();
    FNotKept = opened.notKept;
    setDocument(opened.document, FFileName);
    // Without a clean state in the history, the entries count as unsaved after edits made to the
    // text, and undo never reaches a state that counts as saved.
    if (modified)
        FModel.undoStack()->resetClean();
}

bool TStudioWindow::saveTo(const QString &fileName)
{
    // In text mode the text is written as it stands in UTF-8, without a byte-order mark; otherwise
    // the document is written in the studio's form.
    const QByteArray bytes = FTextMode ? FText->toPlainText().toUtf8() : questFileBytes(FModel.document());
    // The first save of a file that loses what the studio cannot keep keeps the old file beside it.
    if (!FNotKept.isEmpty() && fileName == FFileName && QFileInfo::exists(fileName)) {
        // A tilde is appended: quest.xml is kept as quest.xml~.
        const QString backup = fileName + u'~';
        QMessageBox box(QMessageBox::Information, tr("Saving Changes the File"),
                        tr("Saving writes the quest in the studio's own form:\n\n• %1\n\nThe file as it was is kept as %2.")
                            .arg(FNotKept.join(QStringLiteral("\n• ")), QFileInfo(backup).fileName()),
                        QMessageBox::Save | QMessageBox::Cancel, this);
        if (box.exec() != QMessageBox::Save)
            return false;
        QFile old(fileName);
        if (!old.open(QIODevice::ReadOnly)) {
            QMessageBox::warning(this, tr("Cannot Save"), tr("Cannot read %1 to keep it: %2").arg(fileName, old.errorString()));
            return false;
        }
        // writeFileReplacing gives a message on failure and nothing on success. The save stops
        // before touching the file if the backup could not be written.
        if (const std::optional<QString> failure = writeFileReplacing(backup, old.readAll())) {
            QMessageBox::warning(this, tr("Cannot Save"), tr("Cannot keep the old file as %1: %2").arg(backup, *failure));
            return false;
        }
    }
    if (const std::optional<QString> failure = writeFileReplacing(fileName, bytes)) {
        QMessageBox::warning(this, tr("Cannot Save"), tr("Cannot write %1: %2").arg(fileName, *failure));
        return false;
    }
    // Once saved, the file is in the studio's form, so later saves of it do not ask again.
    FNotKept.clear();
    FFileName = fileName;
    FModel.undoStack()->setClean();
    setWindowModified(false);
    // The saved file now holds the work, so the recovery copy and any pending write of it go.
    QFile::remove(recoveryPath());
    FRecoveryTimer->stop();
    addRecent(fileName);
    updateTitle();
    statusBar()->showMessage(tr("Saved %1").arg(QFileInfo(fileName).fileName()), 5000);
    return true;
}

bool TStudioWindow::save()
{
    // A quest never saved has no name yet and goes through the dialog.
    if (FFileName.isEmpty())
        return saveAs();
    return saveTo(FFileName);
}

bool TStudioWindow::saveAs()
{
    QString fileName = QFileDialog::getSaveFileName(this, tr("Save the Quest"),
                                                    FFileName.isEmpty() ? tr("quest.xml") : FFileName,
                                                    tr("Quests (*.xml)"));
    if (fileName.isEmpty())
        return false;
    // A name without a suffix gets .xml: "quest" becomes "quest.xml", while "quest.txt" is kept as
    // it is.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".xml");
    FNotKept.clear();
    return saveTo(fileName);
}

// Returns whether the caller may go on and drop the current quest. Save goes on only if saving
// succeeded, Discard goes on and drops the recovery copy, and Cancel does not go on.
bool TStudioWindow::askToSave()
{
    if (!isWindowModified())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Unsaved Changes"), tr("The quest has changes that are not saved. Save them?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return save();
    if (answer == QMessageBox::Discard)
        QFile::remove(recoveryPath());
    return answer == QMessageBox::Discard;
}

// Closing is refused while packing, since the pack runs in a nested event loop of this window.
void TStudioWindow::closeEvent(QCloseEvent *event)
{
    // Not while a game is being written.
    if (FPacking || !askToSave()) {
        event->ignore();
        return;
    }
    QSettings settings;
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/state"), saveState());
    // The recovery copy goes only once closing is certain: the author saved or discarded the
    // changes, or there were none.
    QFile::remove(recoveryPath());
    event->accept();
}

void TStudioWindow::updateTitle()
{
    // In text mode the modified mark is set by the text's change handler, and the undo stack does
    // not know about those edits.
    if (!FTextMode)
        setWindowModified(!FModel.undoStack()->isClean());
    const QString name = FFileName.isEmpty() ? tr("New quest") : QFileInfo(FFileName).fileName();
    // Qt shows the modified mark in place of [*] while the window is modified.
    setWindowTitle(tr("%1[*] — Osric Vantle Studio").arg(name));
}

void TStudioWindow::addRecent(const QString &fileName)
{
    QSettings settings;
    QStringList recent = settings.value(QStringLiteral("recentFiles")).toStringList();
    // Stored as an absolute path, so one file opened by two relative names appears once. It moves
    // to the top and the list is cut to 8.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentFiles)
        recent.removeLast();
    settings.setValue(QStringLiteral("recentFiles"), recent);
    fillRecentMenu();
}

void TStudioWindow::fillRecentMenu()
{
    FRecentMenu->clear();
    const QStringList recent = QSettings().value(QStringLiteral("recentFiles")).toStringList();
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const QString path = recent.at(i);
        // Numbered from 1 with mnemonics, and shown with the platform's separators.
        QAction *action = FRecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        // The path is captured by value, so each action opens its own file even after the list is
        // refilled.
        connect(action, &QAction::triggered, this, [this, path] {
            if (askToSave())
                openFile(path);
        });
    }
    FRecentMenu->setEnabled(!recent.isEmpty());
}

int TStudioWindow::current() const
{
    const int row = FEntryList->currentRow();
    // -1 when no row is selected, and also for a row the model no longer has.
    return row >= 0 && row < FModel.entries().size() ? row : -1;
}

// Selects an entry and puts focus on a field. An entry out of range does nothing.
void TStudioWindow::select(int entry, TQuestField field, int answer)
{
    if (entry < 0 || entry >= FModel.entries().size())
        return;
    FEntryList->setCurrentRow(entry);
    showEntry();
    if (field == TQuestField::Message) {
        FMessage->setFocus();
    } else if (field == TQuestField::Answer || field == TQuestField::Answers) {
        // An answer index at or past the list's end stands for the "$ANY" line, so the checkbox
        // gets focus. With 2 answers, index 2 focuses the checkbox and leaves the list alone.
        if (answer >= 0 && answer < FAnswers->count())
            FAnswers->setCurrentRow(answer);
        else if (answer >= 0)
            FAnyAnswer->setFocus();
        // Also true for -1, which focuses the answer list without changing its row.
        if (answer < FAnswers->count())
            FAnswers->setFocus();
    } else {
        FEntryList->setFocus();
    }
}

void TStudioWindow::showEntries()
{
    // FShowing keeps the row changes made here from refreshing the editor or pushing edits.
    FShowing = true;
    const QList<TQuestEntry> &entries = FModel.entries();
    // Items are reused and only the count adjusted, so the selection and scroll position survive a
    // change.
    while (FEntryList->count() > entries.size())
        delete FEntryList->takeItem(FEntryList->count() - 1);
    while (FEntryList->count() < entries.size())
        FEntryList->addItem(new QListWidgetItem);
    // Markers: the worst finding of each entry.
    QList<int> worst(entries.size(), -1);
    // The lowest severity value found for an entry is kept as its worst. Findings outside every
    // entry mark none.
    for (const TDiagnostic &finding : FFindings) {
        const TQuestPlace place = FWritten.placeOfLine(finding.line);
        if (place.entry >= 0 && place.entry < worst.size())
            worst[place.entry] = worst[place.entry] < 0 ? int(finding.severity)
                                                         : qMin(worst[place.entry], int(finding.severity));
    }
    for (int i = 0; i < entries.size(); ++i) {
        const TQuestEntry &entry = entries.at(i);
        QStringList answers = entry.answers;
        if (entry.anyAnswer)
            answers << tr("any answer");
        const QString marker = worst.at(i) < 0 ? QString() : severityMark(TSeverity(worst.at(i))) + u' ';
        // Two lines per entry, for example "✖ 3. Hello" and then, indented, "yes · no".
        const QString text = QStringLiteral("%1%2. %3\n    %4")
                                 .arg(marker)
                                 .arg(i + 1)
                                 .arg(entry.message.isEmpty() ? tr("(no message)") : firstLine(entry.message),
                                      answers.isEmpty() ? tr("(no answers)") : answers.join(QStringLiteral(" · ")));
        QListWidgetItem *item = FEntryList->item(i);
        // Only items whose text changed are set.
        if (item->text() != text)
            item->setText(text);
    }
    // After the first fill nothing is selected, so the editor would otherwise stay disabled.
    if (FEntryList->currentRow() < 0 && !entries.isEmpty())
        FEntryList->setCurrentRow(0);
    FShowing = false;
}

void TStudioWindow::showEntry()
{
    FShowing = true;
    const int index = current();
    const bool has = index >= 0;
    // A copy, so an empty entry can stand in when nothing is selected and the editor shows blank
    // fields.
    const TQuestEntry entry = has ? FModel.entries().at(index) : TQuestEntry{};
    for (QWidget *widget : {static_cast<QWidget *>(FMessage), static_cast<QWidget *>(FAnswers),
                            static_cast<QWidget *>(FAnyAnswer), static_cast<QWidget *>(FAddAnswer),
                            static_cast<QWidget *>(FRemoveAnswer), static_cast<QWidget *>(FAnswerUp),
                            static_cast<QWidget *>(FAnswerDown), static_cast<QWidget *>(FTester)})
        widget->setEnabled(has);
    // setPlainText puts the cursor back at the start, so it is called only when the text differs,
    // not on the change the author just typed.
    if (FMessage->toPlainText() != entry.message)
        FMessage->setPlainText(entry.message);
    // The answer row is kept across the refill where it still exists, as after an edit or a move.
    const int row = FAnswers->currentRow();
    while (FAnswers->count() > entry.answers.size())
        delete FAnswers->takeItem(FAnswers->count() - 1);
    while (FAnswers->count() < entry.answers.size()) {
        auto *item = new QListWidgetItem;
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        FAnswers->addItem(item);
    }
    for (int i = 0; i < entry.answers.size(); ++i) {
        if (FAnswers->item(i)->text() != entry.answers.at(i))
            FAnswers->item(i)->setText(entry.answers.at(i));
    }
    if (row >= 0 && row < FAnswers->count())
        FAnswers->setCurrentRow(row);
    FAnyAnswer->setChecked(entry.anyAnswer);
    FShowing = false;
    // Called after FShowing is lowered, so the result shown fits the entry just filled in.
    testAnswer();
}

void TStudioWindow::checkNow()
{
    // An explicit check stops a pending one so it does not run twice.
    FCheckTimer->stop();
    if (FTextMode) {
        // In text mode there is no written quest, so findings are given by line, not by entry.
        FWritten = {};
        FFindings = questFindings(FText->toPlainText()).kept();
    } else {
        FWritten = writeQuest(FModel.document());
        FFindings = questFindings(FWritten.text).kept();
    }
    showFindings();
    // The list is filled again so its markers follow the new findings.
    showEntries();
}

void TStudioWindow::showFindings()
{
    FFindingList->clear();
    for (const TDiagnostic &finding : FFindings) {
        const TQuestPlace place = FWritten.placeOfLine(finding.line);
        // A finding is named by its entry where its line falls in one, and otherwise by its line.
        QString where = FTextMode || place.entry < 0 ? tr("line %1").arg(finding.line) : tr("entry %1").arg(place.entry + 1);
        auto *item = new QListWidgetItem(QStringLiteral("%1 %2: %3").arg(severityMark(finding.severity), where, finding.text));
        item->setData(Qt::UserRole, finding.line);
        FFindingList->addItem(item);
    }
    // The placeholder item carries no line.
    if (FFindings.isEmpty())
        FFindingList->addItem(tr("No findings: the quest is ready to play and to pack."));
}

void TStudioWindow::testAnswer()
{
    const int index = current();
    const QString typed = FTester->text();
    if (index < 0 || typed.isEmpty()) {
        FTesterResult->clear();
        return;
    }
    // The game's own trim and comparison.
    const TQuestEntry &entry = FModel.entries().at(index);
    // Both the typed text and each answer pass through normalizedAnswer before they are compared.
    // The first match is reported as it is written.
    const QString compared = normalizedAnswer(typed);
    QString result;
    if (entry.anyAnswer) {
        result = tr("Accepted: this entry accepts any answer.");
    } else {
        const auto match = std::find_if(entry.answers.cbegin(), entry.answers.cend(),
                                        [&compared](const QString &answer) { return normalizedAnswer(answer) == compared; });
        result = match != entry.answers.cend() ? tr("Accepted: it matches the answer \"%1\".").arg(*match)
                                               : tr("Not accepted: the player would read \"> Неверный ответ!!!\".");
    }
    FTesterResult->setText(result);
    FTesterResult->setAccessibleDescription(result);
}

void TStudioWindow::play(bool fromSelected)
{
    if (FTextMode) {
        QMessageBox::information(this, tr("Cannot Play"), tr("The text does not load as a quest yet: see the findings."));
        return;
    }
    TQuestDocument document = FModel.document();
    // From the selected entry on, the entries before it are dropped; the first entry or no
    // selection plays the whole quest.
    if (fromSelected && current() > 0)
        document.entries = document.entries.mid(current());
    // Played from the document in memory, so unsaved edits play too.
    const QByteArray resource = questResourceBytes(document);
    // Only one game window at a time: the previous one is deleted before the new one opens.
    delete FPlay;
    TFormMain *game = nullptr;
    try {
        // The lambda holds its own copy of the resource, so the reader can be made whenever the
        // game asks for one. Any std::exception thrown while building the window is shown, and the
        // game does not open.
        game = new TFormMain(nullptr, [resource] { return std::make_unique<TQuestReader>(resource); });
    } catch (const std::exception &error) {
        QMessageBox::warning(this, tr("Cannot Play"), QString::fromUtf8(error.what()));
        return;
    }
    FPlay = game;
    game->setAttribute(Qt::WA_DeleteOnClose);
    applyGameStyle(game);
    game->show();
    game->activateWindow();
}

// Runs the tool's pack command in this process on FFileName as saved on disk, writing the game to
// output. Returns the tool's status, with what it printed in report.
int TStudioWindow::packGame(const QString &output, const QString &program, QString *report, bool seal)
{
    QStringList arguments{QStringLiteral("pack"), FFileName, QStringLiteral("-o"), output};
    if (!program.isEmpty())
        arguments << QStringLiteral("--program") << program;
    if (seal)
        arguments << QStringLiteral("--seal");
    const QString folder = QCoreApplication::applicationDirPath();
    // The run touches no widget: its arguments are copies, its buffers its own,
    // and what it said is read once the thread has ended.
    struct TPackRun
    {
        // Starts as a failure, so a run that sets nothing counts as not made.
        int status = qeProblems;
        QByteArray said;
    };
    const auto run = std::make_shared<TPackRun>();
    const std::unique_ptr<QThread> thread(QThread::create([run, arguments, folder] {
        QByteArray out;
        QByteArray err;
        QBuffer outBuffer(&out);
        QBuffer errBuffer(&err);
        outBuffer.open(QIODevice::WriteOnly);
        errBuffer.open(QIODevice::WriteOnly);
        TQuestcIo io;
        io.out = &outBuffer;
        io.err = &errBuffer;
        io.program = QStringLiteral("osricvantle-quest");
        io.folder = folder;
        run->status = runQuestc(arguments, io);
        // Standard output comes first in the report, then the error output.
        run->said = out + err;
    }));
    QProgressDialog busy(seal ? tr("Sealing the answers and packing the game…") : tr("Packing the game…"), QString(), 0, 0, this);
    busy.setObjectName(QStringLiteral("PackingBusy"));
    busy.setWindowTitle(tr("Making the Game"));
    busy.setAccessibleName(tr("Making the game"));
    // The window-modal dialog without a cancel button blocks input to the studio. The nested loop
    // keeps it painted until the thread finishes.
    busy.setWindowModality(Qt::WindowModal);
    busy.setCancelButton(nullptr);
    busy.setMinimumDuration(0);
    QEventLoop loop;
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    // FPacking stops a second pack and a close while the loop runs.
    FPacking = true;
    thread->start();
    busy.show();
    loop.exec();
    // finished can arrive as the thread is ending, so wait makes sure the run has returned before
    // its results are read. The unique_ptr deletes the thread only after that.
    thread->wait();
    FPacking = false;
    busy.reset();
    *report = QString::fromUtf8(run->said).trimmed();
    return run->status;
}

void TStudioWindow::makeGame(bool windows)
{
    if (FPacking)
        return;
    // Checked again so the decision rests on the current quest, not on findings from before the
    // last keystroke.
    checkNow();
    // Warnings and notes do not stop the game; any error does, and so does text mode.
    if (FTextMode || std::any_of(FFindings.cbegin(), FFindings.cend(), [](const TDiagnostic &d) { return d.severity == TSeverity::Error; })) {
        QMessageBox::warning(this, tr("Cannot Make the Game"),
                             tr("The quest has errors (see the findings); a game cannot be made of it until they are mended."));
        return;
    }
    // pack reads the quest from its file, as the tool does.
    if ((isWindowModified() || FFileName.isEmpty()) && !save())
        return;
    // The game is offered beside the quest under its base name: quest.xml suggests quest.exe for
    // Windows and quest for Linux.
    const QString suggested = QFileInfo(FFileName).completeBaseName() + (windows ? QStringLiteral(".exe") : QString());
    QString output = QFileDialog::getSaveFileName(this, windows ? tr("Game for Windows") : tr("Game for Linux"),
                                                  QFileInfo(FFileName).dir().filePath(suggested),
                                                  windows ? tr("Windows programs (*.exe)") : QString());
    if (output.isEmpty())
        return;
    // The extension follows the target: "game" becomes "game.exe" for Windows, while "game.EXE"
    // becomes "game" for Linux.
    if (windows && !output.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        output += QStringLiteral(".exe");
    if (!windows && output.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        output.chop(4);
    QString report;
    // An empty program passes no --program argument to pack.
    const int status = packGame(output, QString(), &report, FSealAction->isChecked());
    // Any status other than 0 counts as failure, and the tool's report says why.
    if (status != 0) {
        QMessageBox::warning(this, tr("The Game Was Not Made"), report);
        return;
    }
    const QString name = QFileInfo(output).fileName();
    const QString handOut = windows ? tr("Save the file, then double-click %1 (Windows may ask first: More info, Run anyway).").arg(name)
                                    : tr("Save the file, then in a terminal in its folder type: chmod +x %1 && ./%1").arg(name);
    QMessageBox::information(this, tr("The Game Is Made"),
                             tr("%1\n\nSize: %2 bytes.\n\nThe one line to give to the players:\n%3")
                                 .arg(report).arg(QFileInfo(output).size()).arg(handOut));
}

QString TStudioWindow::recoveryPath() const
{
    // One fixed file in the application's local data folder, whichever quest is open.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return QDir(folder).filePath(QStringLiteral("recovery.xml"));
}

void TStudioWindow::writeRecovery()
{
    // Written in the same form a save would write.
    const QByteArray bytes = FTextMode ? FText->toPlainText().toUtf8() : questFileBytes(FModel.document());
    QDir().mkpath(QFileInfo(recoveryPath()).path());
    writeFileReplacing(recoveryPath(), bytes);
    // The quest's file name is stored beside the copy, so the offer can name it; a new quest
    // stores an empty name.
    QSettings().setValue(QStringLiteral("recovery/file"), FFileName);
}

void TStudioWindow::offerRecovery()
{
    // Without a copy there is nothing to offer.
    if (!QFileInfo::exists(recoveryPath()))
        return;
    const QString original = QSettings().value(QStringLiteral("recovery/file")).toString();
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Recover Unsaved Work"),
        tr("The studio was closed with unsaved changes to %1. Open the copy it kept?")
            .arg(original.isEmpty() ? tr("a new quest") : QDir::toNativeSeparators(original)),
        QMessageBox::Open | QMessageBox::Discard, QMessageBox::Open);
    // Any choice other than Open deletes the copy.
    if (answer != QMessageBox::Open) {
        QFile::remove(recoveryPath());
        return;
    }
    QFile copy(recoveryPath());
    if (!copy.open(QIODevice::ReadOnly))
        return;
    const TQuestFileOpened read = openQuestBytes(copy.readAll());
    FNotKept.clear();
    if (read.opened.loaded) {
        setDocument(read.opened.document, original);
        // Recovered work is not saved until the author saves it.
        FModel.undoStack()->resetClean();
    } else {
        FFileName = original;
        showTextMode(read.opened.text);
        // Set after showTextMode, which clears the mark.
        setWindowModified(true);
    }
}

void TStudioWindow::showHelp()
{
    // An independent window that deletes itself when closed, so each call opens a new one.
    auto *browser = new QTextBrowser;
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setObjectName(QStringLiteral("HelpPage"));
    browser->setAccessibleName(tr("How to make a game"));
    browser->setWindowTitle(tr("How to Make a Game"));
    // The path passes through tr, so a translation can point to a page in its own language. If the
    // page does not open, the window stays empty.
    QFile page(tr(":/studio/help/how-to-make-a-game.en.html"));
    if (page.open(QIODevice::ReadOnly))
        browser->setHtml(QString::fromUtf8(page.readAll()));
    browser->resize(640, 560);
    browser->show();
}
