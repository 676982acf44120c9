#pragma once

#include <QByteArray>
#include <QString>

#include "CodePage.h"

#include <cstdint>
#include <memory>
#include <optional>

class TAnswerDerivation;
class TSealedReader;
class TXmlDocument;

enum TQuestState : std::uint8_t { qsStart, qsAsk, qsAwaitAnswer, qsFinished };

// Loads text into a freshly created, empty document; true when it loaded,
// otherwise the document's parse error holds the reason and the excerpt.
bool LoadQuestDocument(TXmlDocument &document, const QString &text);

// Turns the stored Base64 quest text back into the text of the document:
// to bytes in ansiCodePage, Base64-decoded, back to text in ansiCodePage.
QString decodeQuestText(const QString &questText, const TCodePage &ansiCodePage);
QString decodeQuestText(const QString &questText, const char *ansiCodePage = kAnsiCodePage);

// The text of the document that resource bytes hold, as every quest reader
// takes it: the bytes in ansiCodePage, then decodeQuestText. The one route
// from a resource to its document, for the game and the tool alike.
QString questDocumentText(const QByteArray &resourceBytes, const TCodePage &ansiCodePage);
QString questDocumentText(const QByteArray &resourceBytes, const char *ansiCodePage = kAnsiCodePage);

// The other way: the resource bytes exactly as the program carries them, the
// document in Windows-1251, Base64 in lines of 76 characters joined by CR LF.
QByteArray encodeQuestResource(const QString &documentText);

// The bytes of the program's "questfile" resource, found ignoring letter case;
// EResNotFound when there is none.
QByteArray readQuestResource();

// Makes resourceBytes the quest resource of this process, in place of the
// built-in "questfile": a copy of the program that carries a quest of its own
// hands it over once at start.
void replaceQuestResource(const QByteArray &resourceBytes);

// The state machine of the quest: each Process call gets the character's answer.
class TQuestReader
{
public:
    // Reads the program's "questfile" resource; EResNotFound when it is missing.
    TQuestReader();
    // Takes the bytes that the resource would hold and treats them the same way.
    explicit TQuestReader(const QByteArray &resourceBytes, const char *ansiCodePage = kAnsiCodePage);

    QString Process(const QString &input);

    // A sealed quest (SealedQuest.h) checks an answer with a slow key
    // derivation, which the window runs on another thread: the derivation
    // Process(input) would run, if any, and Process with its result.
    std::optional<TAnswerDerivation> derivationFor(const QString &input) const;
    QString Process(const QString &input, const QByteArray &derivedKey);
    bool IsSealed() const noexcept { return bool(FSealed); }

    qint32 Index() const noexcept { return FIndex; }
    TQuestState State() const noexcept { return FState; }

private:
    QString processSealed(const QString &input, const QByteArray &derivedKey);

    QString FQuestText;
    qint32 FIndex = 0;
    TQuestState FState = qsStart;
    // The code page object, not only its name: its tables are built once, and
    // every call converts the quest text through them.
    TCodePage FAnsiCodePage;
    // Set for sealed bytes, which it plays in place of FQuestText.
    std::shared_ptr<TSealedReader> FSealed;
};
