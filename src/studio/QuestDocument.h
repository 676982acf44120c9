#pragma once

#include "QuestCheck.h"
#include "QuestSource.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The quest as the studio edits it: entries in order, each with the
// character's message and what it accepts. Everything else of a source file
// that the studio keeps is its frame (TQuestLayout).
struct TQuestEntry
{
    QString message;      // as the game shows it: trimmed
    QStringList answers;  // the accepted values, as written
    bool anyAnswer = false;  // a "$ANY" answer: every input is accepted

    friend bool operator==(const TQuestEntry &, const TQuestEntry &) = default;
};

struct TQuestLayout
{
    QString rootName = QStringLiteral("quests");
    QString lineEnd = QStringLiteral("\n");
    bool byteOrderMark = false;
    // Kept as written: what stands before the root element (an XML
    // declaration, comments) and after it.
    QString prolog;
    QString epilog = QStringLiteral("\n");

    friend bool operator==(const TQuestLayout &, const TQuestLayout &) = default;
};

struct TQuestDocument
{
    QList<TQuestEntry> entries;
    TQuestLayout layout;

    friend bool operator==(const TQuestDocument &, const TQuestDocument &) = default;
};

// What a line of the written text belongs to, so that a finding at a line
// selects its entry and field.
enum class TQuestField { None, Entry, Message, Answers, Answer };
struct TQuestPlace
{
    int entry = -1;  // from 0; -1: no entry
    TQuestField field = TQuestField::None;
    int answer = -1;  // from 0 for an Answer; answers.size() is the "$ANY" line
};

struct TWrittenQuest
{
    QString text;
    QList<TQuestPlace> lines;  // one for each line of text, from line 1

    TQuestPlace placeOfLine(int line) const;
};

// The source form of the quest, laid out as the game's own quest is.
TWrittenQuest writeQuest(const TQuestDocument &document);
// The bytes of the source file: UTF-8, with the byte-order mark where the
// file had one.
QByteArray questFileBytes(const TQuestDocument &document);
// The resource bytes the game would carry.
QByteArray questResourceBytes(const TQuestDocument &document);

// A quest text read into entries, with what saving it cannot keep.
struct TQuestOpened
{
    // False when the text does not load as XML: document is empty and text
    // is what the author mends.
    bool loaded = false;
    TQuestDocument document;
    QString text;
    // Saving the document unchanged writes exactly the text read, so the
    // resource bytes stay the same.
    bool exact = false;
    // What of the file is not kept, one sentence each.
    QStringList notKept;
};

// From the text of a document, as readQuestSource gives it in the form it
// names. byteOrderMark: the file began with one.
TQuestOpened readQuestText(const QString &text, TSourceForm form = TSourceForm::Utf8Xml, bool byteOrderMark = false);

// A file read as the tool reads it: a quest source in any form the tool
// reads, or a game whose packed quest it takes out.
struct TQuestFileOpened
{
    TQuestOpened opened;
    // What reading found (bytes that are not UTF-8, ...), at places of text.
    TDiagnosticList problems;
    bool game = false;
    // Why nothing could be opened, as the tool says it; empty on success.
    QString failure;
};
TQuestFileOpened openQuestFile(const QString &fileName);
TQuestFileOpened openQuestBytes(const QByteArray &bytes);

// Findings of the text, as check reports them.
TDiagnosticList questFindings(const QString &text);
