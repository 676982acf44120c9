/*
 * Checks the text of a quest document and reports what it finds as diagnostics placed by line and
 * column. checkQuestText first looks for characters with no Windows-1251 form across the raw text,
 * skipping places already flagged in the bit array it is given, and then loads the document. If
 * loading succeeds, checkStructure walks each "quest" entry and its question and answers, and
 * checkAnswers runs the per-answer checks: mixed scripts, characters players do not type,
 * non-Russian letters, "ё", duplicates and wildcards. If loading fails, the loader's reason is
 * reported with notes that explain common XML slips. TDiagnosticList counts every finding by
 * severity but keeps only the earliest ones by place, up to its limit.
 */
#include "QuestCheck.h"

#include "CodePage.h"
#include "QuestReader.h"
#include "TextUtil.h"
#include "XmlDocument.h"


#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// Narrows the loader's qint64 positions to int and leaves the list of related notes empty.
TDiagnostic at(TSeverity severity, qint64 line, qint64 column, const QString &text)
{
    return {severity, static_cast<int>(line), static_cast<int>(column), text, {}};
}

// Takes its place from the line and column the node records.
TDiagnostic at(TSeverity severity, const TXmlNode &node, const QString &text)
{
    return at(severity, node.line(), node.column(), text);
}

// A control character of the text (a NUL) would show as nothing at all.
QString visible(const QString &text)
{
    QString shown;
    for (const QChar ch : text) {
        // Each code below 0x20 except a tab becomes two upper-case hex digits, so a NUL shows as
        // "\x00" and a line feed as "\x0A"; every other character is copied as it is.
        if (ch.unicode() < 0x20 && ch != u'\t')
            shown += QStringLiteral("\\x") + QStringLiteral("%1").arg(ch.unicode(), 2, 16, QChar(u'0')).toUpper();
        else
            shown += ch;
    }
    return shown;
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// An answer on one line of the report, whatever line breaks it holds.
QString shownAnswer(const QString &value)
{
    return quoted(visible(value));
}

// Characters that would turn into "?" in the resource. Positions count
// UTF-16 code units as the loader's do, so both kinds of finding agree.
void checkCodePage(const QString &text, const QBitArray &reported, TDiagnosticList &diagnostics)
{
    // The code page object is built on each call, and findUnencodable reports every miss through
    // the callback below.
    const TCodePage codePage(kResourceCodePage);
    // The place of text.at(passed); misses come in order, so the text is
    // walked once.
    qsizetype passed = 0;
    int line = 1;
    int column = 1;
    // The callback gets the index of a miss and its width in code units, which is 2 when a
    // surrogate pair is to be combined into one code point.
    codePage.findUnencodable(text, [&](qsizetype index, qsizetype width) {
        for (; passed < index; ++passed) {
            const QChar c = text.at(passed);
            if (c == u'\n' || (c == u'\r' && (passed + 1 == text.size() || text.at(passed + 1) != u'\n'))) {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // A place already reported is skipped only after the walk above, so `passed`, line and
        // column stay correct for the misses that follow.
        if (index < reported.size() && reported.testBit(index))
            return;
        diagnostics.add(TSeverity::Error, line, column, [&] {
            const QStringView character = QStringView(text).sliced(index, width);
            // The hex is padded to at least four digits: a code of 0xA5 is shown as "U+00A5",
            // while a five-digit code stays as it is.
            const char32_t code = width == 2 ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                                             : character.at(0).unicode();
            const QString hex = QString::number(static_cast<uint>(code), 16).toUpper();
            return QCoreApplication::translate("questc", "character U+%1 %2 has no Windows-1251 form")
                .arg(hex.rightJustified(4, u'0'), quoted(character.toString()));
        });
    });
}

bool isCyrillic(QChar ch)
{
    // Takes any letter of the Cyrillic script, not only Russian letters, so "і" counts as well.
    return ch.script() == QChar::Script_Cyrillic;
}

// The only Latin letters Windows-1251 has; any other is an error already.
bool isLatin(QChar ch)
{
    // Only ASCII letters count, so a Latin letter with a diacritic is neither Latin nor Cyrillic
    // to the checks that use this.
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

QString codePoint(QChar ch)
{
    // Formats one UTF-16 code unit, padded to four upper-case hex digits.
    return QStringLiteral("U+%1").arg(QString::number(ch.unicode(), 16).toUpper().rightJustified(4, u'0'));
}

// Letters with a twin of the same shape in the other script: "сухарь"
// typed with a Latin c, y, x, a and p looks right.
bool hasTwin(QChar ch)
{
    // Latin letters with a Cyrillic look-alike, the Cyrillic look-alikes themselves, and Cyrillic
    // letters of other languages that look Latin. The string is built once, on the first call.
    static const QString twins = QStringLiteral("aceopxyABCEHKMOPTXY"
                                                "асеорхуАВСЕНКМОРТХУ"
                                                "іјѕІЈЅ");
    return twins.contains(ch);
}

// A word of Cyrillic and Latin letters together (a Latin "o" in "кoт") can
// never be typed on one keyboard layout. The word is taken to be written in
// the script of its letters without a twin of the other script (the "ь" of
// "cyxapь"), else in the script it has more letters of, else in Cyrillic;
// the letters of the other script are named, with their places in the
// value (from 1).
void checkMixedScripts(const TXmlNode &answer, const QString &value, qint32 entry, TDiagnosticList &diagnostics)
{
    // A word starts at a letter and goes on through letters and digits; anything else between
    // words is stepped over one character at a time.
    for (qsizetype start = 0; start < value.size();) {
        if (!value.at(start).isLetter()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        qsizetype cyrillic = 0;
        qsizetype latin = 0;
        bool onlyCyrillic = false;
        bool onlyLatin = false;
        // The counts decide ties, and the two flags record whether the word holds any letter that
        // can only belong to one script.
        for (; end < value.size() && value.at(end).isLetterOrNumber(); ++end) {
            const QChar ch = value.at(end);
            cyrillic += isCyrillic(ch);
            latin += isLatin(ch);
            onlyCyrillic = onlyCyrillic || (isCyrillic(ch) && !hasTwin(ch));
            onlyLatin = onlyLatin || (isLatin(ch) && !hasTwin(ch));
        }
        if (cyrillic > 0 && latin > 0) {
            // If exactly one of the flags is set, the other script's letters are named. Otherwise
            // the Latin letters are named when they are no more than the Cyrillic ones. In "кoт"
            // the "к" has no twin, so onlyCyrillic is set and the Latin "o" is named, at position
            // 2.
            const bool nameLatin = onlyCyrillic != onlyLatin ? onlyCyrillic : latin <= cyrillic;
            QStringList letters;
            for (qsizetype i = start; i < end; ++i) {
                const QChar ch = value.at(i);
                // Positions are counted in the whole value from 1, not within the word.
                if (nameLatin ? isLatin(ch) : isCyrillic(ch))
                    letters << QCoreApplication::translate("questc", "\"%1\" (%2) at position %3").arg(ch).arg(codePoint(ch)).arg(i + 1);
            }
            diagnostics.add(at(TSeverity::Warning, answer,
                              QCoreApplication::translate("questc", "answer %1 of entry %2 mixes Latin and Cyrillic letters in the word %3: "
                                             "%4 %5; no player can type it on one keyboard layout")
                                  .arg(shownAnswer(value))
                                  .arg(entry)
                                  .arg(quoted(value.mid(start, end - start)),
                                       nameLatin ? (letters.size() == 1 ? QCoreApplication::translate("questc", "Latin letter")
                                                                        : QCoreApplication::translate("questc", "Latin letters"))
                                                 : (letters.size() == 1 ? QCoreApplication::translate("questc", "Cyrillic letter")
                                                                        : QCoreApplication::translate("questc", "Cyrillic letters")),
                                       letters.join(QStringLiteral(", ")))));
        }
        // Resumes at the first character after the word, which is not a letter or digit.
        start = end;
    }
}

// What a player types instead of a character the keyboard does not give,
// or that no one types by intent. The reader only trims blanks and control
// characters at the ends and lower-cases, so each of these inside an answer
// stops the plainly typed form.
struct TUntypable
{
    // The UTF-16 code of the character, matched against each code unit of the answer.
    char16_t code;
    // A translation key; it is translated only when a finding is reported.
    const char *name;
    // What a player types in its place; for a soft hyphen that is nothing at all.
    const char16_t *typed;
};

// Searched one entry at a time for each character inside an answer.
constexpr TUntypable kUntypable[] = {
    {u'\t', QT_TRANSLATE_NOOP("questc", "a tab"), u" "},
    {u'\n', QT_TRANSLATE_NOOP("questc", "a line break"), u" "},
    {u'\r', QT_TRANSLATE_NOOP("questc", "a line break"), u" "},
    {u'\u00A0', QT_TRANSLATE_NOOP("questc", "a no-break space"), u" "},
    {u'\u00AD', QT_TRANSLATE_NOOP("questc", "a soft hyphen"), u""},
    {u'\u2013', QT_TRANSLATE_NOOP("questc", "an en dash"), u"-"},
    {u'\u2014', QT_TRANSLATE_NOOP("questc", "an em dash"), u"-"},
    {u'\u2026', QT_TRANSLATE_NOOP("questc", "an ellipsis"), u"..."},
    {u'\u00AB', QT_TRANSLATE_NOOP("questc", "a typographic quotation mark"), u"\""},
    {u'\u00BB', QT_TRANSLATE_NOOP("questc", "a typographic quotation mark"), u"\""},
    {u'\u201C', QT_TRANSLATE_NOOP("questc", "a typographic quotation mark"), u"\""},
    {u'\u201D', QT_TRANSLATE_NOOP("questc", "a typographic quotation mark"), u"\""},
    {u'\u201E', QT_TRANSLATE_NOOP("questc", "a typographic quotation mark"), u"\""},
    {u'\u2018', QT_TRANSLATE_NOOP("questc", "a typographic apostrophe"), u"'"},
    {u'\u2019', QT_TRANSLATE_NOOP("questc", "a typographic apostrophe"), u"'"},
};

bool isDigit(QChar ch)
{
    // Takes ASCII digits only, used to tell a digit of a number from a zero standing for a letter.
    return ch >= u'0' && ch <= u'9';
}

// The letters of the Russian alphabet; other Cyrillic letters (the
// Ukrainian "і") are not on the Russian keyboard layout.
bool isRussian(QChar ch)
{
    // Russian lower-case "а" to "я" form one contiguous range with no "ё" inside it, so "ё" and
    // "Ё" are tested on their own.
    return (ch >= u'а' && ch <= u'я') || (ch >= u'А' && ch <= u'Я') || ch == u'ё' || ch == u'Ё';
}

// Characters inside an answer that a player does not type, named with their
// codes and places in the value (from 1), beside the form a player types.
// Nothing is said when that form is listed as well.
void checkUntypable(const TXmlNode &answer, const QString &value, qint32 entry,
                    const std::function<bool(const QString &)> &listed, TDiagnosticList &diagnostics)
{
    // The reader trims the ends itself; the trimmed text starts with the
    // first character it keeps, so its first occurrence is its place.
    const QString trimmed = trimText(value);
    // In "  кот " the trimmed "кот" begins at 2, so indexes 2 to 4 are examined. An empty trimmed
    // text gives an empty range, so nothing is examined.
    const qsizetype begin = trimmed.isEmpty() ? 0 : value.indexOf(trimmed);
    const qsizetype end = begin + trimmed.size();

    QStringList found;
    QString typed;
    // Builds the typed form while the value is scanned: each untypable character is replaced, and
    // every other character is kept.
    for (qsizetype i = begin; i < end; ++i) {
        const QChar ch = value.at(i);
        const auto untypable = std::find_if(std::cbegin(kUntypable), std::cend(kUntypable),
                                            [ch](const TUntypable &u) { return u.code == ch.unicode(); });
        if (untypable != std::cend(kUntypable)) {
            found << QCoreApplication::translate("questc", "%1 (%2) at position %3")
                         .arg(QCoreApplication::translate("questc", untypable->name), codePoint(ch))
                         .arg(i + 1);
            typed += QStringView(untypable->typed);
            continue;
        }
        // A run of spaces is reported once, at its first space. In "а  б" that is position 2; the
        // space at index 2 follows another space, so it is not reported again. The spaces
        // themselves stay in the typed form.
        if (ch == u' ' && i + 1 < end && value.at(i + 1) == u' ' && (i == begin || value.at(i - 1) != u' ')) {
            found << QCoreApplication::translate("questc", "spaces in a row at position %1").arg(i + 1);
        } else if (ch == u'0') {
            // "к0т": a zero for the letter О among Cyrillic letters, not a digit of a number.
            const QChar before = i > begin ? value.at(i - 1) : QChar();
            const QChar after = i + 1 < end ? value.at(i + 1) : QChar();
            // A zero counts only beside a Cyrillic letter and never beside a digit: "к0т" is
            // reported, but "10к" is not. It becomes "О" if either neighbour is upper-case.
            if ((isCyrillic(before) || isCyrillic(after)) && !isDigit(before) && !isDigit(after)) {
                found << QCoreApplication::translate("questc", "the digit 0 among Cyrillic letters (%1) at position %2")
                             .arg(codePoint(ch))
                             .arg(i + 1);
                typed += before.isUpper() || after.isUpper() ? u'О' : u'о';
                continue;
            }
        }
        typed += ch;
    }
    // With nothing found there is no other typed form to compare.
    if (found.isEmpty())
        return;
    // simplified() trims the ends and turns each run of whitespace into one space. The result is
    // then normalized just as listed answers are, so it can be looked up among their compared
    // forms.
    typed = typed.simplified();
    // Any listing counts as a match, including an answer that is itself only a duplicate.
    if (listed(normalizedAnswer(typed)))
        return;
    diagnostics.add(at(TSeverity::Warning, answer,
                       QCoreApplication::translate("questc", "answer %1 of entry %2 holds what players do not type: %3; "
                                                             "a player who types %4 is not accepted")
                           .arg(shownAnswer(value))
                           .arg(entry)
                           .arg(found.join(QStringLiteral(", ")), quoted(typed))));
}

// Cyrillic letters outside the Russian alphabet in a word with Russian
// letters ("мір" with the Ukrainian "і") have no key on the Russian layout.
void checkNonRussianLetters(const TXmlNode &answer, const QString &value, qint32 entry, TDiagnosticList &diagnostics)
{
    // Unlike checkMixedScripts, a word here may start with a digit.
    for (qsizetype start = 0; start < value.size();) {
        if (!value.at(start).isLetterOrNumber()) {
            ++start;
            continue;
        }
        qsizetype end = start;
        bool russian = false;
        QStringList letters;
        for (; end < value.size() && value.at(end).isLetterOrNumber(); ++end) {
            const QChar ch = value.at(end);
            russian = russian || isRussian(ch);
            // Positions are counted in the whole value from 1.
            if (isCyrillic(ch) && ch.isLetter() && !isRussian(ch))
                letters << QCoreApplication::translate("questc", "\"%1\" (%2) at position %3").arg(ch).arg(codePoint(ch)).arg(end + 1);
        }
        // Only a word that also holds a Russian letter is reported; a word made only of other
        // Cyrillic letters passes.
        if (russian && !letters.isEmpty()) {
            diagnostics.add(at(TSeverity::Warning, answer,
                               QCoreApplication::translate("questc", "answer %1 of entry %2 has letters that are not Russian in the word %3: "
                                                                     "%4; the Russian keyboard layout has no key for them")
                                   .arg(shownAnswer(value))
                                   .arg(entry)
                                   .arg(quoted(value.mid(start, end - start)), letters.join(QStringLiteral(", ")))));
        }
        start = end;
    }
}

void checkAnswers(const TXmlNode &answers, qint32 entry, TDiagnosticList &diagnostics)
{
    // Only element children are looked at, so text and comments among the answers pass without a
    // word.
    const TXmlNodeList children = answers.childNodes();
    for (qint32 i = 0; i < children.length(); ++i) {
        const TXmlNode child = children.item(i);
        if (child.nodeType() == TXmlNodeType::Element && child.nodeName() != u"answer") {
            diagnostics.add(at(TSeverity::Warning, child,
                              QCoreApplication::translate("questc", "element %1 in the answers of entry %2 is not an \"answer\" and is ignored")
                                  .arg(quoted(child.nodeName()))
                                  .arg(entry)));
        }
    }

    const TXmlNodeList list = answers.selectNodes(u"answer");
    // With no answer elements at all, none of the checks below are made.
    if (list.length() == 0) {
        diagnostics.add(at(TSeverity::Error, answers,
                          QCoreApplication::translate("questc", "entry %1 accepts no answer, so the player can never leave it")
                              .arg(entry)));
        return;
    }

    // The answer element, its "value" attribute as written, and the normalized form used for
    // comparison.
    struct TValue
    {
        TXmlNode node;
        QString written;
        QString compared;
    };
    QList<TValue> values;
    for (qint32 i = 0; i < list.length(); ++i) {
        const TXmlNode answer = list.item(i);
        const TXmlNode value = answer.attributes().getNamedItem(u"value");
        // An answer with no value is left out of `values`, so it plays no part in the duplicate,
        // wildcard or "ё" checks.
        if (value.isNull()) {
            diagnostics.add(at(TSeverity::Error, answer,
                              QCoreApplication::translate("questc", "answer %1 of entry %2 has no \"value\" attribute")
                                  .arg(i + 1)
                                  .arg(entry)));
            continue;
        }
        const QString compared = normalizedAnswer(value.text());
        // An empty answer is still listed and checked further, since an input of blanks can match
        // it.
        if (compared.isEmpty()) {
            diagnostics.add(at(TSeverity::Warning, answer,
                              QCoreApplication::translate("questc", "answer %1 of entry %2 is empty; only an input of blanks matches it")
                                  .arg(i + 1)
                                  .arg(entry)));
        }
        // Mixed scripts are checked for every listing, duplicates and answers under a wildcard
        // included.
        checkMixedScripts(answer, value.text(), entry, diagnostics);
        values.append({answer, value.text(), compared});
    }

    // Under a wildcard every input is accepted, so what a player types there
    // makes no difference; a duplicate is said once, at its first listing.
    const bool wildcard = std::any_of(values.cbegin(), values.cend(),
                                      [](const TValue &v) { return isWildcard(v.compared); });
    // Each compared form with the index of its first listing: a quest may
    // list many thousands of answers, so none is sought by a walk.
    QHash<QString, qsizetype> firstOf;
    // Holds the first listing of each compared form. It stays empty under a wildcard, which skips
    // the untypable, non-Russian and "ё" checks.
    QList<TValue> distinct;
    // For "Кот", "кот", "пёс", if both of the first two normalize to "кот", firstOf holds "кот" at
    // 0 and "пёс" at 2, and the second listing is found below as a duplicate.
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!firstOf.contains(values.at(i).compared)) {
            firstOf.insert(values.at(i).compared, i);
            if (!wildcard)
                distinct.append(values.at(i));
        }
    }
    // Looks up every compared form in firstOf, not only the distinct first listings kept in
    // `distinct`.
    const auto listed = [&firstOf](const QString &compared) { return firstOf.contains(compared); };

    for (const TValue &value : distinct) {
        checkUntypable(value.node, value.written, entry, listed, diagnostics);
        checkNonRussianLetters(value.node, value.written, entry, diagnostics);
    }

    // Players type е for ё; the rule compares letters exactly.
    for (const TValue &value : distinct) {
        // Only the lower-case "ё" is sought here, since the compared form has already been
        // normalized.
        if (!value.compared.contains(u'ё'))
            continue;
        const QString plain = QString(value.compared).replace(u'ё', u'е');
        if (!listed(plain)) {
            // The form shown to the author keeps the case of the written value, with both "ё" and
            // "Ё" replaced.
            const QString typed = QString(value.written).replace(u'ё', u'е').replace(u'Ё', u'Е');
            diagnostics.add(at(TSeverity::Note, value.node,
                              QCoreApplication::translate("questc", "answer %1 of entry %2 is written with \"ё\"; a player who types %3 "
                                             "is not accepted: list %3 as well if it should be")
                                  .arg(shownAnswer(value.written))
                                  .arg(entry)
                                  .arg(quoted(typed))));
        }
    }

    // With "$ANY", "да", "да" listed, the first "да" gets a note that it makes no difference and
    // the second a duplicate warning pointing at the first. The wildcard itself gets nothing.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const TValue &value = values.at(i);
        const auto first = values.cbegin() + firstOf.value(value.compared);
        if (first != values.cbegin() + i) {
            TDiagnostic twice = at(TSeverity::Warning, value.node,
                                   QCoreApplication::translate("questc", "answer %1 of entry %2 is listed twice")
                                       .arg(shownAnswer(value.written))
                                       .arg(entry));
            twice.related << at(TSeverity::Note, first->node,
                                QCoreApplication::translate("questc", "first listed here as %1").arg(shownAnswer(first->written)));
            diagnostics.add(twice);
        } else if (wildcard && !isWildcard(value.compared)) {
            diagnostics.add(at(TSeverity::Note, value.node,
                              QCoreApplication::translate("questc", "answer %1 makes no difference: entry %2 accepts any answer")
                                  .arg(shownAnswer(value.written))
                                  .arg(entry)));
        }
    }
}

// The last entry only shows its message; its answers are never examined,
// which a single "$ANY" says plainly.
void checkLastAnswers(const TXmlNode &answers, TDiagnosticList &diagnostics)
{
    // An entry with no answers, or with exactly one wildcard answer, gets no note. Any other list
    // gets one, even a single answer that has no value.
    const TXmlNodeList list = answers.selectNodes(u"answer");
    if (list.length() == 0)
        return;
    if (list.length() == 1) {
        const TXmlNode value = list.item(0).attributes().getNamedItem(u"value");
        if (!value.isNull() && isWildcard(normalizedAnswer(value.text())))
            return;
    }
    diagnostics.add(at(TSeverity::Note, answers,
                      QCoreApplication::translate("questc", "the answers of the last entry are never examined: the quest ends with its message")));
}

void checkStructure(const TXmlDocument &document, TDiagnosticList &diagnostics)
{
    // Entries are numbered from 1 in the order the list returns them, and the last of them is the
    // one treated as the end of the quest.
    const TXmlNodeList entries = document.getElementsByTagName(u"quest");
    if (entries.length() == 0) {
        diagnostics.add(at(TSeverity::Error, document.documentElement(),
                          QCoreApplication::translate("questc", "the quest has no entries: no \"quest\" element below the root")));
        return;
    }

    for (qint32 i = 0; i < entries.length(); ++i) {
        const TXmlNode entry = entries.item(i);
        const qint32 number = i + 1;
        // A last entry lacking answers is only a warning, and its answers get the lighter check.
        const bool last = i == entries.length() - 1;

        const TXmlNodeList questions = entry.selectNodes(u"question");
        if (questions.length() == 0) {
            diagnostics.add(at(TSeverity::Error, entry,
                              QCoreApplication::translate("questc", "entry %1 has no \"question\" element").arg(number)));
        } else {
            // Only the first question is tested for empty text; a second one is reported and not
            // examined.
            if (trimText(questions.item(0).text()).isEmpty()) {
                diagnostics.add(at(TSeverity::Error, questions.item(0),
                                  QCoreApplication::translate("questc", "entry %1 has an empty message").arg(number)));
            }
            if (questions.length() > 1) {
                diagnostics.add(at(TSeverity::Warning, questions.item(1),
                                  QCoreApplication::translate("questc", "entry %1 has a second \"question\" element, which is never shown")
                                      .arg(number)));
            }
        }

        const TXmlNodeList answerLists = entry.selectNodes(u"answers");
        // Without an answers element the answer checks are skipped for this entry.
        if (answerLists.length() == 0) {
            diagnostics.add(at(last ? TSeverity::Warning : TSeverity::Error, entry,
                              QCoreApplication::translate("questc", "entry %1 has no \"answers\" element").arg(number)));
            continue;
        }
        if (answerLists.length() > 1) {
            diagnostics.add(at(TSeverity::Warning, answerLists.item(1),
                              QCoreApplication::translate("questc", "entry %1 has a second \"answers\" element, which is never examined")
                                  .arg(number)));
        }
        if (last)
            checkLastAnswers(answerLists.item(0), diagnostics);
        else
            checkAnswers(answerLists.item(0), number, diagnostics);
    }
}

// The line and column (from 1) of text.at(offset), counted as the loader counts.
std::pair<int, int> placeOf(const QString &text, qsizetype offset)
{
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || (c == u'\r' && (i + 1 == text.size() || text.at(i + 1) != u'\n'))) {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The element open where reading stopped, as the reader saw it, with the line of its start tag.
std::optional<std::pair<QString, qint64>> openElementAt(const QString &text)
{
    // The text is read a second time by QXmlStreamReader, whose atEnd() turns true at the first
    // error. The stack of open elements then ends with the innermost element that was open when
    // reading stopped.
    QXmlStreamReader reader(text);
    QList<std::pair<QString, qint64>> open;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            open.append({reader.name().toString(), reader.lineNumber()});
        else if (token == QXmlStreamReader::EndElement && !open.isEmpty())
            open.removeLast();
    }
    if (open.isEmpty())
        return std::nullopt;
    return open.constLast();
}

// Words for the slips of people who do not write XML every day, beside the
// loader's reason (which stays as the game shows it).
void explainLoadFailure(const QString &text, const TXmlParseError &error, TDiagnostic &failure)
{
    // The loader's position is clamped into the text, so the text before it can always be taken.
    const qsizetype stop = std::clamp<qsizetype>(qsizetype(error.filePos), 0, text.size());
    const QStringView before = QStringView(text).first(stop);
    // If reading stopped just after a "<", the search starts before that one. An attribute value
    // left open runs into the next tag, and the tag that holds the open quote is the one wanted.
    const qsizetype tagStart = before.lastIndexOf(u'<', stop >= 1 && before.endsWith(u'<') ? stop - 2 : -1);

    // A quote opened inside the tag being read and never closed.
    if (tagStart >= 0) {
        const QStringView tag = before.sliced(tagStart);
        QChar quote;
        qsizetype valueStart = -1;
        // A ">" ends the tag only outside quotes, and a quote is closed only by the same kind of
        // mark that opened it.
        for (qsizetype i = 0; i < tag.size(); ++i) {
            const QChar c = tag.at(i);
            if (quote.isNull() && c == u'>')
                break;
            if (quote.isNull() && (c == u'"' || c == u'\'')) {
                quote = c;
                valueStart = i;
            } else if (!quote.isNull() && c == quote) {
                quote = QChar();
            }
        }
        // In `<answer value="кот` the head is `<answer value=`; the text before "=", cut at its
        // last whitespace, gives "value", and the note is placed at the opening quote.
        if (!quote.isNull()) {
            const QStringView head = tag.first(valueStart);
            const qsizetype equals = head.lastIndexOf(u'=');
            QString name = equals > 0 ? head.first(equals).trimmed().toString() : QString();
            name = name.section(QRegularExpression(QStringLiteral("\\s")), -1);
            const auto [line, column] = placeOf(text, tagStart + valueStart);
            failure.related << TDiagnostic{TSeverity::Note, line, column,
                                           QCoreApplication::translate("questc", "the value of attribute %1 opened here has no closing "
                                                          "quote: write %2 at its end")
                                               .arg(quoted(name), QString(quote)),
                                           {}};
            return;
        }
    }

    // A bare & begins a reference in XML.
    const qsizetype ampersand = before.lastIndexOf(u'&');
    // The text after the last "&" loses one trailing character, the one at which reading stopped,
    // unless "&" itself was the last character. "&" counts as unfinished if no ";", "<" or ">"
    // follows it, as in "Tom & Jerry".
    const QStringView reference = ampersand >= 0 ? before.sliced(ampersand).chopped(before.size() > ampersand + 1 ? 1 : 0)
                                                 : QStringView();
    const bool unfinished = ampersand >= 0 && !reference.contains(u';') && !reference.contains(u'<')
                            && !reference.contains(u'>');
    if (unfinished || (ampersand >= 0 && error.reason.startsWith(QStringLiteral("Entity '")))) {
        const auto [line, column] = placeOf(text, ampersand);
        failure.related << TDiagnostic{TSeverity::Note, line, column,
                                       QCoreApplication::translate("questc", "a \"&\" in XML begins a reference such as \"&amp;\"; to write "
                                                      "the character \"&\" itself, write \"&amp;\""),
                                       {}};
        return;
    }

    // A closing tag whose name differs from the open element's.
    if (error.reason == QStringLiteral("Opening and ending tag mismatch.")) {
        // The closing name is taken from the last "</" up to its ">", and the open element comes
        // from the second reading, together with the line of its start tag.
        const qsizetype closing = before.lastIndexOf(QStringLiteral("</"));
        const std::optional<std::pair<QString, qint64>> open = openElementAt(text);
        if (closing >= 0 && open) {
            const QString closed = before.sliced(closing + 2).toString().section(u'>', 0, 0).trimmed();
            const auto [line, column] = placeOf(text, closing);
            failure.related << TDiagnostic{TSeverity::Note, line, column,
                                           QCoreApplication::translate("questc", "the closing tag </%1> does not match <%2>, opened on line "
                                                          "%3: both must have the same name")
                                               .arg(closed, open->first)
                                               .arg(open->second),
                                           {}};
        }
    }
}

} // namespace

TDiagnosticList checkQuestText(const QString &documentText, const QBitArray &reported, qsizetype limit)
{
    // The limit bounds only how many findings are kept; every finding is still counted.
    TDiagnosticList diagnostics(limit);
    // The code page is checked on the raw text, before loading, so its findings are made even when
    // loading fails.
    checkCodePage(documentText, reported, diagnostics);

    TXmlDocument document;
    if (LoadQuestDocument(document, documentText)) {
        checkStructure(document, diagnostics);
    } else {
        const TXmlParseError &error = document.parseError();
        // The loader's reason is kept word for word; its notes are added below as related
        // findings.
        TDiagnostic failure = at(TSeverity::Error, error.line, error.linePos, error.reason);
        if (!error.excerpt.isEmpty()) {
            // The excerpt note is placed at column 1 of the error line, with control characters
            // shown as codes.
            failure.related << at(TSeverity::Note, error.line, 1,
                                  QCoreApplication::translate("questc", "read this far: ") + visible(error.excerpt));
        }
        explainLoadFailure(documentText, error, failure);
        diagnostics.add(failure);
    }
    return diagnostics;
}

// A text that does not load gives 0, the same as a document with no entries.
qsizetype questEntryCount(const QString &documentText)
{
    TXmlDocument document;
    if (!LoadQuestDocument(document, documentText))
        return 0;
    return document.getElementsByTagName(u"quest").length();
}

// Adds one to the counter of the given severity.
void TDiagnosticList::countSeverity(TSeverity severity)
{
    switch (severity) {
    case TSeverity::Error: ++FErrors; break;
    case TSeverity::Warning: ++FWarnings; break;
    case TSeverity::Note: ++FNotes; break;
    }
}

// A finding left unstored still counts in the total and by severity, so leftOut reports it as left
// out.
void TDiagnosticList::countUnkept(TSeverity severity)
{
    ++FCount;
    countSeverity(severity);
}

// Related notes count by their own severity, so the severity counters can exceed FCount, which
// counts top-level findings only.
void TDiagnosticList::count(const TDiagnostic &diagnostic)
{
    countSeverity(diagnostic.severity);
    for (const TDiagnostic &related : diagnostic.related)
        count(related);
}

// Sorting by line and then column is stable, so findings at the same place stay in the order they
// were added; only the first FLimit are kept.
void TDiagnosticList::cut()
{
    std::stable_sort(FKept.begin(), FKept.end(), [](const TDiagnostic &a, const TDiagnostic &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    if (FKept.size() > FLimit)
        FKept.resize(FLimit);
    FCut = true;
}

// Answers whether a finding at this place would still be among the kept ones. Only a place
// strictly before the last kept finding qualifies: with a limit of 2 and findings kept at (3,1)
// and (5,4), (4,9) is kept but (5,4) is not. With a limit of 0, no finding is kept.
bool TDiagnosticList::keeps(int line, int column)
{
    if (FKept.size() < FLimit)
        return true;
    if (!FCut)
        cut();
    if (FKept.isEmpty())
        return false;
    // A later finding at the same place sorts after the last kept one.
    const TDiagnostic &last = FKept.constLast();
    return line != last.line ? line < last.line : column < last.column;
}

// Sorting is put off until twice the limit is stored. With a limit of 100, the list grows to 200
// and is then cut back to 100, so each cut is paid for by many appends.
void TDiagnosticList::add(TDiagnostic diagnostic)
{
    ++FCount;
    count(diagnostic);
    FKept.append(std::move(diagnostic));
    FCut = false;
    if (FKept.size() >= 2 * FLimit)
        cut();
}

// Merges the counts and kept findings of the other list, then sorts and cuts them once.
void TDiagnosticList::add(const TDiagnosticList &other)
{
    FCount += other.FCount;
    FErrors += other.FErrors;
    FWarnings += other.FWarnings;
    FNotes += other.FNotes;
    FKept.append(other.FKept);
    FCut = false;
    cut();
}

QList<TDiagnostic> TDiagnosticList::kept() const
{
    // Works on a copy, so a const list can be sorted and cut to its limit without changing itself.
    TDiagnosticList sorted = *this;
    sorted.cut();
    return sorted.FKept;
}

qsizetype TDiagnosticList::leftOut(TSeverity severity) const
{
    // Recounts the severities of the kept findings, related notes included, and subtracts them
    // from the totals: with 5 errors counted and 3 kept, 2 are left out.
    TDiagnosticList shown(FLimit);
    for (const TDiagnostic &diagnostic : kept())
        shown.count(diagnostic);
    switch (severity) {
    case TSeverity::Error: return FErrors - shown.FErrors;
    case TSeverity::Warning: return FWarnings - shown.FWarnings;
    case TSeverity::Note: return FNotes - shown.FNotes;
    }
    return 0;
}

QString formatDiagnostic(const QString &fileName, const TDiagnostic &diagnostic)
{
    // Gives lines such as "q.xml:12:5: warning: …"; related notes are not included and must be
    // formatted one by one.
    const char *severity = "error";
    if (diagnostic.severity == TSeverity::Warning)
        severity = "warning";
    else if (diagnostic.severity == TSeverity::Note)
        severity = "note";
    return QStringLiteral("%1:%2:%3: %4: %5")
        .arg(fileName)
        .arg(diagnostic.line)
        .arg(diagnostic.column)
        .arg(QLatin1StringView(severity), diagnostic.text);
}
