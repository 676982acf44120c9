#pragma once

#include "QuestError.h"
#include "QuestReader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

// A sealed quest: the form `pack --seal` writes in place of the resource
// form. Each entry's message is encrypted (XChaCha20-Poly1305) under a key of
// its own; the key of the entry after entry i is stored once per accepted
// answer of entry i, wrapped under a key that Argon2id derives from that
// answer. Reading ahead therefore costs what guessing the answers costs.
//
// Layout, little-endian, version 1:
//   header  magic[8] version entries slots algorithm (u32 each)
//           opslimit memlimit (u64 each) key0[32]     key of entry 0: open
//   entry   kind (u32: 0 no answers, 1 answers, 2 any answer)
//           length (u32), nonce[24], message ciphertext[length]
//           kind 1: salt[16], slots x (nonce[24] + wrapped key[48])
//           kind 2: nonce[24] + the next key wrapped under this entry's key
//   trailer BLAKE2b-256 of everything before it
// Messages are padded to 64 bytes before encryption; unused slots hold
// random bytes, indistinguishable from used ones.

// The sealed data is damaged or cannot be played.
class ESealedQuestError : public EQuestError
{
public:
    using EQuestError::EQuestError;
};

// The Argon2id limits recorded in a sealed quest.
struct TSealLimits
{
    std::uint64_t opslimit = 0;
    std::uint64_t memlimit = 0;
};

// What `pack --seal` records: chosen so that one send costs about a quarter
// of a second on a current desktop, within 64 MiB.
TSealLimits defaultSealLimits();

inline constexpr int kSealedSlots = 8;
inline constexpr std::size_t kSealedKeySize = 32;
inline constexpr qsizetype kSealedSaltSize = 16;

// Whether bytes are a sealed quest rather than the resource form (which is
// ASCII and cannot start with the sealed magic's first byte).
bool isSealedQuest(const QByteArray &bytes);

// An answer as a sealed quest compares it, the same on every machine:
// trimmed (codes up to 32), Unicode default lower-casing, then NFC.
QString sealedAnswerForm(QStringView text);

// One entry as the reader of the resource form sees it.
struct TSealEntry
{
    QString message;        // untrimmed, as the reader returns it
    QStringList answers;    // the values as written
};

// The entries of a quest in the resource form, read through the engine's own
// decoding and document, so that a sealed quest shows what the unsealed one
// shows. EQuestError when the document does not load or lacks a part.
QList<TSealEntry> questEntriesOf(const QByteArray &resourceBytes);

// Whether an entry accepts any answer under the sealed rule.
bool acceptsAnyAnswer(const TSealEntry &entry);
// The distinct answers of an entry in sealed form, in order of first appearance.
QStringList sealedAnswersOf(const TSealEntry &entry);

// The sealed form of the entries. ESealedQuestError when an entry (other than
// the last, whose answers are never examined) has more than kSealedSlots
// distinct answers.
QByteArray sealQuest(const QList<TSealEntry> &entries, const TSealLimits &limits = defaultSealLimits());

// The key an answer gives: Argon2id of its sealed form under one entry's
// salt. A value that can be copied to another thread and run there.
class TAnswerDerivation
{
public:
    TAnswerDerivation(QString answer, QByteArray salt, TSealLimits limits);
    // ESealedQuestError when the memory cannot be had.
    QByteArray run() const;

private:
    QString FAnswer;
    QByteArray FSalt;
    TSealLimits FLimits;
};

// The state machine of a sealed quest: the same replies, indexes and states
// as TQuestReader gives for the quest it was sealed from.
class TSealedReader
{
public:
    // Checks the whole structure and its checksum; ESealedQuestError names
    // what is damaged.
    explicit TSealedReader(const QByteArray &bytes);

    qint32 entryCount() const noexcept { return qint32(FEntries.size()); }
    TSealLimits limits() const noexcept { return FLimits; }
    // Kinds per entry, for `check`: how many entries accept any answer, and
    // how many have none.
    int kindOf(qint32 entry) const { return FEntries.at(entry).kind; }

    QString Process(const QString &input);
    // The derivation the next Process(input) would run, when it runs one.
    std::optional<TAnswerDerivation> derivationFor(const QString &input) const;
    // Process with the key that derivationFor(input).run() gave.
    QString Process(const QString &input, const QByteArray &derivedKey);

    qint32 Index() const noexcept { return FIndex; }
    TQuestState State() const noexcept { return FState; }

private:
    struct TEntry
    {
        int kind = 0;
        qsizetype message = 0;   // offset of the message's nonce
        qsizetype messageLength = 0;
        qsizetype answers = 0;   // offset of the salt, or of the open key's nonce
    };

    QString messageOf(qint32 entry) const;
    QString advance(const QByteArray &nextKey);
    QString answer(const QString &input, const QByteArray *derivedKey);

    QByteArray FBytes;
    QList<TEntry> FEntries;
    TSealLimits FLimits;
    QByteArray FKey;
    qint32 FIndex = 0;
    TQuestState FState = qsStart;
};

// Called at start for a packed quest: a sealed one is checked whole, and
// damage is refused as a damaged packed quest (EPackedQuestError).
void checkPackedSealedQuest(const QByteArray &quest, const QString &programName);
