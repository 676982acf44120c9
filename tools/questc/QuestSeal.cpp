/*
 * Estimates how hard the answers of a sealed quest are to guess, and summarizes a sealed quest.
 * secondsPerGuess times one answer derivation for a pair of seal limits and caches the result for
 * all threads. guessCosts multiplies that time by easiestGuess's count of guesses for each entry,
 * and marks the entries found within an hour. sealedQuestSummary reads sealed bytes back and
 * reports entry counts, limits, the time per guess and the first message. Both loops stop before
 * the last entry.
 */
#include "QuestSeal.h"

#include "QuestReader.h"
#include "TextUtil.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <map>
#include <mutex>

namespace {

// Guesses, as a power of ten, and what is guessed.
struct TGuesses
{
    // The base-10 logarithm of the number of guesses, so that counts far beyond a double's integer
    // range can still be compared.
    double log10 = 0;
    QString what;
};

bool isCyrillic(QChar ch)
{
    return ch.script() == QChar::Script_Cyrillic;
}

bool isLatin(QChar ch)
{
    return ch.script() == QChar::Script_Latin;
}

// Below 10^6 the count is printed in full, so 4.24 gives "17378". From there up only the floored
// exponent is printed, so 6.7 gives "10^6".
QString powerOfTen(double log10)
{
    if (log10 < 6)
        return QString::number(std::llround(std::pow(10.0, log10)));
    return QStringLiteral("10^%1").arg(int(std::floor(log10)));
}

// The cheapest way to find an answer: every number of its length, one word
// of a dictionary (10^5 to 10^6 words), a phrase of such words, or every
// string of its length over the alphabets it uses.
TGuesses easiestGuess(const QString &answer)
{
    // log10 0 is one guess.
    if (answer.isEmpty())
        return {0, QCoreApplication::translate("questc", "the empty answer")};
    // A space counts as a letter for the phrase test but falls under "other" for the alphabet. For
    // "cat dog" the alphabet is 26+33=59, so brute force is 7*log10(59), about 12.4. That is more
    // than the phrase estimate of 2*5=10, so the phrase estimate wins.
    bool digits = true;
    bool letters = true;
    int alphabet = 0;
    bool hasDigit = false, hasLatin = false, hasCyrillic = false, hasOther = false;
    for (QChar ch : answer) {
        digits = digits && ch.isDigit();
        letters = letters && (ch.isLetter() || ch == u' ');
        hasDigit = hasDigit || ch.isDigit();
        hasLatin = hasLatin || isLatin(ch);
        hasCyrillic = hasCyrillic || isCyrillic(ch);
        hasOther = hasOther || (!ch.isDigit() && !isLatin(ch) && !isCyrillic(ch));
    }
    alphabet = (hasDigit ? 10 : 0) + (hasLatin ? 26 : 0) + (hasCyrillic ? 33 : 0) + (hasOther ? 33 : 0);
    const double brute = double(answer.size()) * std::log10(double(std::max(alphabet, 2)));
    // Digits only: "1234" gives 4*log10(10)=4, shown as "10000 numbers".
    if (digits)
        return {brute, QCoreApplication::translate("questc", "%1 numbers").arg(powerOfTen(brute))};
    TGuesses best{brute, QCoreApplication::translate("questc", "about %1 strings of its letters").arg(powerOfTen(brute))};
    if (letters) {
        const qsizetype words = answer.split(u' ', Qt::SkipEmptyParts).size();
        // One word costs 10^6 guesses; each word of a phrase costs 10^5. A short word can be
        // cheaper by brute force: "cat" costs 3*log10(26), about 4.24, which is below 6.
        const double dictionary = words <= 1 ? 6.0 : 5.0 * double(words);
        if (dictionary < best.log10)
            best = {dictionary, words <= 1 ? QCoreApplication::translate("questc", "one dictionary word, about 10^5 to 10^6 words")
                                           : QCoreApplication::translate("questc", "a phrase of dictionary words, about %1").arg(powerOfTen(dictionary))};
    }
    return best;
}

// Returns only a coarse unit: 5000 seconds gives "hours".
QString duration(double seconds)
{
    if (seconds < 60)
        return QCoreApplication::translate("questc", "seconds");
    if (seconds < 3600)
        return QCoreApplication::translate("questc", "minutes");
    if (seconds < 86400)
        return QCoreApplication::translate("questc", "hours");
    if (seconds < 86400.0 * 365)
        return QCoreApplication::translate("questc", "days");
    if (seconds < 86400.0 * 365 * 100)
        return QCoreApplication::translate("questc", "years");
    return QCoreApplication::translate("questc", "more than a century");
}

} // namespace

QByteArray sealedQuestOf(const QString &documentText)
{
    return sealQuest(questEntriesOf(encodeQuestResource(documentText)));
}

double secondsPerGuess(const TSealLimits &limits)
{
    // The studio packs on threads of its own.
    static std::mutex lock;
    // The cache is keyed by opslimit and memlimit, so each pair of limits is timed once per
    // process; the lock guards this shared map.
    static std::map<std::pair<std::uint64_t, std::uint64_t>, double> measured;
    const std::lock_guard<std::mutex> held(lock);
    const auto key = std::make_pair(limits.opslimit, limits.memlimit);
    if (const auto found = measured.find(key); found != measured.end())
        return found->second;
    QElapsedTimer timer;
    timer.start();
    TAnswerDerivation(QStringLiteral("probe"), QByteArray(kSealedSaltSize, '\0'), limits).run();
    // The time is at least one nanosecond, so a guess never costs zero seconds.
    const double seconds = double(std::max<qint64>(timer.nsecsElapsed(), 1)) / 1e9;
    measured[key] = seconds;
    return seconds;
}

QList<TGuessCost> guessCosts(const QString &documentText, double secondsPerGuess)
{
    const QList<TSealEntry> entries = questEntriesOf(encodeQuestResource(documentText));
    QList<TGuessCost> costs;
    // Each entry except the last is checked; for an entry that accepts any answer, the line is not
    // marked.
    for (qsizetype i = 0; i + 1 < entries.size(); ++i) {
        const TSealEntry &entry = entries.at(i);
        if (acceptsAnyAnswer(entry)) {
            costs << TGuessCost{false, QCoreApplication::translate("questc", "entry %1 accepts any answer: the message after it is as open as the entry itself")
                                           .arg(i + 1)};
            continue;
        }
        const QStringList answers = sealedAnswersOf(entry);
        // Entries without sealed answers produce no line.
        if (answers.isEmpty())
            continue;
        QString easiest;
        // HUGE_VAL lets the first answer replace it, so easiest is set whenever answers is not
        // empty.
        TGuesses best{HUGE_VAL, QString()};
        for (const QString &answer : answers) {
            const TGuesses guesses = easiestGuess(answer);
            if (guesses.log10 < best.log10) {
                best = guesses;
                easiest = answer;
            }
        }
        // For example, 10^4 guesses at 0.2 s take 2000 s, which is under 3600, so the line is
        // marked.
        const double seconds = std::pow(10.0, best.log10) * secondsPerGuess;
        costs << TGuessCost{seconds < 3600, QCoreApplication::translate("questc", "answer \"%1\" of entry %2 is found by trying %3: %4")
                                                .arg(easiest)
                                                .arg(i + 1)
                                                .arg(best.what, duration(seconds))};
    }
    return costs;
}

QStringList sealedQuestSummary(const QByteArray &sealed)
{
    const TSealedReader reader(sealed);
    int open = 0;
    int unanswerable = 0;
    // Entries of kind 2 and kind 0 are counted for the two lines below.
    for (qint32 i = 0; i + 1 < reader.entryCount(); ++i) {
        open += reader.kindOf(i) == 2 ? 1 : 0;
        unanswerable += reader.kindOf(i) == 0 ? 1 : 0;
    }
    QStringList lines;
    lines << QCoreApplication::translate("questc", "sealed: %1 entries; without the answers only the structure, the checksum and the first message "
                "can be checked")
                 .arg(reader.entryCount());
    // memlimit is divided as an integer into whole MiB. The time per guess may be measured right
    // here, which runs one full derivation.
    lines << QCoreApplication::translate("questc", "limits: Argon2id with %1 passes over %2 MiB, %3 s a guess here")
                 .arg(reader.limits().opslimit)
                 .arg(reader.limits().memlimit / (1024 * 1024))
                 .arg(secondsPerGuess(reader.limits()), 0, 'f', 2);
    if (open > 0)
        lines << QCoreApplication::translate("questc", "entries that accept any answer: %1").arg(open);
    if (unanswerable > 0)
        lines << QCoreApplication::translate("questc", "entries that accept no answer, where the game stops: %1").arg(unanswerable);
    // The first message is read through a fresh reader of the same bytes, with Process given an
    // empty string.
    TSealedReader first(sealed);
    lines << QCoreApplication::translate("questc", "first message: %1").arg(trimText(first.Process(QString())));
    return lines;
}
