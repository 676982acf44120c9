/*
 * Builds hostile quest texts and feeds each to the XML loader, to TQuestReader or to
 * checkQuestText inside a forked child. runLimited calls the builder in the child first, then
 * lowers the stack limit and runs the work. The work raises the address-space limit only around
 * the load, Process or check call itself, so the later walk and formatting run without that
 * budget. The child sends its result back through a pipe: a TLoadOutcome serialized with
 * QDataStream, or UTF-8 text. The parent reads it, classifies how the child ended and compares the
 * result with the data row.
 */
#include "Base64.h"
#include "QuestFixtures.h"
#include "CodePage.h"
#include "QuestCheck.h"
#include "QuestError.h"
#include "QuestReader.h"
#include "XmlDocument.h"

#include <QDataStream>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Quest texts made to hurt: entity bombs, deep nesting, megabyte-sized
// values. Each one loads or fails; none may take more than its share of
// memory or overflow the stack. The work runs in a child process whose
// address space and stack are limited, so a blow-up fails the test instead
// of the machine.

#include "../AddressSanitizer.h"

namespace {

// kDeep serves as both the nesting depth and the number of entity references.
constexpr qsizetype kMiB = 1024 * 1024;
constexpr int kDeep = 100000;

// The exact reason expected for any document type declaration, wherever it stands.
const QString kNoDocumentType = QStringLiteral("Document type declarations are not supported.");

using TTextBuilder = QString (*)();

// Reserving once keeps the loop from reallocating: "<a>" repeated kDeep times is 300,000
// characters in a single buffer.
QString repeated(const QString &piece, qsizetype count)
{
    QString text;
    text.reserve(piece.size() * count);
    for (qsizetype i = 0; i < count; ++i)
        text += piece;
    return text;
}

// --- the hostile texts ----------------------------------------------------------

QString billionLaughs()
{
    return readFixture(QFINDTESTDATA("data/billion-laughs.xml"));
}

// The same declaration inside the root, where a look at the prolog alone
// would not see it.
QString billionLaughsInside()
{
    const QString fixture = billionLaughs();
    // The slice runs from "<!DOCTYPE" through "]>", the + 2 taking in both closing characters, and
    // is put just after the root's start tag.
    const qsizetype from = fixture.indexOf(QStringLiteral("<!DOCTYPE"));
    const qsizetype to = fixture.indexOf(QStringLiteral("]>"), from) + 2;
    return QStringLiteral("<quests>") + fixture.mid(from, to - from) + QStringLiteral("<quest><question>&lol9;</question></quest></quests>");
}

// 300 KB that a reader expanding entities turns into 400 million characters.
QString quadraticBlowUp()
{
    // 4,000 characters per entity times 100,000 references would expand to 400,000,000 characters,
    // from a text of only about 304,000.
    return QStringLiteral("<!DOCTYPE quests [<!ENTITY a \"") + QString(4000, u'a') + QStringLiteral("\">]><quests>")
        + repeated(QStringLiteral("&a;"), kDeep) + QStringLiteral("</quests>");
}

QString deepNesting()
{
    // Every <a> holds the next, so elements and depth are both kDeep, and the innermost "x" is the
    // root's only text character.
    return repeated(QStringLiteral("<a>"), kDeep) + u'x' + repeated(QStringLiteral("</a>"), kDeep);
}

QString deepNestingUnclosed()
{
    // No end tags at all, so all 100,000 elements are still open when the text ends.
    return repeated(QStringLiteral("<a>"), kDeep);
}

QString hugeAttribute()
{
    return QStringLiteral("<quests value=\"") + QString(kMiB, u'ж') + QStringLiteral("\"/>");
}

QString hugeMessage()
{
    return QStringLiteral("<quests>") + QString(kMiB, u'ж') + QStringLiteral("</quests>");
}

QString hugeCData()
{
    // A "<" inside CDATA is plain text, so the root's text is kMiB characters of it.
    return QStringLiteral("<quests><![CDATA[") + QString(kMiB, u'<') + QStringLiteral("]]></quests>");
}

QString characterReferences()
{
    // "&#x416;" is 7 characters, so kMiB / 7 = 149,796 references, each expected to load as a
    // single character.
    return QStringLiteral("<quests>") + repeated(QStringLiteral("&#x416;"), kMiB / 7) + QStringLiteral("</quests>");
}

// The most nodes a megabyte can hold: an element every four characters, or
// an element and a text node every five.
QString denseElements()
{
    // kMiB / 4 = 262,144 empty elements; with the root that is kMiB / 4 + 1 elements at depth 2.
    return QStringLiteral("<quests>") + repeated(QStringLiteral("<a/>"), kMiB / 4) + QStringLiteral("</quests>");
}

QString denseMixed()
{
    // kMiB / 5 = 209,715 pieces, each adding one text character and one element.
    return QStringLiteral("<quests>") + repeated(QStringLiteral("x<a/>"), kMiB / 5) + QStringLiteral("</quests>");
}

QString denseComments()
{
    // The row expects the root alone, at depth 1, yet kMiB / 8 characters of root text: one per
    // comment, the "c" it holds.
    return QStringLiteral("<quests>") + repeated(QStringLiteral("<!--c-->"), kMiB / 8) + QStringLiteral("</quests>");
}

// Distinct names, each value an "=" that must not count as an attribute.
QString attributes(qsizetype count)
{
    QString text;
    // The value is a lone "=", so a count of equals signs would see two per attribute; only the
    // names count. " b7='='" is 7 characters, " b42='='" 8, " b200='='" 9.
    for (qsizetype i = 0; i < count; ++i)
        text += QStringLiteral(" b%1='='").arg(i);
    return text;
}

// The most attributes one start tag may carry; kCrowdedTag is the reason given for one more.
constexpr qsizetype kAttributeLimit = 256;
const QString kCrowdedTag = QStringLiteral("A start tag has more than 256 attributes.");

QString crowdedTag()
{
    QString text = QStringLiteral("<quests");
    // Keeps adding attributes with empty values until the text reaches 1 MiB, many times
    // kAttributeLimit.
    for (qsizetype i = 0; text.size() < kMiB; ++i)
        text += QStringLiteral(" b%1=''").arg(i);
    return text + QStringLiteral("/>");
}

// 256 attributes a tag is the most allowed; a megabyte of such tags.
constexpr qsizetype kFullTags = 400;

QString fullTags()
{
    // Each tag has exactly kAttributeLimit attributes: 10 × 7 + 90 × 8 + 156 × 9 = 2,194
    // characters of them, about 880,000 characters for 400 tags, with 400 × 256 one-character
    // values in all.
    return QStringLiteral("<quests>") + repeated(QStringLiteral("<a") + attributes(kAttributeLimit) + QStringLiteral("/>"), kFullTags)
        + QStringLiteral("</quests>");
}

QString hugeName()
{
    // A single name of kMiB characters; the row accepts any failure reason.
    return u'<' + QString(kMiB, u'q') + QStringLiteral("/>");
}

// One entry inside the other, the innermost the last, each on a line of its
// own; without the question of entry `withoutQuestion` (counted from 0).
QString nestedEntries(qsizetype count, qsizetype withoutQuestion = -1)
{
    QString text = QStringLiteral("<quests>");
    for (qsizetype i = 0; i < count; ++i) {
        text += QStringLiteral("\n<quest>");
        if (i != withoutQuestion)
            text += QStringLiteral("<question>m%1</question>").arg(i);
        // Entry i accepts "a" followed by i, except the last entry, which takes "$ANY".
        text += QStringLiteral("<answers><answer value=\"%1\"/></answers>")
                    .arg(i + 1 == count ? QStringLiteral("$ANY") : QStringLiteral("a%1").arg(i));
    }
    // All end tags come last, so each entry closes only after every entry inside it.
    return text + repeated(QStringLiteral("</quest>"), count) + QStringLiteral("</quests>");
}

// About 1 MiB of quest.
constexpr qsizetype kNestedEntries = 12000;

// --- a child process with limits ------------------------------------------------

#ifndef OSRIC_ADDRESS_SANITIZER
// A text of up to 1 MiB loads or fails within 64 MiB: here of address
// space, which also counts what malloc has mapped and not yet touched.
constexpr rlim_t kMemoryBudget = 64 * kMiB;
// Far less than a recursion over 100,000 levels would need.
constexpr rlim_t kStackBudget = 1 * kMiB;

// The process's mapped address space in bytes, or -1.
qsizetype addressSpaceInUse()
{
    // Reads VmSize, given in kB, from the process status file and returns it in bytes; a missing
    // file or a missing line gives -1.
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    qsizetype kilobytes = -1;
    char line[256];
    // Stops at the first VmSize line; any other line fails the sscanf and is skipped.
    while (kilobytes < 0 && std::fgets(line, sizeof line, status)) {
        long long value = 0;
        if (std::sscanf(line, "VmSize: %lld kB", &value) == 1)
            kilobytes = value;
    }
    std::fclose(status);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

#endif

// While it lives, the address space may grow by kMemoryBudget. It covers
// the work under test, not the test's own look at the results. Under
// AddressSanitizer, which reserves terabytes of shadow memory, there is no
// budget; the sanitizer's own checks stand in for it.
class TMemoryBudget
{
public:
    TMemoryBudget()
    {
#ifndef OSRIC_ADDRESS_SANITIZER
        // Failure here throws std::runtime_error, which the child's catch turns into an
        // "unexpected exception" output.
        const qsizetype inUse = addressSpaceInUse();
        if (inUse < 0 || getrlimit(RLIMIT_AS, &FBefore) != 0)
            throw std::runtime_error("the memory budget could not be set");
        // Only the soft limit moves, to the current use plus 64 MiB, capped at the hard limit: 200
        // MiB in use gives 264 MiB. The hard limit stays as it was, so the destructor can raise
        // the soft limit again.
        const rlimit budget{std::min(static_cast<rlim_t>(inUse) + kMemoryBudget, FBefore.rlim_max), FBefore.rlim_max};
        if (setrlimit(RLIMIT_AS, &budget) != 0)
            throw std::runtime_error("the memory budget could not be set");
#endif
    }
    ~TMemoryBudget()
    {
#ifndef OSRIC_ADDRESS_SANITIZER
        // Restores the soft limit, so the work that follows the budgeted call (walking the
        // document, formatting results) is not held to the budget.
        setrlimit(RLIMIT_AS, &FBefore);
#endif
    }
    TMemoryBudget(const TMemoryBudget &) = delete;
    TMemoryBudget &operator=(const TMemoryBudget &) = delete;

#ifndef OSRIC_ADDRESS_SANITIZER
private:
    // The limits as they were before the constructor changed them, for the destructor to put back.
    rlimit FBefore{};
#endif
};

// For the whole life of the child: a recursion over deep nesting overflows it.
bool limitStack()
{
#ifndef OSRIC_ADDRESS_SANITIZER
    rlimit stack{};
    if (getrlimit(RLIMIT_STACK, &stack) != 0)
        return false;
    // Only the soft limit is lowered, to 1 MiB or the hard limit if that is smaller.
    stack.rlim_cur = std::min(kStackBudget, stack.rlim_max);
    return setrlimit(RLIMIT_STACK, &stack) == 0;
#else
    return true;
#endif
}

struct TChildRun
{
    bool finished = false;  // exited normally with status 0
    QString failure;        // how it ended otherwise
    // Whatever the work returned, or a message from the child's own catch blocks.
    QByteArray output;
};

// Runs work in a child: prepare outside the limits, then work inside them.
// What work returns comes back through a pipe.
TChildRun runLimited(const std::function<QString()> &prepare,
                     const std::function<QByteArray(const QString &)> &work)
{
    TChildRun run;
    int fds[2];
    // Failures before the fork leave finished false with a short failure text and no output.
    if (pipe(fds) != 0) {
        run.failure = QStringLiteral("no pipe");
        return run;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        run.failure = QStringLiteral("no fork");
        return run;
    }
    if (pid == 0) {
        // The test library's crash handler would wait for threads the child
        // does not have: a crash must end the child at once.
        for (const int fatal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
            std::signal(fatal, SIG_DFL);
        // The child keeps only the write end of the pipe.
        close(fds[0]);
        QByteArray output;
        try {
            const QString text = prepare();
            // The stack limit is set after prepare, so building a 100,000-level text is not
            // subject to it. A failure to set it still exits 0, and the message then fails the
            // parent's comparison of outputs.
            output = limitStack() ? work(text) : QByteArray("the stack limit could not be set");
        } catch (const std::bad_alloc &) {
            output = "out of memory";
        } catch (const std::exception &error) {
            output = QByteArray("unexpected exception: ") + error.what();
        }
        const char *data = output.constData();
        qsizetype left = output.size();
        // write may take only part of the buffer; the loop goes on from where it stopped, and any
        // error ends the child with status 3.
        while (left > 0) {
            const ssize_t written = write(fds[1], data, static_cast<size_t>(left));
            if (written <= 0)
                _exit(3);
            data += written;
            left -= written;
        }
        // _exit skips atexit handlers and static destructors in the forked copy of the test
        // process.
        _exit(0);
    }
    // The parent closes its write end so that read sees end of file once the child's copy closes
    // on exit.
    close(fds[1]);
    char buffer[65536];
    // The whole output is read before waitpid, so a child with more output than the pipe holds is
    // never left blocked.
    for (;;) {
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        run.output.append(buffer, got);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Status 0 means finished; a signal, such as SIGSEGV from the stack limit, or a nonzero exit
    // becomes the failure text.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        run.finished = true;
    else if (WIFSIGNALED(status))
        run.failure = QStringLiteral("child killed by signal %1 (%2)").arg(WTERMSIG(status)).arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
    else
        run.failure = QStringLiteral("child exited with %1").arg(WEXITSTATUS(status));
    return run;
}

// --- what came out of a load -----------------------------------------------------

struct TLoadOutcome
{
    bool loaded = false;
    // The parse error's reason, or the parent-link mismatch found by loadAndWalk.
    QString reason;
    qint64 elements = 0;
    qint64 depth = 0;                // elements on the longest way down, the root counting one
    qint64 characters = 0;           // of the root's text
    qint64 attributeCharacters = 0;  // of all attribute values
};

// Both operators must keep the same field order; a mismatch leaves the parent's stream status
// other than Ok.
QDataStream &operator<<(QDataStream &stream, const TLoadOutcome &outcome)
{
    return stream << outcome.loaded << outcome.reason << outcome.elements << outcome.depth
                  << outcome.characters << outcome.attributeCharacters;
}

QDataStream &operator>>(QDataStream &stream, TLoadOutcome &outcome)
{
    return stream >> outcome.loaded >> outcome.reason >> outcome.elements >> outcome.depth
                  >> outcome.characters >> outcome.attributeCharacters;
}

// Visits every node the way a user of the document would, without recursion,
// and climbs back from the deepest element by its parent links.
TLoadOutcome loadAndWalk(const QString &text)
{
    TLoadOutcome outcome;
    TXmlDocument document;
    {
        // The budget covers LoadQuestDocument alone, not the walk that follows.
        const TMemoryBudget budget;
        outcome.loaded = LoadQuestDocument(document, text);
    }
    // Kept even on success, where the test expects it empty.
    outcome.reason = document.parseError().reason;
    if (!outcome.loaded)
        return outcome;
    const TXmlNode root = document.documentElement();
    outcome.characters = root.text().size();
    // An explicit stack of (node, depth) pairs in place of recursion, which the 1 MiB stack would
    // not hold at 100,000 levels.
    std::vector<std::pair<TXmlNode, qint64>> pending{{root, 1}};
    TXmlNode deepest = root;
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        // Text and comment nodes are popped but counted neither as elements nor in depth.
        if (node.nodeType() != TXmlNodeType::Element)
            continue;
        ++outcome.elements;
        if (depth > outcome.depth) {
            outcome.depth = depth;
            deepest = node;
        }
        const TXmlNamedNodeMap attributes = node.attributes();
        for (qint32 i = 0; i < attributes.length(); ++i)
            outcome.attributeCharacters += attributes.item(i).text().size();
        const TXmlNodeList children = node.childNodes();
        // Children are pushed last to first, so they are popped in document order.
        for (qint32 i = children.length() - 1; i >= 0; --i)
            pending.emplace_back(children.item(i), depth + 1);
    }
    // Starts at one for the deepest element and adds one per parent link followed. A mismatch
    // replaces reason, so a text that loads then fails the empty-reason check.
    qint64 climbed = 1;
    for (TXmlNode node = deepest; !node.parentNode().isNull(); node = node.parentNode())
        ++climbed;
    if (climbed != outcome.depth)
        outcome.reason = QStringLiteral("the parent links climb %1 elements, not %2").arg(climbed).arg(outcome.depth);
    return outcome;
}

// With count 3 this gives "The following tags were not closed: a, a, a."
QString unclosedReason(qsizetype count)
{
    QStringList names;
    names.fill(QStringLiteral("a"), count);
    return QStringLiteral("The following tags were not closed: %1.").arg(names.join(u", "));
}

// What a reader says to a sequence of inputs: each reply, or the message of
// the error, then where it stands.
QString play(const QString &document, const QStringList &inputs)
{
    // The reader is built from the document encoded as a resource, just as the program would store
    // it.
    TQuestReader reader(encodeQuestResource(document));
    QStringList said;
    for (const QString &input : inputs) {
        try {
            QString reply;
            {
                // Only Process itself is under the budget; summarizing the reply is not.
                const TMemoryBudget budget;
                reply = reader.Process(input);
            }
            // Replies over 100 characters are given by length: a 1 MiB message shows as "1048576
            // characters".
            said << (reply.size() > 100 ? QStringLiteral("%1 characters").arg(reply.size()) : reply);
        } catch (const EQuestError &error) {
            said << QStringLiteral("error: ") + error.message();
        }
    }
    // The reader's final index and state, the state as its integer value.
    said << QStringLiteral("entry %1, state %2").arg(reader.Index()).arg(int(reader.State()));
    return said.join(u'|');
}

QByteArray playLimited(const QString &document, const QStringList &inputs, QString *failure)
{
    const TChildRun run = runLimited([&document] { return document; }, [&inputs](const QString &text) {
        return play(text, inputs).toUtf8();
    });
    // failure is written only when the child did not finish; the output is returned either way.
    if (!run.finished)
        *failure = run.failure;
    return run.output;
}

} // namespace

// Lets a plain function pointer serve as a column of test data.
Q_DECLARE_METATYPE(TTextBuilder)

class TestHostileText : public QObject
{
    Q_OBJECT

private slots:
    void hostileTextLoadsOrFailsWithinBounds_data();
    void hostileTextLoadsOrFailsWithinBounds();
    void attributesAreCountedInStartTagsOnly_data();
    void attributesAreCountedInStartTagsOnly();
    void hostileTextReachesTheReaderAsAParseError_data();
    void hostileTextReachesTheReaderAsAParseError();
    void hugeTextsPassTheReaderWhole_data();
    void hugeTextsPassTheReaderWhole();
    void deeplyNestedEntriesArePlayedInOrder();
    void questcChecksDeepNestingWithoutRecursion_data();
    void questcChecksDeepNestingWithoutRecursion();
};

void TestHostileText::hostileTextLoadsOrFailsWithinBounds_data()
{
    QTest::addColumn<TTextBuilder>("build");
    QTest::addColumn<bool>("loads");
    // When the text fails: the reason, or an empty one for any reason.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<qint64>("elements");
    QTest::addColumn<qint64>("depth");
    QTest::addColumn<qint64>("characters");
    QTest::addColumn<qint64>("attributeCharacters");

    QTest::addRow("a billion laughs is refused before any entity is expanded")
        << &billionLaughs << false << kNoDocumentType << 0LL << 0LL << 0LL << 0LL;
    QTest::addRow("one entity referenced 100,000 times is refused before any is expanded")
        << &quadraticBlowUp << false << kNoDocumentType << 0LL << 0LL << 0LL << 0LL;
    QTest::addRow("a billion laughs declared inside the root element is refused there")
        << &billionLaughsInside << false << kNoDocumentType << 0LL << 0LL << 0LL << 0LL;
    // Elements and depth are both kDeep; the root text is the single "x".
    QTest::addRow("100,000 open elements load with the innermost text")
        << &deepNesting << true << QString() << qint64(kDeep) << qint64(kDeep) << 1LL << 0LL;
    QTest::addRow("100,000 elements left open fail, every one of them named")
        << &deepNestingUnclosed << false << unclosedReason(kDeep) << 0LL << 0LL << 0LL << 0LL;
    QTest::addRow("a 1 MiB attribute value loads whole")
        << &hugeAttribute << true << QString() << 1LL << 1LL << 0LL << qint64(kMiB);
    QTest::addRow("a 1 MiB text loads whole")
        << &hugeMessage << true << QString() << 1LL << 1LL << qint64(kMiB) << 0LL;
    QTest::addRow("a 1 MiB CDATA section loads whole")
        << &hugeCData << true << QString() << 1LL << 1LL << qint64(kMiB) << 0LL;
    QTest::addRow("1 MiB of character references loads one character each")
        << &characterReferences << true << QString() << 1LL << 1LL << qint64(kMiB / 7) << 0LL;
    // kMiB / 4 empty elements plus the root, all at most two levels deep.
    QTest::addRow("1 MiB of empty elements loads every one")
        << &denseElements << true << QString() << qint64(kMiB / 4 + 1) << 2LL << 0LL << 0LL;
    QTest::addRow("1 MiB of text and elements in turn loads every node")
        << &denseMixed << true << QString() << qint64(kMiB / 5 + 1) << 2LL << qint64(kMiB / 5) << 0LL;
    QTest::addRow("1 MiB of comments loads every one")
        << &denseComments << true << QString() << 1LL << 1LL << qint64(kMiB / 8) << 0LL;
    QTest::addRow("an element name of 1 MiB fails")
        << &hugeName << false << QString() << 0LL << 0LL << 0LL << 0LL;
    QTest::addRow("a start tag of 1 MiB of attributes is refused before it is read")
        << &crowdedTag << false << kCrowdedTag << 0LL << 0LL << 0LL << 0LL;
    QTest::addRow("1 MiB of start tags with 256 attributes each loads")
        << &fullTags << true << QString() << qint64(kFullTags + 1) << 2LL << 0LL << qint64(kFullTags * kAttributeLimit);
}

void TestHostileText::attributesAreCountedInStartTagsOnly_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("excerpt");
    QTest::addColumn<int>("line");

    QTest::addRow("257 attributes are refused just past the equals sign of the last")
        << QStringLiteral("<quests>\r\n\t<quest") + attributes(257) + QStringLiteral("/>\r\n</quests>") << false
        << QStringLiteral("\t<quest") + attributes(257).chopped(3) << 2;
    QTest::addRow("256 attributes load")
        << QStringLiteral("<quests>\r\n\t<quest") + attributes(256) + QStringLiteral("/>\r\n</quests>") << true
        << QString() << 0;
    // 300 equals signs in attribute values and text, and 300 attribute-like pieces in a comment, a
    // CDATA section and a processing instruction: none of them is in a start tag.
    QTest::addRow("equals signs in values, comments, CDATA and processing instructions do not count")
        << QStringLiteral("<quests a=\"%1>\" b='%1'><!--%2--><![CDATA[%2]]><?pi %2?>%1</quests>")
               .arg(QString(300, u'='), repeated(QStringLiteral(" c=''"), 300))
        << true << QString() << 0;
    // Everything after the open quote is part of one value, so the text fails for some other
    // reason; the empty excerpt makes the test check only that it is not kCrowdedTag.
    QTest::addRow("a quote left open hides the rest of the text from the count")
        << QStringLiteral("<quests a=\"") + attributes(300) + QStringLiteral("/>") << false
        << QString() << 1;
}

void TestHostileText::attributesAreCountedInStartTagsOnly()
{
    QFETCH(QString, xml);
    QFETCH(bool, loads);
    QFETCH(QString, excerpt);
    QFETCH(int, line);

    TXmlDocument document;
    QCOMPARE(LoadQuestDocument(document, xml), loads);
    // Rows that load, or that fail with an empty excerpt, need only show that the reason is not
    // the attribute limit.
    if (loads || excerpt.isEmpty()) {
        QVERIFY(document.parseError().reason != kCrowdedTag);
        return;
    }
    QCOMPARE(document.parseError().reason, kCrowdedTag);
    QCOMPARE(document.parseError().excerpt, excerpt);
    QCOMPARE(document.parseError().line, line);
}

void TestHostileText::hostileTextLoadsOrFailsWithinBounds()
{
    QFETCH(TTextBuilder, build);
    QFETCH(bool, loads);
    QFETCH(QString, reason);
    QFETCH(qint64, elements);
    QFETCH(qint64, depth);
    QFETCH(qint64, characters);
    QFETCH(qint64, attributeCharacters);

    // The builder is the prepare step, so the text is built in the child before any limit applies.
    const TChildRun run = runLimited(build, [](const QString &text) {
        QByteArray output;
        QDataStream stream(&output, QIODevice::WriteOnly);
        stream << loadAndWalk(text);
        return output;
    });
    QVERIFY2(run.finished, qPrintable(run.failure));
    TLoadOutcome outcome;
    QDataStream stream(run.output);
    stream >> outcome;
    // On a stream error the child's raw output, such as "out of memory", becomes the failure
    // message.
    QVERIFY2(stream.status() == QDataStream::Ok, run.output.left(200).constData());

    if (loads) {
        QCOMPARE(outcome.reason, QString());
        QVERIFY(outcome.loaded);
        QCOMPARE(outcome.elements, elements);
        QCOMPARE(outcome.depth, depth);
        QCOMPARE(outcome.characters, characters);
        QCOMPARE(outcome.attributeCharacters, attributeCharacters);
    } else {
        QVERIFY(!outcome.loaded);
        if (reason.isEmpty()) {
            QVERIFY(!outcome.reason.isEmpty());
        } else {
            QCOMPARE(outcome.reason.size(), reason.size());
            QCOMPARE(outcome.reason, reason);
        }
    }
}

// The window shows the error; the reader stays where it was.
void TestHostileText::hostileTextReachesTheReaderAsAParseError_data()
{
    QTest::addColumn<TTextBuilder>("build");
    QTest::addColumn<QString>("error");

    // Both inputs, the empty start and "a", give the same error, and the reader stays at entry 0,
    // state 0.
    QTest::addRow("a billion laughs")
        << &billionLaughs << kNoDocumentType + QStringLiteral(": \n<!DOCTYPE");
    QTest::addRow("one entity referenced 100,000 times")
        << &quadraticBlowUp << kNoDocumentType + QStringLiteral(": \n<!DOCTYPE");
    QTest::addRow("100,000 elements left open")
        << &deepNestingUnclosed << unclosedReason(kDeep) + QStringLiteral(": \n") + deepNestingUnclosed();
}

void TestHostileText::hostileTextReachesTheReaderAsAParseError()
{
    QFETCH(TTextBuilder, build);
    QFETCH(QString, error);

    QString failure;
    const QByteArray said = playLimited(build(), {QString(), QStringLiteral("a")}, &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(QString::fromUtf8(said),
             QStringLiteral("error: %1|error: %1|entry 0, state 0").arg(error));
}

void TestHostileText::hugeTextsPassTheReaderWhole_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("said");

    const QString huge(kMiB, u'ж');
    const QString hugeCapital(kMiB, u'Ж');
    QTest::addRow("a 1 MiB message is the reply")
        << QStringLiteral("<quests><quest><question>%1</question></quest></quests>").arg(huge)
        << QStringList{QString()}
        << QStringLiteral("%1 characters|entry 0, state 3").arg(kMiB);
    // The inputs are the start, the answer short by its last character (refused), then the whole
    // answer in capitals between a tab and a blank (accepted).
    QTest::addRow("a 1 MiB answer typed in capitals is accepted")
        << QStringLiteral("<quests><quest><question>q</question><answers><answer value=\"%1\"/></answers></quest>"
                          "<quest><question>end</question></quest></quests>").arg(huge)
        << QStringList{QString(), huge.left(kMiB - 1), QStringLiteral("\t") + hugeCapital + QStringLiteral(" ")}
        << QStringLiteral("q|> Неверный ответ!!!|end|entry 1, state 3");
}

void TestHostileText::hugeTextsPassTheReaderWhole()
{
    QFETCH(QString, document);
    QFETCH(QStringList, inputs);
    QFETCH(QString, said);

    QString failure;
    const QByteArray output = playLimited(document, inputs, &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(QString::fromUtf8(output), said);
}

// Entry N stands inside entry N - 1: the reader still takes them in document order.
void TestHostileText::deeplyNestedEntriesArePlayedInOrder()
{
    QString failure;
    // Start gives m0; "a1" is wrong at entry 0; "A0", in capitals, moves to m1; "a1" moves to m2,
    // leaving the reader at entry 2.
    const QByteArray output = playLimited(nestedEntries(kNestedEntries),
                                          {QString(), QStringLiteral("a1"), QStringLiteral("A0"), QStringLiteral("a1")},
                                          &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(QString::fromUtf8(output), QStringLiteral("m0|> Неверный ответ!!!|m1|m2|entry 2, state 2"));
}

void TestHostileText::questcChecksDeepNestingWithoutRecursion_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("diagnostics");

    QTest::addRow("12,000 entries each inside the one before have nothing to report")
        << nestedEntries(kNestedEntries) << QStringList();
    QTest::addRow("an entry deep inside without a question is reported on its line")
        << nestedEntries(kNestedEntries, 11000)
        << QStringList{QStringLiteral("deep.xml:11002:1: error: entry 11001 has no \"question\" element")};
    // The error stands at column 300,001, just past the 300,000 characters of "<a>"; a related
    // note at 1:1 quotes the text read.
    QTest::addRow("100,000 elements left open are one error")
        << deepNestingUnclosed()
        << QStringList{QStringLiteral("deep.xml:1:300001: error: ") + unclosedReason(kDeep),
                       QStringLiteral("deep.xml:1:1: note: read this far: ") + deepNestingUnclosed()};
}

void TestHostileText::questcChecksDeepNestingWithoutRecursion()
{
    QFETCH(QString, document);
    QFETCH(QStringList, diagnostics);

    const TChildRun run = runLimited([&document] { return document; }, [](const QString &text) {
        TDiagnosticList found;
        {
            // Only checkQuestText is under the budget; formatting the diagnostics runs after it is
            // lifted.
            const TMemoryBudget budget;
            found = checkQuestText(text);
        }
        QStringList lines;
        // Each kept diagnostic is followed by its related ones, one per line, in the order the
        // parent compares them.
        for (const TDiagnostic &diagnostic : found.kept()) {
            lines << formatDiagnostic(QStringLiteral("deep.xml"), diagnostic);
            for (const TDiagnostic &related : diagnostic.related)
                lines << formatDiagnostic(QStringLiteral("deep.xml"), related);
        }
        return lines.join(u'\n').toUtf8();
    });
    QVERIFY2(run.finished, qPrintable(run.failure));
    QCOMPARE(QString::fromUtf8(run.output), diagnostics.join(u'\n'));
}

QTEST_GUILESS_MAIN(TestHostileText)
#include "tst_hostiletext.moc"
