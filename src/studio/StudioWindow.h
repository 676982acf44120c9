#pragma once

#include "QuestDocument.h"
#include "QuestModel.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class TFormMain;

// The studio's window: the entries on the left, the selected entry on the
// right, the findings below. It only shows the model and asks it for changes.
class TStudioWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit TStudioWindow(QWidget *parent = nullptr);
    ~TStudioWindow() override;

    TQuestModel &model() { return FModel; }
    // Opens a file; false (and the author told why) when it cannot be read.
    bool openFile(const QString &fileName);
    void openExample();
    bool saveTo(const QString &fileName);
    // The findings shown now, as check reports them.
    const QList<TDiagnostic> &findings() const { return FFindings; }
    // Re-checks at once instead of after the pause.
    void checkNow();
    // The game window of the last Play, while it is open.
    QWidget *playWindow() const { return FPlay; }
    // Packs the quest into a copy of program (empty: the game installed
    // beside the studio) as `pack` does, sealed as `pack --seal` when seal
    // is set; returns the tool's exit code and sets report to what it said.
    // The tool runs on a thread of its own under a busy box, so the window
    // goes on drawing while sealing takes its seconds.
    int packGame(const QString &output, const QString &program, QString *report, bool seal = false);
    // The recovery copy of unsaved work, where it is written.
    QString recoveryPath() const;
    // Offers the recovery copy that a run which ended without saving left.
    void offerRecovery();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildWidgets();
    void newQuest();
    void openDialog();
    bool save();
    bool saveAs();
    bool askToSave();
    void showEntries();
    void showEntry();
    void showFindings();
    void updateTitle();
    void addRecent(const QString &fileName);
    void fillRecentMenu();
    int current() const;
    void select(int entry, TQuestField field = TQuestField::Entry, int answer = -1);
    void play(bool fromSelected);
    void makeGame(bool windows);
    void testAnswer();
    void writeRecovery();
    void showTextMode(const QString &text);
    void readTextAsEntries();
    void showHelp();
    void setDocument(const TQuestDocument &document, const QString &fileName);

    TQuestModel FModel;
    QString FFileName;
    // What the file held that the first save does not keep, said then.
    QStringList FNotKept;
    bool FTextMode = false;
    TWrittenQuest FWritten;
    QList<TDiagnostic> FFindings;
    QTimer *FCheckTimer = nullptr;
    QTimer *FRecoveryTimer = nullptr;
    bool FShowing = false;

    QStackedWidget *FStack = nullptr;
    QListWidget *FEntryList = nullptr;
    QPlainTextEdit *FMessage = nullptr;
    QListWidget *FAnswers = nullptr;
    QCheckBox *FAnyAnswer = nullptr;
    QPushButton *FAddAnswer = nullptr;
    QPushButton *FRemoveAnswer = nullptr;
    QPushButton *FAnswerUp = nullptr;
    QPushButton *FAnswerDown = nullptr;
    QLineEdit *FTester = nullptr;
    QLabel *FTesterResult = nullptr;
    QListWidget *FFindingList = nullptr;
    QPlainTextEdit *FText = nullptr;
    QMenu *FRecentMenu = nullptr;
    QAction *FSaveAction = nullptr;
    QAction *FSealAction = nullptr;
    bool FPacking = false;
    QPointer<QWidget> FPlay;
};
