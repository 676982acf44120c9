#include "XmlGuards.h"

#include <algorithm>

const QString kNoDocumentType = QStringLiteral("Document type declarations are not supported.");

namespace {

// Where a document type declaration starts in the prolog, or -1. The reader
// would expand parameter entities while it reads the declaration, before it
// reports it; looking ahead refuses it before anything is expanded.
qsizetype findDocumentType(QStringView text)
{
    static constexpr QStringView kDocType = u"<!DOCTYPE";
    // The reader passes over a byte-order mark at the start.
    qsizetype pos = text.startsWith(QChar(QChar::ByteOrderMark)) ? 1 : 0;
    for (;;) {
        while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t' || text[pos] == u'\r' || text[pos] == u'\n'))
            ++pos;
        const QStringView rest = text.sliced(pos);
        QStringView closing;
        qsizetype from = 0;
        if (rest.startsWith(u"<!--")) {
            closing = u"-->";
            from = 4;
        } else if (rest.startsWith(u"<?")) {
            closing = u"?>";
            from = 2;
        } else {
            return rest.startsWith(kDocType) ? pos : -1;
        }
        const qsizetype close = rest.indexOf(closing, from);
        if (close < 0)
            return -1;  // unterminated: the reader reports it
        pos += close + closing.size();
    }
}

// The reader compares every attribute of a start tag with each one before
// it: a tag with 1 MiB of attributes takes half a minute. A quest needs one
// attribute a tag; a few hundred keep the cost of any text below a tenth of
// a second.
constexpr qsizetype kMaxAttributes = 256;

// Where reading stops in the first start tag that has more than
// kMaxAttributes attributes (just past the "=" of the one too many), or -1.
// Every attribute of a tag the reader accepts has an "=" outside quotes;
// comments, CDATA sections and processing instructions are passed over as
// the reader passes over them. Each character is looked at once. tagStart
// gets where the tag begins.
qsizetype findCrowdedTag(QStringView text, qsizetype &tagStart)
{
    const auto skipPast = [text](qsizetype from, QStringView closing) {
        const qsizetype close = text.indexOf(closing, from);
        return close < 0 ? text.size() : close + closing.size();
    };
    qsizetype pos = 0;
    while ((pos = text.indexOf(u'<', pos)) >= 0) {
        const QStringView rest = text.sliced(pos);
        if (rest.startsWith(u"<!--")) {
            pos = skipPast(pos + 4, u"-->");
        } else if (rest.startsWith(u"<![CDATA[")) {
            pos = skipPast(pos + 9, u"]]>");
        } else if (rest.startsWith(u"<?")) {
            pos = skipPast(pos + 2, u"?>");
        } else if (rest.startsWith(u"</") || rest.startsWith(u"<!")) {
            pos += 2;
        } else {
            tagStart = pos;
            qsizetype attributes = 0;
            char16_t quote = 0;
            for (++pos; pos < text.size(); ++pos) {
                const char16_t ch = text[pos].unicode();
                if (quote) {
                    if (ch == quote)
                        quote = 0;
                } else if (ch == u'"' || ch == u'\'') {
                    quote = ch;
                } else if (ch == u'=') {
                    if (++attributes > kMaxAttributes)
                        return pos + 1;
                } else if (ch == u'>' || ch == u'<') {
                    break;  // a "<" is the reader's error, or the next tag
                }
            }
        }
    }
    return -1;
}

} // namespace

std::optional<TXmlGuardHit> findGuardHit(QStringView text)
{
    std::optional<TXmlGuardHit> hit;
    // The declaration can only stand in the prolog, before any start tag.
    if (const qsizetype docType = findDocumentType(text); docType >= 0)
        hit = TXmlGuardHit{docType, docType + 9, kNoDocumentType};  // past "<!DOCTYPE"
    // Each attribute has its "=", so a text with few of them has no crowded
    // tag, and the tag by tag look is spared.
    if (std::count(text.begin(), text.end(), u'=') <= kMaxAttributes)
        return hit;
    qsizetype tagStart = 0;
    if (const qsizetype crowded = findCrowdedTag(text, tagStart); crowded >= 0 && (!hit || tagStart < hit->readUpTo)) {
        hit = TXmlGuardHit{tagStart, crowded,
                           QStringLiteral("A start tag has more than %1 attributes.").arg(kMaxAttributes)};
    }
    return hit;
}
