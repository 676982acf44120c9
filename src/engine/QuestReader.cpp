/*
 * Carries the quest from its resource bytes to the chat, one answer at a time. The resource comes
 * from replaceQuestResource when a packed quest has handed one over, otherwise from the program's
 * built-in resource. TQuestReader keeps either the resource text in the resource code page or, for
 * sealed bytes, a TSealedReader it delegates to, and its Process calls move FState from start
 * through ask and await-answer to finished while FIndex walks the entries. An unsealed quest is
 * decoded and parsed again on every Process call, so its format errors surface only when the entry
 * that holds them is reached.
 */
#include "QuestReader.h"

#include "Base64.h"
#include "QuestError.h"
#include "QuestResource.h"
#include "SealedQuest.h"
#include "TextUtil.h"
#include "XmlDocument.h"

#include <optional>

namespace {

// Function-local static, empty until replaceQuestResource sets it; it then holds the replacement
// for the rest of the process.
std::optional<QByteArray> &replacedQuestResource()
{
    static std::optional<QByteArray> bytes;
    return bytes;
}

// Entries are counted from 1 in messages, for the quest's author.
QString entryNumber(qint32 index)
{
    // Index 0 is shown as "1", index 4 as "5".
    return QString::number(index + 1);
}

} // namespace

QByteArray readQuestResource()
{
    // An engaged optional wins even when it holds empty bytes; only a never-replaced process falls
    // back to the built-in resource.
    if (const std::optional<QByteArray> &replaced = replacedQuestResource())
        return *replaced;
    return readBuiltInQuestResource();
}

void replaceQuestResource(const QByteArray &resourceBytes)
{
    // A later call overwrites the earlier replacement.
    replacedQuestResource() = resourceBytes;
}

bool LoadQuestDocument(TXmlDocument &document, const QString &text)
{
    return document.loadXml(text);
}

// Text to bytes in the code page, Base64-decoded, then bytes back to text in the same code page,
// so it undoes encodeQuestResource when both use the same code page.
QString decodeQuestText(const QString &questText, const TCodePage &ansiCodePage)
{
    return ansiCodePage.toUnicode(decodeBase64(ansiCodePage.fromUnicode(questText)));
}

QString decodeQuestText(const QString &questText, const char *ansiCodePage)
{
    // Builds a new TCodePage on each call; callers that convert repeatedly keep a TCodePage and
    // use the overload above.
    return decodeQuestText(questText, TCodePage(ansiCodePage));
}

QByteArray encodeQuestResource(const QString &documentText)
{
    const TCodePage codePage(kResourceCodePage);
    // The document goes to Windows-1251-style bytes in kResourceCodePage, then Base64 in
    // 76-character lines.
    return encodeBase64Lines(codePage.fromUnicode(documentText), 76);
}

namespace {

// The resource's code page, without building the same tables twice.
QString resourceText(const QByteArray &bytes, const TCodePage &ansiCodePage)
{
    // Reuses the caller's code page when it already is the resource code page, else builds one for
    // this conversion.
    if (ansiCodePage.name() == kResourceCodePage)
        return ansiCodePage.toUnicode(bytes);
    return TCodePage(kResourceCodePage).toUnicode(bytes);
}

} // namespace

QString questDocumentText(const QByteArray &resourceBytes, const TCodePage &ansiCodePage)
{
    // Resource bytes to text in the resource code page, then the Base64 decoding of
    // decodeQuestText.
    return decodeQuestText(resourceText(resourceBytes, ansiCodePage), ansiCodePage);
}

QString questDocumentText(const QByteArray &resourceBytes, const char *ansiCodePage)
{
    return questDocumentText(resourceBytes, TCodePage(ansiCodePage));
}

// The resource is looked up before any code page is built, so a program
// without it says so even on a system without the code page.
TQuestReader::TQuestReader()
    : TQuestReader(readQuestResource())
{
}

// A code page iconv lacks fails here, once, rather than in every call.
TQuestReader::TQuestReader(const QByteArray &resourceBytes, const char *ansiCodePage)
    : FAnsiCodePage(ansiCodePage)
{
    // Sealed bytes are recognised by their leading mark only; a sealed reader leaves FQuestText
    // empty and its constructor checks the whole file at once.
    if (isSealedQuest(resourceBytes))
        FSealed = std::make_shared<TSealedReader>(resourceBytes);
    else
        FQuestText = resourceText(resourceBytes, FAnsiCodePage);
}

std::optional<TAnswerDerivation> TQuestReader::derivationFor(const QString &input) const
{
    // An unsealed quest never needs a slow derivation.
    if (!FSealed)
        return std::nullopt;
    return FSealed->derivationFor(input);
}

QString TQuestReader::Process(const QString &input, const QByteArray &derivedKey)
{
    // An unsealed quest ignores derivedKey.
    if (!FSealed)
        return Process(input);
    return processSealed(input, derivedKey);
}

QString TQuestReader::processSealed(const QString &input, const QByteArray &derivedKey)
{
    // Index and state are copied back so Index() and State() report the sealed reader's position,
    // which EchoToQuest reads.
    const QString reply = FSealed->Process(input, derivedKey);
    FIndex = FSealed->Index();
    FState = FSealed->State();
    return reply;
}

// Plays one step of an unsealed quest: start yields the first question, await-answer checks input
// against the current entry's answers.
QString TQuestReader::Process(const QString &input)
{
    QString reply;
    if (FState == qsFinished)
        return reply;
    // A sealed quest reached through this overload runs its derivation inline, on this thread.
    if (FSealed)
        return processSealed(input, QByteArray());

    TXmlDocument document;
    // The document is decoded and parsed anew on each call; a parse failure throws with reason and
    // excerpt.
    if (!LoadQuestDocument(document, decodeQuestText(FQuestText, FAnsiCodePage))) {
        const TXmlParseError &error = document.parseError();
        throw EXmlParseError(error.reason + QStringLiteral(": \n") + error.excerpt);
    }
    const TXmlNodeList entries = document.getElementsByTagName(u"quest");
    const qint32 count = entries.length();

    switch (FState) {
    // Start becomes ask and recurses once with empty input, so the first call already returns the
    // first question.
    case qsStart:
        FState = qsAsk;
        reply = Process(QString());
        break;
    case qsAsk: {
        if (count == 0)
            throw EQuestFormatError(QStringLiteral("The quest has no entries."));
        // FIndex picks the entry; after the last check below, FIndex stays below count for every
        // asked entry.
        const TXmlNode question = entries.item(FIndex).selectSingleNode(u"question");
        if (question.isNull())
            throw EQuestFormatError(QStringLiteral("Entry %1 has no \"question\" element.").arg(entryNumber(FIndex)));
        reply = question.text();
        FState = qsAwaitAnswer;
        break;
    }
    case qsAwaitAnswer: {
        const TXmlNode answersNode = entries.item(FIndex).selectSingleNode(u"answers");
        if (answersNode.isNull())
            throw EQuestFormatError(QStringLiteral("Entry %1 has no \"answers\" element.").arg(entryNumber(FIndex)));
        const TXmlNodeList answers = answersNode.selectNodes(u"answer");
        // Both sides go through normalizedAnswer, so the comparison ignores whatever that
        // normalisation removes.
        const QString typed = normalizedAnswer(input);
        for (qint32 i = 0; i < answers.length(); ++i) {
            const TXmlNode value = answers.item(i).attributes().getNamedItem(u"value");
            if (value.isNull()) {
                throw EQuestFormatError(QStringLiteral("Answer %1 of entry %2 has no \"value\" attribute.")
                                            .arg(QString::number(i + 1), entryNumber(FIndex)));
            }
            const QString accepted = normalizedAnswer(value.text());
            // A match or a wildcard advances to the next entry and recurses in ask state, so the
            // reply is the next question; break stops checking further answers.
            if (typed == accepted || isWildcard(accepted)) {
                ++FIndex;
                FState = qsAsk;
                reply = Process(input);
                break;
            }
            // Set on each mismatch and kept when nothing matches; an entry with no answer elements
            // leaves the reply empty and the state unchanged.
            reply = QStringLiteral("> Неверный ответ!!!");
        }
        break;
    }
    case qsFinished:
        break;
    }

    // Reaching the last entry finishes the quest right after its question is shown, so the last
    // entry's answers are never checked; a one-entry quest finishes on its first call.
    if (FIndex == count - 1)
        FState = qsFinished;
    return reply;
}
