// Every change to a quest is one step of the history: undone, the quest is
// byte for byte what it was; redone, what the change made it.
#include "QuestModel.h"

#include <QFile>
#include <QTest>

#include <functional>

using TEdit = std::function<void(TQuestModel &)>;
// Q_DECLARE_METATYPE lets a std::function serve as a QTest data column through addColumn<TEdit>.
Q_DECLARE_METATYPE(TEdit)

namespace {

// plain.xml must read as riddle() then place(), which editsUndoAndRedo checks. failure and loaded
// are not looked at here, and a missing file ends the run through qFatal.
TQuestDocument plainQuest()
{
    QFile file(QStringLiteral(STUDIO_DATA "/plain.xml"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture");
    return openQuestBytes(file.readAll()).opened.document;
}

// The rows' expected lists are built from copies of this and place(), with one field changed in
// each copy.
TQuestEntry riddle()
{
    return {QStringLiteral("Osric Vantle - Что дует?"), {QStringLiteral("ветер"), QStringLiteral("ветерок")}, false};
}

TQuestEntry place()
{
    return {QStringLiteral("Старый сквер, квадрат Б2"), {}, true};
}

} // namespace

class TestQuestModel : public QObject
{
    Q_OBJECT

private slots:
    void editsUndoAndRedo_data();
    void editsUndoAndRedo();
    void typingIsOneStep();
    void savedStateFollowsTheHistory();
};

void TestQuestModel::editsUndoAndRedo_data()
{
    QTest::addColumn<TEdit>("edit");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QList<TQuestEntry>>("after");
    QTest::addColumn<QString>("undoText");

    // A default-built entry is what insertEntry puts in.
    const TQuestEntry empty;
    TQuestEntry renamed = riddle();
    renamed.message = QStringLiteral("Что шумит?");
    TQuestEntry threeAnswers = riddle();
    threeAnswers.answers << QStringLiteral("сквозняк");
    TQuestEntry swapped = riddle();
    swapped.answers = QStringList{QStringLiteral("ветерок"), QStringLiteral("ветер")};
    TQuestEntry edited = riddle();
    edited.answers[1] = QStringLiteral("буря");
    TQuestEntry one = riddle();
    one.answers.removeFirst();
    TQuestEntry any = riddle();
    any.anyAnswer = true;
    TQuestEntry onlyListed = place();
    onlyListed.anyAnswer = false;

    // undoText is the text of the newest step on the stack; it is empty when no step was made.
    QTest::addRow("inserting an entry at the start")
        << TEdit([](TQuestModel &m) { m.insertEntry(0); }) << 1 << QList<TQuestEntry>{empty, riddle(), place()}
        << u"Insert entry 1"_qs;
    QTest::addRow("inserting an entry at the end")
        << TEdit([](TQuestModel &m) { m.insertEntry(2); }) << 1 << QList<TQuestEntry>{riddle(), place(), empty}
        << u"Insert entry 3"_qs;
    QTest::addRow("duplicating an entry")
        << TEdit([](TQuestModel &m) { m.duplicateEntry(0); }) << 1 << QList<TQuestEntry>{riddle(), riddle(), place()}
        << u"Duplicate entry 1"_qs;
    QTest::addRow("deleting an entry")
        << TEdit([](TQuestModel &m) { m.removeEntry(0); }) << 1 << QList<TQuestEntry>{place()} << u"Delete entry 1"_qs;
    QTest::addRow("moving an entry down")
        << TEdit([](TQuestModel &m) { m.moveEntry(0, 1); }) << 1 << QList<TQuestEntry>{place(), riddle()}
        << u"Move entry 1"_qs;
    QTest::addRow("moving the last entry up")
        << TEdit([](TQuestModel &m) { m.moveEntry(1, 0); }) << 1 << QList<TQuestEntry>{place(), riddle()}
        << u"Move entry 2"_qs;
    QTest::addRow("editing a message")
        << TEdit([](TQuestModel &m) { m.setMessage(0, QStringLiteral("Что шумит?")); }) << 1
        << QList<TQuestEntry>{renamed, place()} << u"Edit the message of entry 1"_qs;
    // Two steps: addAnswer makes one, and the two setAnswer calls on the same answer merge into a
    // single step, whose text is the undo text.
    QTest::addRow("adding an answer, then typing it")
        << TEdit([](TQuestModel &m) {
               m.addAnswer(0);
               m.setAnswer(0, 2, QStringLiteral("с"));
               m.setAnswer(0, 2, QStringLiteral("сквозняк"));
           })
        << 2 << QList<TQuestEntry>{threeAnswers, place()} << u"Edit answer 3 of entry 1"_qs;
    QTest::addRow("editing an answer")
        << TEdit([](TQuestModel &m) { m.setAnswer(0, 1, QStringLiteral("буря")); }) << 1
        << QList<TQuestEntry>{edited, place()} << u"Edit answer 2 of entry 1"_qs;
    QTest::addRow("removing an answer")
        << TEdit([](TQuestModel &m) { m.removeAnswer(0, 0); }) << 1 << QList<TQuestEntry>{one, place()}
        << u"Remove answer 1 of entry 1"_qs;
    QTest::addRow("reordering answers")
        << TEdit([](TQuestModel &m) { m.moveAnswer(0, 1, 0); }) << 1 << QList<TQuestEntry>{swapped, place()}
        << u"Move answer 2 of entry 1"_qs;
    QTest::addRow("accepting any answer")
        << TEdit([](TQuestModel &m) { m.setAnyAnswer(0, true); }) << 1 << QList<TQuestEntry>{any, place()}
        << u"Accept any answer in entry 1"_qs;
    QTest::addRow("accepting only the listed answers")
        << TEdit([](TQuestModel &m) { m.setAnyAnswer(1, false); }) << 1 << QList<TQuestEntry>{riddle(), onlyListed}
        << u"Accept only the listed answers in entry 2"_qs;
    // Setting anyAnswer to the value it already has, moving an entry onto its own place and
    // removing index 5 of two entries each leave the stack as it was.
    QTest::addRow("a change that changes nothing is no step")
        << TEdit([](TQuestModel &m) {
               m.setAnyAnswer(1, true);
               m.moveEntry(0, 0);
               m.removeEntry(5);
           })
        << 0 << QList<TQuestEntry>{riddle(), place()} << u""_qs;
    // {r, p} becomes {r, r, p}, then {r, r}, then {r, renamed}, then {renamed, r}: four steps, the
    // last a move of entry 2.
    QTest::addRow("several changes in a row")
        << TEdit([](TQuestModel &m) {
               m.duplicateEntry(0);
               m.removeEntry(2);
               m.setMessage(1, QStringLiteral("Что шумит?"));
               m.moveEntry(1, 0);
           })
        << 4 << QList<TQuestEntry>{renamed, riddle()} << u"Move entry 2"_qs;
}

void TestQuestModel::editsUndoAndRedo()
{
    QFETCH(TEdit, edit);
    QFETCH(int, steps);
    QFETCH(QList<TQuestEntry>, after);
    QFETCH(QString, undoText);

    TQuestModel model;
    model.reset(plainQuest());
    // Whole file bytes are compared, not just the entries, so undo must restore everything the
    // writer puts out.
    const QByteArray before = questFileBytes(model.document());
    QCOMPARE(model.entries(), (QList<TQuestEntry>{riddle(), place()}));

    edit(model);
    QCOMPARE(model.entries(), after);
    QCOMPARE(model.undoStack()->count(), steps);
    QCOMPARE(model.undoStack()->undoText(), undoText);
    const QByteArray changed = questFileBytes(model.document());
    // The file changes exactly when at least one step was made.
    QCOMPARE(changed == before, steps == 0);

    // With no steps both loops do nothing, and the bytes must still match.
    while (model.undoStack()->canUndo())
        model.undoStack()->undo();
    QCOMPARE(questFileBytes(model.document()), before);
    while (model.undoStack()->canRedo())
        model.undoStack()->redo();
    QCOMPARE(questFileBytes(model.document()), changed);
    QCOMPARE(model.entries(), after);
}

void TestQuestModel::typingIsOneStep()
{
    TQuestModel model;
    model.reset(plainQuest());
    int changes = 0;
    connect(&model, &TQuestModel::changed, [&changes] { ++changes; });
    const QString typed = QStringLiteral("Кто там?");
    // Each call sets a longer prefix, "К", "Кт", "Кто" and so on, as typing would.
    for (qsizetype i = 1; i <= typed.size(); ++i)
        model.setMessage(1, typed.first(i));
    // changed fires once for every call, even though the calls merge into one step.
    QCOMPARE(changes, typed.size());
    // Typing in another field starts a step of its own.
    model.setAnswer(0, 0, QStringLiteral("в"));
    model.setMessage(1, QStringLiteral("Кто там?!"));
    QCOMPARE(model.undoStack()->count(), 3);
    model.undoStack()->undo();
    // The two undos take away the "!" step and the answer step, leaving the whole typed message.
    model.undoStack()->undo();
    QCOMPARE(model.entries().at(1).message, typed);
    model.undoStack()->undo();
    // One more undo takes away all the typing at once.
    QCOMPARE(model.entries(), (QList<TQuestEntry>{riddle(), place()}));
}

// reset leaves the stack clean. Undoing back to that state makes QUndoStack report clean again,
// which is how the saved state follows undo.
void TestQuestModel::savedStateFollowsTheHistory()
{
    TQuestModel model;
    model.reset(plainQuest());
    QVERIFY(model.undoStack()->isClean());
    model.removeEntry(0);
    QVERIFY(!model.undoStack()->isClean());
    model.undoStack()->undo();
    QVERIFY(model.undoStack()->isClean());
}

QTEST_GUILESS_MAIN(TestQuestModel)
#include "tst_questmodel.moc"
