/*
 * Holds the edited quest and turns every edit into an undoable command on its own stack. Each
 * operation copies the entry list, changes the copy and hands it to push, which wraps the lists
 * before and after in a TEntriesCommand. Pushing runs the command's redo, which is what writes the
 * new list into the document and emits changed. Undo writes the old list back the same way, so the
 * document only ever changes through setEntries or reset. Message and answer edits carry a merge
 * kind, so typing in one field becomes a single undo step.
 */
#include "QuestModel.h"

#include <QCoreApplication>
#include <QUndoCommand>


// A change as the entries before and after it. Typing in one field makes
// one command, merged keystroke by keystroke.
class TEntriesCommand : public QUndoCommand
{
public:
    // mergeKind becomes the undo id: -1 keeps the command apart, mkMessage or mkAnswer lets it
    // merge; entry and answer name the field the edit touched.
    TEntriesCommand(TQuestModel *model, const QString &text, QList<TQuestEntry> before, QList<TQuestEntry> after,
                    int mergeKind, int entry, int answer)
        : QUndoCommand(text), FModel(model), FBefore(std::move(before)), FAfter(std::move(after)),
          FMergeKind(mergeKind), FEntry(entry), FAnswer(answer)
    {
    }

    // QUndoStack::push calls redo at once, so pushing this command is what applies the change;
    // both directions replace the whole list and emit changed.
    void redo() override { FModel->setEntries(FAfter); }
    void undo() override { FModel->setEntries(FBefore); }
    int id() const override { return FMergeKind; }
    // Called by the stack only for a command of the same id pushed right after this one. Typing
    // "a" then "b" into the message of entry 2 gives before "", after "a", then after "ab". The
    // second command folds in, and one undo brings back "".
    bool mergeWith(const QUndoCommand *other) override
    {
        // Every command this model pushes is a TEntriesCommand, so the cast holds.
        const auto *next = static_cast<const TEntriesCommand *>(other);
        // An edit of another entry or another answer stays a separate undo step, even of the same
        // kind.
        if (next->FEntry != FEntry || next->FAnswer != FAnswer)
            return false;
        // FBefore stays as it was, so undo skips every merged keystroke at once.
        FAfter = next->FAfter;
        return true;
    }

private:
    TQuestModel *FModel;
    QList<TQuestEntry> FBefore;
    QList<TQuestEntry> FAfter;
    int FMergeKind;
    int FEntry;
    int FAnswer;
};

namespace {
// Both values differ from -1, which QUndoStack treats as "never merge".
enum TMergeKind { mkMessage = 1, mkAnswer = 2 };
}

TQuestModel::TQuestModel(QObject *parent) : QObject(parent) {}

// Clearing first keeps undo from stepping back into the previous document. Marking clean
// afterwards makes the loaded state count as saved.
void TQuestModel::reset(const TQuestDocument &document)
{
    FUndo.clear();
    FDocument = document;
    FUndo.setClean();
    emit changed();
}

void TQuestModel::setEntries(const QList<TQuestEntry> &entries)
{
    FDocument.entries = entries;
    emit changed();
}

// An edit that leaves the list equal, such as retyping the same text, pushes nothing, so the
// history gains no empty steps.
void TQuestModel::push(const QString &text, QList<TQuestEntry> after, int mergeKind, int entry, int answer)
{
    if (after == FDocument.entries)
        return;
    FUndo.push(new TEntriesCommand(this, text, FDocument.entries, std::move(after), mergeKind, entry, answer));
}

void TQuestModel::insertEntry(int at, const TQuestEntry &entry)
{
    // An out-of-range position inserts at an end: at -5 gives 0, and at 9 with 3 entries gives 3,
    // the end. The undo text numbers from 1.
    at = qBound(0, at, int(FDocument.entries.size()));
    QList<TQuestEntry> after = FDocument.entries;
    after.insert(at, entry);
    push(tr("Insert entry %1").arg(at + 1), std::move(after));
}

void TQuestModel::duplicateEntry(int index)
{
    if (!valid(index))
        return;
    QList<TQuestEntry> after = FDocument.entries;
    // The copy goes right after its original, so the original keeps its index.
    after.insert(index + 1, after.at(index));
    push(tr("Duplicate entry %1").arg(index + 1), std::move(after));
}

void TQuestModel::removeEntry(int index)
{
    if (!valid(index))
        return;
    QList<TQuestEntry> after = FDocument.entries;
    after.removeAt(index);
    push(tr("Delete entry %1").arg(index + 1), std::move(after));
}

void TQuestModel::moveEntry(int from, int to)
{
    if (!valid(from) || !valid(to) || from == to)
        return;
    QList<TQuestEntry> after = FDocument.entries;
    // QList::move takes the item out and puts it at to, so moving 0 to 2 in [A,B,C] gives [B,C,A].
    after.move(from, to);
    push(tr("Move entry %1").arg(from + 1), std::move(after));
}

void TQuestModel::setMessage(int index, const QString &message)
{
    if (!valid(index))
        return;
    QList<TQuestEntry> after = FDocument.entries;
    after[index].message = message;
    // Passing mkMessage and the index lets successive keystrokes in this entry's message merge
    // into one command.
    push(tr("Edit the message of entry %1").arg(index + 1), std::move(after), mkMessage, index);
}

void TQuestModel::addAnswer(int index, const QString &answer)
{
    if (!valid(index))
        return;
    QList<TQuestEntry> after = FDocument.entries;
    after[index].answers << answer;
    // Never a no-op, even for an empty answer the entry already has.
    FUndo.push(new TEntriesCommand(this, tr("Add an answer to entry %1").arg(index + 1), FDocument.entries,
                                   std::move(after), -1, index, -1));
}

void TQuestModel::setAnswer(int index, int answer, const QString &value)
{
    // An answer index outside the entry's list is ignored; the model never grows the list here.
    if (!valid(index) || answer < 0 || answer >= FDocument.entries.at(index).answers.size())
        return;
    QList<TQuestEntry> after = FDocument.entries;
    after[index].answers[answer] = value;
    // Merges per answer, so editing answer 1 and then answer 2 gives two undo steps.
    push(tr("Edit answer %1 of entry %2").arg(answer + 1).arg(index + 1), std::move(after), mkAnswer, index, answer);
}

void TQuestModel::removeAnswer(int index, int answer)
{
    if (!valid(index) || answer < 0 || answer >= FDocument.entries.at(index).answers.size())
        return;
    QList<TQuestEntry> after = FDocument.entries;
    after[index].answers.removeAt(answer);
    push(tr("Remove answer %1 of entry %2").arg(answer + 1).arg(index + 1), std::move(after));
}

void TQuestModel::moveAnswer(int index, int from, int to)
{
    if (!valid(index))
        return;
    const qsizetype count = FDocument.entries.at(index).answers.size();
    // Moving past either end, such as row 0 up to -1, is ignored, and so is a move to the same
    // place.
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    QList<TQuestEntry> after = FDocument.entries;
    after[index].answers.move(from, to);
    push(tr("Move answer %1 of entry %2").arg(from + 1).arg(index + 1), std::move(after));
}

void TQuestModel::setAnyAnswer(int index, bool any)
{
    if (!valid(index))
        return;
    QList<TQuestEntry> after = FDocument.entries;
    after[index].anyAnswer = any;
    // The undo text names the new state, so the undo menu reads as what the step did.
    push(any ? tr("Accept any answer in entry %1").arg(index + 1) : tr("Accept only the listed answers in entry %1").arg(index + 1),
         std::move(after));
}
