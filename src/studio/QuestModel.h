#pragma once

#include "QuestDocument.h"

#include <QObject>
#include <QUndoStack>

// The quest being edited, and every change to it as an undoable command.
// Widgets call the operations; they never change the document themselves.
class TQuestModel : public QObject
{
    Q_OBJECT

public:
    explicit TQuestModel(QObject *parent = nullptr);

    const TQuestDocument &document() const { return FDocument; }
    const QList<TQuestEntry> &entries() const { return FDocument.entries; }
    QUndoStack *undoStack() { return &FUndo; }

    // A new document: the history starts again, and it counts as saved.
    void reset(const TQuestDocument &document);

    void insertEntry(int at, const TQuestEntry &entry = {});
    void duplicateEntry(int index);
    void removeEntry(int index);
    // Moves entry from to the place to (both from 0, to counted before the move).
    void moveEntry(int from, int to);
    void setMessage(int index, const QString &message);
    void addAnswer(int index, const QString &answer = {});
    void setAnswer(int index, int answer, const QString &value);
    void removeAnswer(int index, int answer);
    void moveAnswer(int index, int from, int to);
    void setAnyAnswer(int index, bool any);

signals:
    // After every change, undo and redo included.
    void changed();

private:
    friend class TEntriesCommand;
    void push(const QString &text, QList<TQuestEntry> after, int mergeKind = -1, int entry = -1, int answer = -1);
    void setEntries(const QList<TQuestEntry> &entries);
    bool valid(int index) const { return index >= 0 && index < FDocument.entries.size(); }

    TQuestDocument FDocument;
    QUndoStack FUndo;
};
