/*
 * Works out which form a quest file's bytes are in and turns them into the document text, with
 * each undecodable byte reported at the line and column the loader would give it. readQuestSource
 * tries the forms in a fixed order. Wide UTF-16 or UTF-32 is refused. Base64 resource text is
 * decoded and then read as Windows-1251. Anything else is read as UTF-8 or Windows-1251, chosen by
 * the share of valid UTF-8 among the high bytes. Both readers walk their input once, moving a
 * TPlace in step with the text they append and marking in reported each text index that stands for
 * a reported byte.
 */
#include "QuestSource.h"

#include "Base64.h"
#include "CodePage.h"
#include "QuestReader.h"
#include "Utf8.h"

#include <QCoreApplication>
#include <optional>

namespace {

// True only when every byte is a Base64 letter, '=' or white space and at least one letter is
// present. An empty file, or one of blanks alone, is false and goes on to the UTF-8 test. A text
// of ASCII letters and spaces alone passes too, while the '<' of any XML markup fails it at once.
bool isBase64Text(const QByteArray &bytes)
{
    bool sawAlphabet = false;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        const bool alphabet = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')
                              || (u >= '0' && u <= '9') || u == '+' || u == '/';
        if (alphabet)
            sawAlphabet = true;
        else if (u != '=' && u != ' ' && u != '\t' && u != '\r' && u != '\n')
            return false;
    }
    return sawAlphabet;
}

// Lines and columns as the loader counts them: LF, CR LF and a lone CR end
// a line, and a column is one UTF-16 code unit.
class TPlace
{
public:
    int line() const { return FLine; }
    int column() const { return FColumn; }

    // A CR with an LF after it only widens the column, and the LF then ends the line, so CR LF
    // counts once. For "a\r\nb", the CR is at 1:2, the LF at 1:3 and 'b' at 2:1.
    void pass(char16_t unit, bool nextIsLineFeed)
    {
        if (unit == u'\n' || (unit == u'\r' && !nextIsLineFeed)) {
            ++FLine;
            FColumn = 1;
        } else {
            ++FColumn;
        }
    }

private:
    int FLine = 1;
    int FColumn = 1;
};

// The text is made only when the list keeps the finding.
template <typename MakeText>
void addError(TDiagnosticList &problems, const TPlace &place, MakeText makeText)
{
    problems.add(TSeverity::Error, place.line(), place.column(), makeText);
}

// How much of the high bytes valid UTF-8 covers.
struct TUtf8Share
{
    qsizetype valid = 0;
    qsizetype invalid = 0;

    // ASCII counts on neither side, so a pure ASCII text (invalid 0) is UTF-8. Otherwise the bytes
    // of valid multi-byte sequences must outnumber the bad ones: 12 such bytes against 2 stray
    // ones is UTF-8, while Windows-1251 Cyrillic with 0 valid against 20 bad is not.
    bool isUtf8() const { return invalid == 0 || valid > invalid; }
};

// Counts bytes, not characters: a valid two-byte sequence adds 2 to valid, a one-byte one adds
// nothing, and a failed step adds its whole length to invalid.
TUtf8Share utf8Share(const QByteArray &bytes)
{
    TUtf8Share share;
    for (qsizetype at = 0; at < bytes.size();) {
        const TUtf8Step step = utf8Step(bytes, at);
        if (step.code) {
            if (step.length > 1)
                share.valid += step.length;
        } else {
            share.invalid += step.length;
        }
        at += step.length;
    }
    return share;
}

// The UTF-32 little-endian mark is tested first because it begins with the UTF-16 little-endian
// one. Without a mark, zeros must fill at least a quarter of the pairs in one parity, while the
// other parity holds under a quarter as many. For "<q>" as 3C 00 71 00 3E 00 there are 3 pairs and
// 3 odd zeros (12 >= 3) against 0 even ones, so it is little-endian.
std::optional<TSourceForm> wideForm(const QByteArray &bytes)
{
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)) || bytes.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return TSourceForm::Utf32;
    if (bytes.startsWith("\xFF\xFE"))
        return TSourceForm::Utf16LittleEndian;
    if (bytes.startsWith("\xFE\xFF"))
        return TSourceForm::Utf16BigEndian;
    // Markup is ASCII, so UTF-16 without a mark has a zero in every other byte.
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0')
            ++(i % 2 == 0 ? evenZeros : oddZeros);
    }
    const qsizetype pairs = bytes.size() / 2;
    if (pairs >= 2 && oddZeros * 4 >= pairs && evenZeros * 4 < oddZeros)
        return TSourceForm::Utf16LittleEndian;
    if (pairs >= 2 && evenZeros * 4 >= pairs && oddZeros * 4 < evenZeros)
        return TSourceForm::Utf16BigEndian;
    return std::nullopt;
}

// The marks are tested again because wideForm may have named the form from zeros alone; the UTF-32
// little-endian mark starts with FF FE and so passes the first test.
QString marked(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4))
               ? QCoreApplication::translate("questc", "with a byte-order mark")
               : QCoreApplication::translate("questc", "without a byte-order mark");
}

// A form questc does not read, named, with why at 1:1.
TQuestSource refused(TSourceForm form, qsizetype limit, const QString &text)
{
    // The refusal goes in as a finished diagnostic; text stays empty and refused is set, so
    // questDiagnostics skips checking it.
    TQuestSource source{form, {}, TDiagnosticList(limit), {}, true};
    source.problems.add({TSeverity::Error, 1, 1, text, {}});
    return source;
}

// Sized once: a file of nothing but bad bytes must not grow it per byte.
void markReported(TQuestSource &source, qsizetype index, qsizetype size)
{
    // Stays empty while nothing is reported, so a clean file carries an empty bit array.
    if (source.reported.isEmpty())
        source.reported.resize(size);
    source.reported.setBit(index);
}

void noteNul(TQuestSource &source, const TPlace &place)
{
    addError(source.problems, place, [] { return QCoreApplication::translate("questc", "a NUL byte (0x00), which no quest text may hold"); });
}

// Skips a leading UTF-8 byte-order mark. Each bad sequence becomes one U+FFFD, is reported and
// marked, and moves the place one column without ever ending a line. A character outside the BMP
// takes two columns, since columns count UTF-16 units.
TQuestSource readUtf8(const QByteArray &bytes, qsizetype limit)
{
    TQuestSource source{TSourceForm::Utf8Xml, {}, TDiagnosticList(limit), {}, false};
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    source.text.reserve(bytes.size() - start);
    TPlace place;
    for (qsizetype at = start; at < bytes.size();) {
        const TUtf8Step step = utf8Step(bytes, at);
        if (!step.code) {
            addError(source.problems, place, [&] { return utf8Problem(bytes, at, step); });
            markReported(source, source.text.size(), bytes.size());
            source.text.append(QChar::ReplacementCharacter);
            place.pass(u'?', false);
            at += step.length;
            continue;
        }
        at += step.length;
        // The byte after this character decides whether a CR here ends the line by itself.
        const bool nextIsLineFeed = at < bytes.size() && bytes[at] == '\n';
        const char32_t code = *step.code;
        // The NUL is reported but kept in the text, so checking goes on past it.
        if (code == 0)
            noteNul(source, place);
        // Not QString::fromUcs4: it would drop a U+FEFF inside the text as
        // if it were a byte-order mark.
        if (QChar::requiresSurrogates(code)) {
            source.text.append(QChar(QChar::highSurrogate(code)));
            source.text.append(QChar(QChar::lowSurrogate(code)));
            place.pass(u'?', false);
            place.pass(u'?', false);
        } else {
            source.text.append(QChar(char16_t(code)));
            place.pass(char16_t(code), nextIsLineFeed);
        }
    }
    return source;
}

TQuestSource readWindows1251(const QByteArray &bytes, qsizetype limit)
{
    // Bytes without a Windows-1251 character come back as U+FFFD, which is what the loop looks
    // for. A byte reported as unmapped is not also tested for NUL.
    const TCodePage codePage(kResourceCodePage);
    TQuestSource source{TSourceForm::Windows1251Xml, codePage.toUnicode(bytes), TDiagnosticList(limit), {}, false};
    TPlace place;
    // One character per byte, so text and bytes share their indexes.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (source.text.at(i) == QChar::ReplacementCharacter) {
            addError(source.problems, place, [&] {
                return QCoreApplication::translate("questc", "byte %1, for which Windows-1251 has no character").arg(hexBytes(bytes.sliced(i, 1)));
            });
            markReported(source, i, bytes.size());
        } else if (bytes[i] == '\0') {
            noteNul(source, place);
        }
        place.pass(source.text.at(i).unicode(), i + 1 < bytes.size() && bytes[i + 1] == '\n');
    }
    return source;
}

QString wideName(TSourceForm form, const QByteArray &bytes)
{
    return QCoreApplication::translate("questc", "%1, %2").arg(sourceFormName(form), marked(bytes));
}

} // namespace

TQuestSource readQuestSource(const QByteArray &bytes, qsizetype limit)
{
    // The wide test comes first because UTF-16 of ASCII markup would otherwise read as UTF-8 full
    // of NUL errors. Base64 comes before UTF-8 because Base64 text is ASCII and would pass as a
    // UTF-8 document.
    if (const std::optional<TSourceForm> wide = wideForm(bytes)) {
        return refused(*wide, limit,
                       QCoreApplication::translate("questc", "the file is %1; questc reads a quest in UTF-8 or Windows-1251 "
                                      "or in the Base64 resource form: save it as UTF-8")
                           .arg(wideName(*wide, bytes)));
    }

    if (isBase64Text(bytes)) {
        const QByteArray document = decodeBase64(bytes);
        // What the decoded bytes are instead of Windows-1251, if they read as
        // something else, and what to encode from.
        std::optional<QString> other;
        QString source = QCoreApplication::translate("questc", "the source");
        if (const std::optional<TSourceForm> wide = wideForm(document)) {
            other = wideName(*wide, document);
        } else if (const TUtf8Share share = utf8Share(document); share.valid > 0 && share.isUtf8()) {
            other = QCoreApplication::translate("questc", "UTF-8");
            source = QCoreApplication::translate("questc", "the UTF-8 source");
        }
        if (other) {
            return refused(TSourceForm::Base64Resource, limit,
                           QCoreApplication::translate("questc", "the Base64 text decodes to %1, but the resource form holds "
                                          "Windows-1251: run 'questc encode' on %2 instead")
                               .arg(*other, source));
        }
        TQuestSource decoded = readWindows1251(document, limit);
        // Kept as the Base64 form so check says its positions are in the decoded document.
        decoded.form = TSourceForm::Base64Resource;
        return decoded;
    }

    if (utf8Share(bytes).isUtf8())
        return readUtf8(bytes, limit);
    return readWindows1251(bytes, limit);
}

TQuestSource readPackedQuestSource(const QByteArray &resource, qsizetype limit)
{
    // Only the text comes from the game's own decoding; problems and reported start empty, so
    // every finding later comes from checkQuestText.
    return TQuestSource{TSourceForm::Base64Resource, questDocumentText(resource), TDiagnosticList(limit), {}, false};
}

QString sourceFormName(TSourceForm form)
{
    switch (form) {
    case TSourceForm::Utf8Xml:
        return QCoreApplication::translate("questc", "UTF-8 XML");
    case TSourceForm::Windows1251Xml:
        return QCoreApplication::translate("questc", "Windows-1251 XML");
    case TSourceForm::Base64Resource:
        return QCoreApplication::translate("questc", "the Base64 resource form");
    case TSourceForm::Utf16LittleEndian:
        return QCoreApplication::translate("questc", "UTF-16 little-endian text");
    case TSourceForm::Utf16BigEndian:
        return QCoreApplication::translate("questc", "UTF-16 big-endian text");
    case TSourceForm::Utf32:
        return QCoreApplication::translate("questc", "UTF-32 text");
    }
    return {};
}
