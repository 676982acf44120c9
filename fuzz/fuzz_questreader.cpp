// A TQuestReader on arbitrary resource bytes, then the inputs cut from the
// same data: the bytes up to the first NUL are the resource, and what
// follows is split at line feeds into the inputs, each read as UTF-8.
// Resource bytes that hold a "<" are taken for the document itself, in
// Windows-1251, and carried in Base64 lines as the build carries a quest;
// any other bytes are the resource as they are. The reader is held to its
// states: the entry index moves by one at most and only forwards, a finished
// reader does nothing, and a text that does not parse changes nothing.
// Sealed bytes are refused at the start unless whole; fuzz_sealedquest
// reads them further.
#include "Base64.h"
#include "CodePage.h"
#include "FuzzCheck.h"
#include "QuestError.h"
#include "QuestReader.h"
#include "ReaderSteps.h"
#include "SealedQuest.h"
#include "XmlDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// Each call parses the document again; a few dozen calls say all.
constexpr qsizetype kMaxInputs = 32;

// What the reader's own steps will find: the number of entries, or -1 when
// the text does not load.
qint32 entryCount(const QByteArray &resource)
{
    static const TCodePage resourcePage(kResourceCodePage);
    static const TCodePage ansiPage(kAnsiCodePage);
    TXmlDocument document;
    if (!LoadQuestDocument(document, decodeQuestText(resourcePage.toUnicode(resource), ansiPage)))
        return -1;
    return document.getElementsByTagName(u"quest").length();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype end = bytes.indexOf('\0');
    const QByteArray head = end < 0 ? bytes : bytes.first(end);
    const QByteArray resource = head.contains('<') ? encodeBase64Lines(head) : QByteArray(head.constData(), head.size());
    QList<QByteArray> inputs = end < 0 ? QList<QByteArray>() : bytes.sliced(end + 1).split('\n');
    if (inputs.size() > kMaxInputs)
        inputs.resize(kMaxInputs);
    inputs.prepend(QByteArray());  // the window's first send

    const qint32 entries = entryCount(resource);
    std::optional<TQuestReader> started;
    try {
        started.emplace(resource);
    } catch (const ESealedQuestError &) {
        require(isSealedQuest(resource), "only sealed bytes are refused at the start");
        return 0;
    }
    TQuestReader &reader = *started;
    if (reader.IsSealed())
        return 0;
    for (const QByteArray &input : inputs) {
        const qint32 indexBefore = reader.Index();
        const TQuestState stateBefore = reader.State();
        QString reply;
        try {
            reply = reader.Process(QString::fromUtf8(input));
        } catch (const EXmlParseError &) {
            require(entries < 0, "a text that loads raises no parse error");
            require(reader.Index() == indexBefore && reader.State() == stateBefore,
                    "a text that does not parse changes nothing");
            continue;
        } catch (const EQuestError &) {
            // A quest without entries or without the element that is due:
            // reported, and the index has still moved by one at most.
            requireFailedStep(indexBefore, reader.Index());
            continue;
        }
        require(entries > 0, "a reply comes only from a quest with entries");
        requireReaderStep(indexBefore, stateBefore, reader.Index(), reader.State(), reply, entries);
    }
    return 0;
}
