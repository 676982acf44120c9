/*
 * Seals a quest into a chain of encrypted entries and plays it back. Each entry's message is
 * encrypted under its own random key, and the next entry's key is released only by one of the
 * entry's answers, through Argon2id, or by any input for a wildcard entry. sealQuest writes a
 * header (mark, version, counts, algorithm, limits, first key), the entries, then a BLAKE2b
 * trailer over everything before it. TSealedReader checks the trailer and every size when
 * constructed, keeping offsets into the bytes, and decrypts lazily as Process moves from start
 * through await-answer to finished. TAnswerDerivation packages the slow derivation so a caller can
 * run it elsewhere and hand its result back to Process.
 */
#include "SealedQuest.h"

#include "CodePage.h"
#include "PackedQuest.h"
#include "TextUtil.h"
#include "XmlDocument.h"

#include <QCoreApplication>
#include <QtNumeric>

#include <sodium.h>

#include <cstring>

namespace {

// The eight-byte mark that isSealedQuest and the reader test first.
constexpr char kMagic[8] = {'\x89', 'O', 'V', 'S', 'E', 'A', 'L', '\x1a'};
// The reader refuses any other version.
constexpr std::uint32_t kVersion = 1;
// Mark (8), four u32 fields (version, entry count, slot count, algorithm), two u64 limits, then
// the first entry's key; these exact bytes are also the prefix of every associated data.
constexpr qsizetype kHeaderSize = 8 + 4 * 4 + 2 * 8 + qsizetype(kSealedKeySize);
constexpr qsizetype kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr qsizetype kSaltSize = crypto_pwhash_SALTBYTES;
static_assert(kSaltSize == kSealedSaltSize);
// One wrapped key: nonce, key, tag, i.e. 24 + kSealedKeySize + 16 bytes; each answer slot and each
// any-answer key has this size.
constexpr qsizetype kWrappedKeySize = kNonceSize + qsizetype(kSealedKeySize) + kTagSize;
// The trailer is a 32-byte BLAKE2b hash.
constexpr qsizetype kTrailerSize = crypto_generichash_BYTES;
// Messages are padded to whole 64-byte blocks, so a ciphertext's length reveals only its block
// count.
constexpr std::size_t kMessageBlock = 64;
// Bounds a damaged or hostile file cannot push a send beyond.
constexpr std::uint64_t kMaxOpslimit = 32;
// The memlimit cap, 1 GiB.
constexpr std::uint64_t kMaxMemlimit = std::uint64_t(1) << 30;

// Stored as a u32 per entry; the reader refuses values above kAnyAnswer.
enum TKind : std::uint32_t { kNoAnswers = 0, kAnswers = 1, kAnyAnswer = 2 };
// What each encryption is for, in its associated data: no ciphertext can
// stand in for another.
enum TPurpose : std::uint32_t { kMessagePurpose = 1, kSlotPurpose = 2, kOpenPurpose = 3 };

void initSodium()
{
    // sodium_init returns 1 when already initialised, so repeated calls are harmless; only a
    // negative result is a failure.
    if (sodium_init() < 0)
        throw ESealedQuestError(QCoreApplication::translate("questc", "the cryptography library cannot start"));
}

[[noreturn]] void damaged(const QString &what)
{
    // Every format failure of the sealed bytes becomes an ESealedQuestError with this wording.
    throw ESealedQuestError(QCoreApplication::translate("questc", "the sealed quest is damaged (%1)").arg(what));
}

void appendU32(QByteArray &bytes, std::uint32_t value)
{
    // Little-endian, low byte first: 1 becomes 01 00 00 00, the order TByteCursor::u32 reads back.
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

void appendU64(QByteArray &bytes, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    randombytes_buf(bytes.data(), std::size_t(size));
    return bytes;
}

const unsigned char *data(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

unsigned char *data(QByteArray &bytes)
{
    return reinterpret_cast<unsigned char *>(bytes.data());
}

QByteArray associatedData(const QByteArray &header, qint32 entry, TPurpose purpose)
{
    // Binds each ciphertext to this file's header, its entry index and its purpose; decrypting
    // with any other triple fails authentication.
    QByteArray bytes = header;
    appendU32(bytes, std::uint32_t(entry));
    appendU32(bytes, purpose);
    return bytes;
}

// nonce + ciphertext of plain under key.
QByteArray encrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &ad)
{
    // A fresh random 24-byte nonce per encryption, stored ahead of the ciphertext; the result is
    // plain size + 40 bytes.
    QByteArray nonce = randomBytes(kNonceSize);
    QByteArray cipher(plain.size() + kTagSize, Qt::Uninitialized);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(data(cipher), &length, data(plain), std::size_t(plain.size()),
                                               data(ad), std::size_t(ad.size()), nullptr, data(nonce), data(key));
    return nonce + cipher;
}

// The plain text of nonce + ciphertext at offset, or nothing when key does
// not open it.
std::optional<QByteArray> decrypt(const QByteArray &bytes, qsizetype offset, qsizetype size, const QByteArray &key,
                                  const QByteArray &ad)
{
    // Needs size of at least nonce + tag; callers pass only sizes the constructor checked, e.g.
    // kWrappedKeySize leaves a plain of exactly kSealedKeySize.
    const qsizetype cipherSize = size - kNonceSize;
    QByteArray plain(cipherSize - kTagSize, Qt::Uninitialized);
    unsigned long long length = 0;
    const auto *nonce = data(bytes) + offset;
    // A wrong key, altered bytes or mismatched associated data all fail authentication and give
    // nothing.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(data(plain), &length, nullptr, nonce + kNonceSize,
                                                   std::size_t(cipherSize), data(ad), std::size_t(ad.size()), nonce,
                                                   data(key))
        != 0)
        return std::nullopt;
    plain.truncate(qsizetype(length));
    return plain;
}

// Reads the sealed bytes from the front, every size checked before use.
class TByteCursor
{
public:
    // Holds a reference, so the bytes must outlive the cursor; end excludes the trailer.
    explicit TByteCursor(const QByteArray &bytes, qsizetype end) : FBytes(bytes), FEnd(end) {}

    qsizetype position() const noexcept { return FPosition; }
    qsizetype left() const noexcept { return FEnd - FPosition; }

    qsizetype skip(qsizetype size, const char *what)
    {
        qsizetype next = 0;
        // Refuses a negative size, an overflowing sum or a step past end, and returns the offset
        // where the skipped span starts.
        if (size < 0 || qAddOverflow(FPosition, size, &next) || next > FEnd)
            damaged(QCoreApplication::translate("questc", "cut short in %1").arg(QLatin1StringView(what)));
        const qsizetype at = FPosition;
        FPosition = next;
        return at;
    }
    std::uint32_t u32(const char *what)
    {
        const qsizetype at = skip(4, what);
        std::uint32_t value = 0;
        // Highest byte first into the accumulator: bytes 2A 00 00 00 give 42.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | std::uint8_t(FBytes[at + i]);
        return value;
    }
    std::uint64_t u64(const char *what)
    {
        const qsizetype at = skip(8, what);
        std::uint64_t value = 0;
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | std::uint8_t(FBytes[at + i]);
        return value;
    }

private:
    const QByteArray &FBytes;
    qsizetype FEnd;
    qsizetype FPosition = 0;
};

QByteArray padded(const QString &message)
{
    QByteArray bytes = message.toUtf8();
    const std::size_t size = std::size_t(bytes.size());
    // Always at least one byte more than the text: 100 bytes grow to 128, and exactly 64 grow to
    // 128, so sodium_unpad can always find the padding.
    bytes.resize(qsizetype((size / kMessageBlock + 1) * kMessageBlock));
    std::size_t paddedSize = 0;
    sodium_pad(&paddedSize, data(bytes), size, kMessageBlock, std::size_t(bytes.size()));
    bytes.resize(qsizetype(paddedSize));
    return bytes;
}

} // namespace

TSealLimits defaultSealLimits()
{
    // Four passes and 64 MiB, inside the reader's accepted bounds.
    return TSealLimits{4, std::uint64_t(64) * 1024 * 1024};
}

bool isSealedQuest(const QByteArray &bytes)
{
    // Only the leading mark is tested; TSealedReader checks the rest.
    return bytes.size() >= qsizetype(sizeof kMagic) && std::memcmp(bytes.constData(), kMagic, sizeof kMagic) == 0;
}

QString sealedAnswerForm(QStringView text)
{
    // Trimmed, lowercased and NFC-composed: " Yes " becomes "yes".
    return trimText(text).toLower().normalized(QString::NormalizationForm_C);
}

QList<TSealEntry> questEntriesOf(const QByteArray &resourceBytes)
{
    // Reads the resource by the same route as TQuestReader and raises the same errors, but checks
    // every entry up front rather than when it is reached.
    const QString questText = TCodePage(kResourceCodePage).toUnicode(resourceBytes);
    TXmlDocument document;
    if (!LoadQuestDocument(document, decodeQuestText(questText))) {
        const TXmlParseError &error = document.parseError();
        throw EXmlParseError(error.reason + QStringLiteral(": \n") + error.excerpt);
    }
    const TXmlNodeList nodes = document.getElementsByTagName(u"quest");
    QList<TSealEntry> entries;
    for (qint32 i = 0; i < nodes.length(); ++i) {
        const TXmlNode question = nodes.item(i).selectSingleNode(u"question");
        const TXmlNode answers = nodes.item(i).selectSingleNode(u"answers");
        if (question.isNull() || answers.isNull())
            throw EQuestFormatError(QStringLiteral("Entry %1 has no \"question\" or \"answers\" element.").arg(i + 1));
        TSealEntry entry;
        entry.message = question.text();
        const TXmlNodeList values = answers.selectNodes(u"answer");
        for (qint32 j = 0; j < values.length(); ++j) {
            const TXmlNode value = values.item(j).attributes().getNamedItem(u"value");
            if (value.isNull())
                throw EQuestFormatError(QStringLiteral("Answer %1 of entry %2 has no \"value\" attribute.")
                                            .arg(j + 1)
                                            .arg(i + 1));
            entry.answers << value.text();
        }
        entries << entry;
    }
    if (entries.isEmpty())
        throw EQuestFormatError(QStringLiteral("The quest has no entries."));
    return entries;
}

bool acceptsAnyAnswer(const TSealEntry &entry)
{
    for (const QString &answer : entry.answers) {
        // The wildcard test runs on the sealed form of each answer.
        if (isWildcard(sealedAnswerForm(answer)))
            return true;
    }
    return false;
}

QStringList sealedAnswersOf(const TSealEntry &entry)
{
    QStringList answers;
    for (const QString &answer : entry.answers) {
        const QString sealed = sealedAnswerForm(answer);
        // Duplicates are dropped after normalising, so "Yes" and " yes" take one slot.
        if (!answers.contains(sealed))
            answers << sealed;
    }
    return answers;
}

QByteArray sealQuest(const QList<TSealEntry> &entries, const TSealLimits &limits)
{
    initSodium();
    if (entries.isEmpty())
        throw ESealedQuestError(QCoreApplication::translate("questc", "a sealed quest needs at least one entry"));
    QByteArray header(kMagic, sizeof kMagic);
    appendU32(header, kVersion);
    appendU32(header, std::uint32_t(entries.size()));
    appendU32(header, kSealedSlots);
    appendU32(header, crypto_pwhash_ALG_ARGON2ID13);
    appendU64(header, limits.opslimit);
    appendU64(header, limits.memlimit);
    QList<QByteArray> keys;
    // One key per entry: key i opens message i, and key i + 1 is what answering entry i releases.
    for (qsizetype i = 0; i < entries.size(); ++i)
        keys << randomBytes(kSealedKeySize);
    // The first key travels in the header, so the first message opens without any answer.
    header += keys.first();

    QByteArray sealed = header;
    for (qint32 i = 0; i < qint32(entries.size()); ++i) {
        const TSealEntry &entry = entries.at(i);
        const bool last = i == qint32(entries.size()) - 1;
        const QStringList answers = sealedAnswersOf(entry);
        // The last entry is always kNoAnswers, as the reader demands; an entry without answers is
        // too, and one wildcard among the answers makes the whole entry kAnyAnswer.
        const TKind kind = last || answers.isEmpty() ? kNoAnswers : acceptsAnyAnswer(entry) ? kAnyAnswer : kAnswers;
        // The slot limit applies only to kAnswers; a wildcard entry may list any number of
        // answers.
        if (kind == kAnswers && answers.size() > kSealedSlots)
            throw ESealedQuestError(QCoreApplication::translate("questc", "entry %1 accepts %2 answers, a sealed entry at most %3")
                                        .arg(i + 1)
                                        .arg(answers.size())
                                        .arg(kSealedSlots));
        appendU32(sealed, kind);
        const QByteArray message = encrypt(padded(entry.message), keys.at(i), associatedData(header, i, kMessagePurpose));
        // The stored length excludes the nonce; the reader adds it back.
        appendU32(sealed, std::uint32_t(message.size() - kNonceSize));
        sealed += message;
        if (kind == kAnyAnswer) {
            // The next key is encrypted under the current one, so whoever holds the current entry
            // opens the next with any input.
            sealed += encrypt(keys.at(i + 1), keys.at(i), associatedData(header, i, kOpenPurpose));
        } else if (kind == kAnswers) {
            // One salt per entry, shared by all its slots.
            const QByteArray salt = randomBytes(kSaltSize);
            sealed += salt;
            for (qsizetype slot = 0; slot < kSealedSlots; ++slot) {
                if (slot < answers.size()) {
                    // Each slot costs one full Argon2id run at the given limits.
                    const QByteArray wrapping = TAnswerDerivation(answers.at(slot), salt, limits).run();
                    sealed += encrypt(keys.at(i + 1), wrapping, associatedData(header, i, kSlotPurpose));
                } else {
                    // Unused slots are random bytes of a slot's size, so every kAnswers entry has
                    // the same length whatever its answer count.
                    sealed += randomBytes(kWrappedKeySize);
                }
            }
        }
    }
    QByteArray trailer(kTrailerSize, Qt::Uninitialized);
    // An unkeyed hash over every byte before it, checked first by the reader to detect damage.
    crypto_generichash(data(trailer), std::size_t(kTrailerSize), data(sealed), std::size_t(sealed.size()), nullptr, 0);
    return sealed + trailer;
}

TAnswerDerivation::TAnswerDerivation(QString answer, QByteArray salt, TSealLimits limits)
    : FAnswer(std::move(answer)), FSalt(std::move(salt)), FLimits(limits)
{
}

QByteArray TAnswerDerivation::run() const
{
    initSodium();
    // The input is normalised again here, so a derivation built from raw typed text matches the
    // sealed answer.
    const QByteArray password = sealedAnswerForm(FAnswer).toUtf8();
    QByteArray key(qsizetype(kSealedKeySize), Qt::Uninitialized);
    // A failure is reported as lack of memory, giving memlimit in MiB, e.g. 64.
    if (crypto_pwhash(data(key), kSealedKeySize, password.constData(), std::size_t(password.size()), data(FSalt),
                      FLimits.opslimit, std::size_t(FLimits.memlimit), crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw ESealedQuestError(QCoreApplication::translate("questc", "not enough memory to check the answer (%1 MiB needed)")
                                    .arg(FLimits.memlimit / (1024 * 1024)));
    return key;
}

TSealedReader::TSealedReader(const QByteArray &bytes)
    : FBytes(bytes)
{
    initSodium();
    if (!isSealedQuest(bytes))
        damaged(QCoreApplication::translate("questc", "its mark is altered"));
    // A file shorter than header plus trailer cannot be read at all.
    if (bytes.size() < kHeaderSize + kTrailerSize)
        damaged(QCoreApplication::translate("questc", "cut short"));
    const qsizetype end = bytes.size() - kTrailerSize;
    QByteArray sum(kTrailerSize, Qt::Uninitialized);
    // The trailer is verified with a constant-time comparison before any field is parsed.
    crypto_generichash(data(sum), std::size_t(kTrailerSize), data(bytes), std::size_t(end), nullptr, 0);
    if (sodium_memcmp(data(sum), data(bytes) + end, std::size_t(kTrailerSize)) != 0)
        damaged(QCoreApplication::translate("questc", "its checksum does not match"));

    TByteCursor cursor(bytes, end);
    cursor.skip(sizeof kMagic, "the header");
    if (cursor.u32("the header") != kVersion)
        damaged(QCoreApplication::translate("questc", "a version this game does not read"));
    const std::uint32_t count = cursor.u32("the header");
    const std::uint32_t slotCount = cursor.u32("the header");
    const std::uint32_t algorithm = cursor.u32("the header");
    FLimits.opslimit = cursor.u64("the header");
    FLimits.memlimit = cursor.u64("the header");
    // Limits outside [library minimum, 32] passes and [library minimum, 1 GiB] are refused, so the
    // file cannot demand an unbounded derivation.
    if (count == 0 || slotCount != kSealedSlots || algorithm != crypto_pwhash_ALG_ARGON2ID13
        || FLimits.opslimit < crypto_pwhash_OPSLIMIT_MIN || FLimits.opslimit > kMaxOpslimit
        || FLimits.memlimit < crypto_pwhash_MEMLIMIT_MIN || FLimits.memlimit > kMaxMemlimit)
        damaged(QCoreApplication::translate("questc", "its header is altered"));
    // The first entry's key, read from the end of the header.
    FKey = bytes.mid(cursor.skip(kSealedKeySize, "the header"), kSealedKeySize);

    // Every entry costs more than one byte, so the count cannot outgrow the file.
    if (count > std::uint64_t(cursor.left()))
        damaged(QCoreApplication::translate("questc", "cut short"));
    FEntries.reserve(qsizetype(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        TEntry entry;
        const std::uint32_t kind = cursor.u32("an entry");
        // Any kind other than kNoAnswers on the last entry is refused.
        if (kind > kAnyAnswer || (i + 1 == count && kind != kNoAnswers))
            damaged(QCoreApplication::translate("questc", "entry %1 is altered").arg(i + 1));
        entry.kind = int(kind);
        const std::uint32_t length = cursor.u32("a message");
        // The stored length is padded plain plus the 16-byte tag: 80 is the smallest accepted, 144
        // is accepted, 100 is refused.
        if (length < kMessageBlock + kTagSize || (length - kTagSize) % kMessageBlock != 0)
            damaged(QCoreApplication::translate("questc", "entry %1 is altered").arg(i + 1));
        entry.messageLength = kNonceSize + qsizetype(length);
        // Only offsets are recorded; the ciphertext stays in FBytes.
        entry.message = cursor.skip(entry.messageLength, "a message");
        if (kind == kAnswers) {
            entry.answers = cursor.skip(kSaltSize, "the answers");
            // The slots are skipped here and found later from the salt's offset.
            cursor.skip(kSealedSlots * kWrappedKeySize, "the answers");
        } else if (kind == kAnyAnswer) {
            entry.answers = cursor.skip(kWrappedKeySize, "the answers");
        }
        FEntries << entry;
    }
    // Any bytes between the last entry and the trailer are refused.
    if (cursor.left() != 0)
        damaged(QCoreApplication::translate("questc", "%1 bytes follow its entries").arg(cursor.left()));
}

QString TSealedReader::messageOf(qint32 entry) const
{
    const TEntry &at = FEntries.at(entry);
    const std::optional<QByteArray> plain =
        decrypt(FBytes, at.message, at.messageLength, FKey, associatedData(FBytes.left(kHeaderSize), entry, kMessagePurpose));
    if (!plain)
        damaged(QCoreApplication::translate("questc", "the message of entry %1 does not open").arg(entry + 1));
    QByteArray text = *plain;
    std::size_t size = 0;
    // A message that authenticates but whose padding is wrong is refused too.
    if (sodium_unpad(&size, data(text), std::size_t(text.size()), kMessageBlock) != 0)
        damaged(QCoreApplication::translate("questc", "the message of entry %1 is altered").arg(entry + 1));
    text.truncate(qsizetype(size));
    return QString::fromUtf8(text);
}

QString TSealedReader::advance(const QByteArray &nextKey)
{
    // The key is replaced before the index moves, so messageOf opens the new entry with its own
    // key.
    FKey = nextKey;
    ++FIndex;
    return messageOf(FIndex);
}

std::optional<TAnswerDerivation> TSealedReader::derivationFor(const QString &input) const
{
    // Only an entry awaiting an answer from its slots needs the slow derivation.
    if (FState != qsAwaitAnswer || FEntries.at(FIndex).kind != kAnswers)
        return std::nullopt;
    // The entry's salt and the file's limits, copied into the derivation so it can run away from
    // the reader.
    return TAnswerDerivation(input, FBytes.mid(FEntries.at(FIndex).answers, kSaltSize), FLimits);
}

QString TSealedReader::answer(const QString &input, const QByteArray *derivedKey)
{
    const TEntry &entry = FEntries.at(FIndex);
    const QByteArray header = FBytes.left(kHeaderSize);
    // A kNoAnswers entry replies with nothing and stays where it is.
    if (entry.kind == kNoAnswers)
        return QString();
    if (entry.kind == kAnyAnswer) {
        const std::optional<QByteArray> next =
            decrypt(FBytes, entry.answers, kWrappedKeySize, FKey, associatedData(header, FIndex, kOpenPurpose));
        if (!next)
            damaged(QCoreApplication::translate("questc", "the key after entry %1 does not open").arg(FIndex + 1));
        return advance(*next);
    }
    // derivationFor cannot be empty here: the state is await-answer and the kind is kAnswers.
    const QByteArray wrapping = derivedKey ? *derivedKey : derivationFor(input)->run();
    const QByteArray ad = associatedData(header, FIndex, kSlotPurpose);
    // Every slot is tried, whichever opens, so the time says nothing of which.
    std::optional<QByteArray> next;
    for (qsizetype slot = 0; slot < kSealedSlots; ++slot) {
        std::optional<QByteArray> opened =
            decrypt(FBytes, entry.answers + kSaltSize + slot * kWrappedKeySize, kWrappedKeySize, wrapping, ad);
        if (opened && !next)
            next = std::move(opened);
    }
    // No slot opened, so the entry stays and the wrong-answer reply is returned.
    if (!next)
        return QStringLiteral("> Неверный ответ!!!");
    return advance(*next);
}

QString TSealedReader::Process(const QString &input)
{
    // An empty key means the derivation runs inline in answer().
    return Process(input, QByteArray());
}

QString TSealedReader::Process(const QString &input, const QByteArray &derivedKey)
{
    QString reply;
    switch (FState) {
    case qsFinished:
        return reply;
    case qsStart:
    case qsAsk:
        // Start and ask both show the current entry's message and wait for an answer.
        reply = messageOf(FIndex);
        FState = qsAwaitAnswer;
        break;
    case qsAwaitAnswer:
        reply = answer(input, derivedKey.isEmpty() ? nullptr : &derivedKey);
        break;
    }
    // As in the unsealed reader, reaching the last entry ends the quest once its message is shown.
    if (FIndex == entryCount() - 1)
        FState = qsFinished;
    return reply;
}

void checkPackedSealedQuest(const QByteArray &quest, const QString &programName)
{
    try {
        // Only the constructor runs: trailer, header and sizes are checked, while no message is
        // decrypted.
        TSealedReader reader(quest);
    } catch (const ESealedQuestError &error) {
        // A structural failure is reported through refuseDamagedPackedQuest with the program's
        // name.
        refuseDamagedPackedQuest(programName, error.message());
    }
}
