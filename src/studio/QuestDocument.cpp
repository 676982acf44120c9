/*
 * Turns quest XML text into a TQuestDocument, writes a document back out as quest text, and opens
 * quest files or games for the studio. readQuestText loads the text with LoadQuestDocument, takes
 * each "quest" element's message and answers, and keeps the text before and after the root element
 * as prolog and epilog. It then runs writeQuest on the result and compares the output with the
 * input. If the two differ, it lists in notKept what saving would change. writeQuest builds the
 * text through TWriter, which records a TQuestPlace for each written line so that placeOfLine can
 * map a line back to an entry, field and answer.
 */
#include "QuestDocument.h"

#include "QuestFile.h"
#include "QuestReader.h"
#include "TextUtil.h"
#include "XmlDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// What the studio says about a file it reads.
class TQuestText
{
    // Gives tr() with the context TQuestText to every note and failure message below.
    Q_DECLARE_TR_FUNCTIONS(TQuestText)
};

// Written as the value of one extra answer when entry.anyAnswer is set.
const QString kWildcard = QStringLiteral("$ANY");

// Text content: only what XML needs escaped, so that a text typed with ">"
// or quotes reads back as typed.
QString escapedText(const QString &text, const QString &lineEnd)
{
    QString out;
    out.reserve(text.size() + 16);
    // "&" and "<" are always escaped. ">" is escaped only after "]]", since "]]>" may not stand in
    // content: "a]]>b" becomes "a]]&gt;b". LF becomes the layout's line end. CR becomes a
    // reference, so a lone CR in a message is not turned into a line end when read back.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>' && i >= 2 && text.at(i - 1) == u']' && text.at(i - 2) == u']')
            out += QStringLiteral("&gt;");
        else if (c == u'\n')
            out += lineEnd;
        else if (c == u'\r')
            out += QStringLiteral("&#13;");
        else
            out += c;
    }
    return out;
}

// An attribute value: blanks other than the space would be read back as
// spaces, so they are written as references.
QString escapedValue(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    // Tab, LF and CR become "&#9;", "&#10;" and "&#13;". The double quote is escaped because the
    // value is written between double quotes. ">" and "'" pass unchanged.
    for (const QChar c : value) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'"')
            out += QStringLiteral("&quot;");
        else if (c == u'\t' || c == u'\n' || c == u'\r')
            out += QStringLiteral("&#%1;").arg(c.unicode());
        else
            out += c;
    }
    return out;
}

// Builds the text together with a list that holds one place per line: FLines.at(k) belongs to line
// k + 1, which is what placeOfLine reads.
class TWriter
{
public:
    explicit TWriter(const QString &lineEnd) : FLineEnd(lineEnd) {}

    void line(const QString &text, TQuestPlace place)
    {
        FText += text;
        FText += FLineEnd;
        FLines.append(place);
    }
    // Text that may hold line ends of its own, all belonging to place.
    void block(const QString &text, TQuestPlace place)
    {
        FText += text;
        FText += FLineEnd;
        // escapedText has already turned each LF into FLineEnd, so counting FLineEnd counts the
        // lines. With CR LF, the message "a\r\nb" gives 1 + 1 = 2 places, and the appended line
        // end closes the second line.
        const qsizetype breaks = text.count(FLineEnd) + 1;
        for (qsizetype i = 0; i < breaks; ++i)
            FLines.append(place);
    }
    // Kept text, whose lines end in LF, CR LF or a lone CR.
    void raw(const QString &text, TQuestPlace place)
    {
        FText += text;
        // No line end is appended. LF, CR LF and a lone CR each count as one break, because a CR
        // followed by LF is left for the LF to count.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == u'\n' || (text.at(i) == u'\r' && (i + 1 == text.size() || text.at(i + 1) != u'\n')))
                FLines.append(place);
        }
    }

    TWrittenQuest finish()
    {
        // The line after the final line end gets an empty place; writeQuest puts the root's end
        // tag on it.
        FLines.append(TQuestPlace{});
        return {FText, FLines};
    }

private:
    QString FLineEnd;
    QString FText;
    QList<TQuestPlace> FLines;
};

} // namespace

TQuestPlace TWrittenQuest::placeOfLine(int line) const
{
    // Lines are 1-based; a line outside the list maps to an empty place.
    if (line < 1 || line > lines.size())
        return {};
    return lines.at(line - 1);
}

TWrittenQuest writeQuest(const TQuestDocument &document)
{
    const TQuestLayout &layout = document.layout;
    TWriter writer(layout.lineEnd);
    writer.raw(layout.prolog, {});
    writer.line(u'<' + layout.rootName + u'>', {});
    // Entries are written with fixed tab indentation. Every line records its entry index and
    // field, and answer lines also record the answer's index.
    for (int i = 0; i < document.entries.size(); ++i) {
        const TQuestEntry &entry = document.entries.at(i);
        writer.line(QStringLiteral("\t<quest>"), {i, TQuestField::Entry});
        writer.line(QStringLiteral("\t\t<question>"), {i, TQuestField::Message});
        writer.block(escapedText(entry.message, layout.lineEnd), {i, TQuestField::Message});
        writer.line(QStringLiteral("\t\t</question>"), {i, TQuestField::Message});
        writer.line(QStringLiteral("\t\t<answers>"), {i, TQuestField::Answers});
        for (int a = 0; a < entry.answers.size(); ++a)
            writer.line(QStringLiteral("\t\t\t<answer value = \"%1\"/>").arg(escapedValue(entry.answers.at(a))),
                        {i, TQuestField::Answer, a});
        // The wildcard always comes after the listed answers, with index answers.size(): with two
        // answers it is answer 2.
        if (entry.anyAnswer)
            writer.line(QStringLiteral("\t\t\t<answer value = \"%1\"/>").arg(kWildcard),
                        {i, TQuestField::Answer, int(entry.answers.size())});
        writer.line(QStringLiteral("\t\t</answers>"), {i, TQuestField::Answers});
        writer.line(QStringLiteral("\t</quest>"), {i, TQuestField::Entry});
    }
    // The end tag shares the open last line. Each LF in the epilog adds one empty place for the
    // line it starts.
    QString end = QStringLiteral("</") + layout.rootName + u'>';
    TWrittenQuest written = writer.finish();
    written.text += end + layout.epilog;
    for (qsizetype i = 0, n = layout.epilog.count(u'\n'); i < n; ++i)
        written.lines.append(TQuestPlace{});
    return written;
}

QByteArray questFileBytes(const TQuestDocument &document)
{
    // EF BB BF is the UTF-8 byte-order mark, kept only if the loaded file had one.
    QByteArray bytes = document.layout.byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += writeQuest(document).text.toUtf8();
    return bytes;
}

QByteArray questResourceBytes(const TQuestDocument &document)
{
    // The same written text, handed to encodeQuestResource.
    return encodeQuestResource(writeQuest(document).text);
}

namespace {

// Where the root element's start tag begins and where its end tag ends.
struct TFrame
{
    // Offset of the "<" of the root start tag; -1 when no frame was found.
    qsizetype rootStart = -1;
    // One past the ">" of the root's last end tag.
    qsizetype rootEnd = -1;
    // Set by a comment at depth above 0, that is, inside the root; comments at depth 0 sit in the
    // prolog or epilog, which are kept.
    bool comments = false;
    // Set by a CDATA section anywhere in the text.
    bool cdata = false;
};

// Scanned, not taken from QXmlStreamReader's offsets, which run ahead of
// the token they report. The text has loaded, so its prolog holds only the
// declaration, processing instructions, comments and blanks.
TFrame frameOf(const QString &text, const QString &rootName)
{
    TFrame frame;
    qsizetype at = 0;
    while (at < text.size()) {
        // Passes over blanks, byte-order marks, processing instructions and comments; the first
        // other character is taken as the root start.
        if (text.at(at).unicode() <= 32 || text.at(at) == QChar(0xFEFF)) {
            ++at;
        } else if (QStringView(text).sliced(at).startsWith(u"<?")) {
            at = text.indexOf(QStringLiteral("?>"), at) + 2;
        } else if (QStringView(text).sliced(at).startsWith(u"<!--")) {
            at = text.indexOf(QStringLiteral("-->"), at) + 3;
        } else {
            break;
        }
        if (at < 2)
            return frame;
    }
    frame.rootStart = at;
    // A root written as "<q/>" has no "</q", so the search for ">" starts at the root start:
    // "<q/>" at offset 0 gives rootEnd 4.
    const qsizetype close = text.lastIndexOf(QStringLiteral("</") + rootName);
    const qsizetype end = text.indexOf(u'>', close >= 0 ? close : at);
    frame.rootEnd = end >= 0 ? end + 1 : text.size();

    // A second pass that only sets the flags; depth counts open elements, so a comment after the
    // root's end tag is seen at depth 0.
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement)
            --depth;
        else if (token == QXmlStreamReader::Comment && depth > 0)
            frame.comments = true;
        else if (token == QXmlStreamReader::Characters && reader.isCDATA())
            frame.cdata = true;
    }
    return frame;
}

bool isBlank(const QString &text)
{
    // Blank as trimText judges it.
    return trimText(text).isEmpty();
}

bool isTextNode(const TXmlNode &node)
{
    return node.nodeType() == TXmlNodeType::Text || node.nodeType() == TXmlNodeType::CData;
}

bool questHasIgnoredParts(const TXmlNode &quest);

bool answersHaveIgnoredParts(const TXmlNode &answers)
{
    // Comments and processing instructions are neither text nor element and are passed over here;
    // comments are reported through frame.comments.
    const TXmlNodeList list = answers.childNodes();
    for (qint32 a = 0; a < list.length(); ++a) {
        const TXmlNode answer = list.item(a);
        if (isTextNode(answer) && !isBlank(answer.nodeValue()))
            return true;
        if (answer.nodeType() != TXmlNodeType::Element)
            continue;
        if (answer.nodeName() != u"answer" || answer.childNodes().length() > 0)
            return true;
        const TXmlNamedNodeMap attributes = answer.attributes();
        // Only a lone "value" attribute passes: <answer value="x" id="1"/> has two and counts as
        // ignored. An answer with no attributes passes here, and readQuestText reports it
        // separately.
        if (attributes.length() > 1 || (attributes.length() == 1 && attributes.item(0).nodeName() != u"value"))
            return true;
    }
    return false;
}

// Elements other than the ones the game reads, attributes other than
// value, text between them.
bool questHasIgnoredParts(const TXmlNode &quest)
{
    if (quest.attributes().length() > 0)
        return true;
    bool question = false;
    bool answers = false;
    const TXmlNodeList parts = quest.childNodes();
    for (qint32 p = 0; p < parts.length(); ++p) {
        const TXmlNode part = parts.item(p);
        if (isTextNode(part) && !isBlank(part.nodeValue()))
            return true;
        if (part.nodeType() != TXmlNodeType::Element)
            continue;
        // getElementsByTagName also lists a nested quest as an entry of its own, so its parts are
        // checked as well.
        if (part.nodeName() == u"quest") {
            // A nested entry is read after this one; it is written so.
            if (questHasIgnoredParts(part))
                return true;
        } else if (part.attributes().length() > 0) {
            return true;
        } else if (part.nodeName() == u"question" && !question) {
            question = true;
            const TXmlNodeList inside = part.childNodes();
            for (qint32 i = 0; i < inside.length(); ++i) {
                // The question's text() takes the text of a nested element, but its tags are lost,
                // because the message is written as plain text.
                if (inside.item(i).nodeType() == TXmlNodeType::Element)
                    return true;
            }
        } else if (part.nodeName() == u"answers" && !answers) {
            answers = true;
            if (answersHaveIgnoredParts(part))
                return true;
        } else {
            return true;
        }
    }
    return false;
}

// Everything the game skips from the root down: root attributes, non-blank text, non-quest
// elements and the ignored parts of each quest.
bool rootHasIgnoredParts(const TXmlNode &root)
{
    if (root.attributes().length() > 0)
        return true;
    const TXmlNodeList children = root.childNodes();
    for (qint32 i = 0; i < children.length(); ++i) {
        const TXmlNode child = children.item(i);
        if (isTextNode(child) && !isBlank(child.nodeValue()))
            return true;
        if (child.nodeType() == TXmlNodeType::Element
            && (child.nodeName() != u"quest" || questHasIgnoredParts(child)))
            return true;
    }
    return false;
}

QString dominantLineEnd(const QString &text, bool *mixed)
{
    // lf and cr count only the LFs and CRs that are not part of a CR LF. mixed is true when more
    // than one of the three kinds occurs.
    const qsizetype crlf = text.count(QStringLiteral("\r\n"));
    const qsizetype lf = text.count(u'\n') - crlf;
    const qsizetype cr = text.count(u'\r') - crlf;
    *mixed = (crlf > 0) + (lf > 0) + (cr > 0) > 1;
    // CR LF is chosen only if it outnumbers lone LFs: 3 CR LF and 2 LF give CR LF, and a tie gives
    // LF. A lone CR is never chosen.
    return crlf > lf ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

} // namespace

TQuestOpened readQuestText(const QString &text, TSourceForm form, bool byteOrderMark)
{
    TQuestOpened opened;
    opened.text = text;
    TXmlDocument xml;
    // On a failed load, loaded stays false and only the text is set.
    if (!LoadQuestDocument(xml, text))
        return opened;
    opened.loaded = true;

    TQuestDocument &document = opened.document;
    TQuestLayout &layout = document.layout;
    layout.rootName = xml.documentElement().nodeName();
    const TFrame frame = frameOf(text, layout.rootName);
    bool mixedLineEnds = false;
    layout.lineEnd = dominantLineEnd(text, &mixedLineEnds);
    layout.byteOrderMark = byteOrderMark;
    // A frame position of -1 leaves the prolog or the epilog empty.
    layout.prolog = text.first(qMax<qsizetype>(frame.rootStart, 0));
    layout.epilog = frame.rootEnd >= 0 ? text.sliced(frame.rootEnd) : QString();

    QStringList &notKept = opened.notKept;
    // The declaration names the encoding the file is saved in.
    if (form != TSourceForm::Utf8Xml) {
        // Keeps the quote character: encoding='windows-1251' becomes encoding='UTF-8'.
        static const QRegularExpression declared(QStringLiteral("(<\\?xml[^>]*encoding\\s*=\\s*)([\"'])[^\"']*\\2"));
        const QString before = layout.prolog;
        layout.prolog.replace(declared, QStringLiteral("\\1\\2UTF-8\\2"));
        if (layout.prolog != before)
            notKept << TQuestText::tr("The XML declaration names the encoding UTF-8, in which the studio saves.");
    }

    // Includes nested quests, in document order, but never the root itself.
    const TXmlNodeList entries = xml.getElementsByTagName(u"quest");
    for (qint32 i = 0; i < entries.length(); ++i) {
        const TXmlNode node = entries.item(i);
        const int number = i + 1;
        TQuestEntry entry;
        const TXmlNode question = node.selectSingleNode(u"question");
        if (question.isNull())
            notKept << TQuestText::tr("Entry %1 has no message (no \"question\" element); it is saved with an empty one.").arg(number);
        else
            entry.message = trimText(question.text());
        const TXmlNode answers = node.selectSingleNode(u"answers");
        // The last entry gets no note for a missing "answers" element.
        if (answers.isNull() && i + 1 < entries.length())
            notKept << TQuestText::tr("Entry %1 has no \"answers\" element; it is saved with an empty list of answers.").arg(number);
        const TXmlNodeList list = answers.isNull() ? TXmlNodeList() : answers.selectNodes(u"answer");
        for (qint32 a = 0; a < list.length(); ++a) {
            const TXmlNode value = list.item(a).attributes().getNamedItem(u"value");
            if (value.isNull()) {
                notKept << TQuestText::tr("Answer %1 of entry %2 has no \"value\" attribute and is left out.").arg(a + 1).arg(number);
                continue;
            }
            // Several wildcard answers collapse into one anyAnswer flag, which is written after
            // the other answers.
            if (isWildcard(normalizedAnswer(value.text())))
                entry.anyAnswer = true;
            else
                entry.answers << value.text();
        }
        document.entries << entry;
    }

    const QString written = writeQuest(document).text;
    // True only when rewriting gives back the same text character for character. Then only the
    // notes so far and the form note are returned.
    opened.exact = written == text;
    // Prepended, so the note about the file's form comes first.
    if (form == TSourceForm::Windows1251Xml)
        notKept.prepend(TQuestText::tr("The file is in Windows-1251; the studio saves it in UTF-8, which the game reads the same."));
    else if (form == TSourceForm::Base64Resource)
        notKept.prepend(TQuestText::tr("The file is in the Base64 resource form; the studio saves the quest as its source, in UTF-8."));
    if (opened.exact)
        return opened;
    if (frame.comments)
        notKept << TQuestText::tr("Comments inside the quest are not kept (those before and after it are).");
    if (frame.cdata)
        notKept << TQuestText::tr("CDATA sections are saved as ordinary text.");
    if (mixedLineEnds)
        notKept << TQuestText::tr("The file mixes line ends; all are saved as %1.")
                       .arg(layout.lineEnd == u"\r\n" ? QStringLiteral("CR LF") : QStringLiteral("LF"));
    if (rootHasIgnoredParts(xml.documentElement()))
        notKept << TQuestText::tr("Parts of the file that the game never reads (other elements, attributes, text between "
                      "them) are not kept.");
    // Always added when the text is not exact.
    notKept << TQuestText::tr("The layout (indentation, blank lines, spaces inside tags, how characters are written) is "
                  "saved in the studio's own form; the game plays the quest the same.");
    return opened;
}

TQuestFileOpened openQuestBytes(const QByteArray &bytes)
{
    TQuestFileOpened result;
    const TQuestSource source = readQuestSource(bytes);
    result.problems = source.problems;
    // The failure is the text of the first kept problem, or empty when none was kept.
    if (source.refused) {
        const QList<TDiagnostic> kept = source.problems.kept();
        result.failure = kept.isEmpty() ? QString() : kept.first().text;
        return result;
    }
    // The byte-order mark counts only for UTF-8 XML.
    result.opened = readQuestText(source.text, source.form,
                                  source.form == TSourceForm::Utf8Xml && bytes.startsWith("\xEF\xBB\xBF"));
    return result;
}

TQuestFileOpened openQuestFile(const QString &fileName)
{
    TQuestFileOpened result;
    const TQuestFileRead read = readQuestOrGame(fileName);
    if (!read.failure.isEmpty()) {
        result.failure = read.failure;
        return result;
    }
    if (read.builtIn) {
        result.failure = TQuestText::tr("This game has no packed quest: it plays the quest built into it, which only the game itself shows.");
        return result;
    }
    if (read.source.refused) {
        const QList<TDiagnostic> kept = read.source.problems.kept();
        result.failure = kept.isEmpty() ? QString() : kept.first().text;
        return result;
    }
    result.game = read.game;
    result.problems = read.source.problems;
    // The mark is in the file's bytes; a game is never a quest with one.
    bool mark = false;
    // The file is opened a second time to read its first three bytes; if it does not open, mark
    // stays false.
    if (!read.game && read.source.form == TSourceForm::Utf8Xml) {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            mark = file.read(3) == QByteArrayView("\xEF\xBB\xBF");
    }
    result.opened = readQuestText(read.source.text, read.source.form, mark);
    // Prepended, so the game note comes before the form note.
    if (read.game)
        result.opened.notKept.prepend(TQuestText::tr("This is the quest packed into a game; the studio saves it as a quest source, and the game is not changed."));
    return result;
}

TDiagnosticList questFindings(const QString &text)
{
    // Checks the text with checkQuestText and returns its findings.
    return checkQuestText(text);
}
