// A TSealedReader on arbitrary bytes, each given the checksum it needs, so
// that the structure behind it is what gets read. The reader then plays a
// few answers. Argon2id runs only for the cheapest limits, as the seeds
// have; for any other limits a made-up key stands in, which reaches the same
// code. The reader is held to its states as TQuestReader is.
#include "FuzzCheck.h"
#include "ReaderSteps.h"
#include "SealedQuest.h"

#include <QByteArray>
#include <QString>

#include <sodium.h>

#include <cstddef>
#include <cstdint>

namespace {

// Answers the seeds' entries accept, and one they do not.
const char *const kAnswers[] = {"нет", "да", "Ответ"};
constexpr int kAnswerCount = int(sizeof kAnswers / sizeof *kAnswers);

bool cheap(const TSealLimits &limits)
{
    return limits.opslimit <= 1 && limits.memlimit <= 64 * 1024;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QByteArray sum(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(sum.data()), std::size_t(sum.size()), data, size, nullptr, 0);
    bytes += sum;

    std::optional<TSealedReader> started;
    try {
        started.emplace(bytes);
    } catch (const ESealedQuestError &) {
        return 0;
    }
    TSealedReader &reader = *started;
    require(reader.entryCount() > 0, "a sealed quest that opens has entries");
    const qint32 entries = reader.entryCount();
    const QByteArray madeUpKey(32, '\x5a');
    for (int step = 0; step < 3 * entries + 2; ++step) {
        const QString input = step == 0 ? QString() : QString::fromUtf8(kAnswers[step % kAnswerCount]);
        const qint32 indexBefore = reader.Index();
        const TQuestState stateBefore = reader.State();
        QByteArray key;
        if (const std::optional<TAnswerDerivation> derivation = reader.derivationFor(input))
            key = cheap(reader.limits()) ? derivation->run() : madeUpKey;
        QString reply;
        try {
            reply = reader.Process(input, key);
        } catch (const ESealedQuestError &) {
            requireFailedStep(indexBefore, reader.Index());
            return 0;
        }
        requireReaderStep(indexBefore, stateBefore, reader.Index(), reader.State(), reply, entries);
    }
    return 0;
}
