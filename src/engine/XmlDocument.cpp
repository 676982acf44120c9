/*
 * Builds a read-only, flat tree from XML text with QXmlStreamReader and serves DOM-like views of
 * it (TXmlNode, TXmlNodeList, TXmlNamedNodeMap) that share that tree through a shared_ptr, so a
 * view stays valid after the document loads another text. Nodes sit in one vector in document
 * order and are linked by parent, child and sibling indexes; each element's attributes are one
 * contiguous run of a second vector; names are interned once, so name lookups compare integers.
 * loadXml drops any previous tree first and keeps the new one only when reading succeeds;
 * otherwise it records a parse error located by line and column. Element places are worked out on
 * request from the kept source text.
 */
#include "XmlDocument.h"

#include "QuestError.h"
#include "XmlGuards.h"

#include <QHashFunctions>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Marks an absent index or name id. The code tests for it before indexing nodes, attributes or
// names.
constexpr qint32 kNone = -1;

// Transparent hash and equality let nameIds be searched with a QStringView without building a
// QString. Both must hash and compare the same content, or a find would miss names that were
// stored.
struct TStringViewHash
{
    using is_transparent = void;
    size_t operator()(QStringView text) const noexcept { return qHash(text); }
};

struct TStringViewEqual
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

// Marked noreturn so that item() can fall through to the indexing after the range check.
[[noreturn]] void throwIndexError(qint32 index)
{
    throw EListIndexError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Line starts of a text, for turning offsets into line and column.
class TLineTable
{
public:
    // Records where each line starts. A CR LF pair counts as one break. Example: "a\r\nb\rc\n"
    // gives starts {0, 3, 5, 7}; the CR at 1 is skipped because an LF follows it.
    explicit TLineTable(QStringView text)
    {
        FStarts.push_back(0);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t ch = text[i].unicode();
            if (ch == u'\n' || (ch == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
                FStarts.push_back(i + 1);
        }
    }

    // 0-based index of the line holding offset.
    qsizetype lineIndex(qsizetype offset) const
    {
        // upper_bound finds the first start greater than offset; one before it is the line holding
        // offset. With starts {0, 3, 5, 7}, offset 4 gives 2 - 1 = line index 1, and offset 3
        // gives the same. FStarts always begins with 0, so a non-negative offset never yields -1.
        return std::upper_bound(FStarts.begin(), FStarts.end(), offset) - FStarts.begin() - 1;
    }
    qsizetype lineStart(qsizetype lineIndex) const { return FStarts[lineIndex]; }

private:
    std::vector<qsizetype> FStarts;
};

// Reading stopped at offset stop of text.
TXmlParseError makeParseError(const QString &reason, QStringView text, qsizetype stop)
{
    const TLineTable lines(text);
    const qsizetype lineIndex = lines.lineIndex(stop);
    const qsizetype lineStart = lines.lineStart(lineIndex);
    TXmlParseError error;
    error.reason = reason;
    error.excerpt = text.sliced(lineStart, stop - lineStart).toString();
    error.line = lineIndex + 1;
    error.linePos = stop - lineStart + 1;
    error.filePos = stop;
    return error;
}

} // namespace

// Nodes are stored in document order, so the descendants of a node are the
// nodes from index + 1 up to (not including) its end.
struct TXmlTree
{
    struct Node
    {
        QString value;
        qint32 nameId = kNone;
        qint32 parent = kNone;
        qint32 firstChild = kNone;
        qint32 lastChild = kNone;
        qint32 nextSibling = kNone;
        // One past the node's last descendant. appendNode starts it at index + 1, which means no
        // descendants, and the EndElement case raises it once the element closes.
        qint32 end = 0;
        // The element's attributes are attributes[firstAttribute .. firstAttribute +
        // attributeCount).
        qint32 firstAttribute = 0;
        qint32 attributeCount = 0;
        // Just past the start tag's ">"; 0 for nodes other than elements.
        qsizetype tagEnd = 0;
        TXmlNodeType type = TXmlNodeType::Element;
    };

    struct Attribute
    {
        QString value;
        qint32 nameId = kNone;
        qint32 owner = kNone;
    };

    std::vector<Node> nodes;
    std::vector<Attribute> attributes;
    // Every distinct name once; nodes refer to them by index.
    std::vector<QString> names;
    std::unordered_map<QString, qint32, TStringViewHash, TStringViewEqual> nameIds;
    qint32 root = kNone;
    // The text read, for the places of elements, which only a checker asks
    // for: worked out on the first question rather than for every load.
    QString source;
    // Mutable, so that the const place() can build the line table on its first call and reuse it
    // afterwards.
    mutable std::optional<TLineTable> lines;

    // 1-based line and column where the start tag of element index begins.
    std::pair<qint32, qint32> place(qint32 index) const
    {
        const qsizetype tagEnd = nodes[index].tagEnd;
        // loadXml stores at least 1 for every element, so 0 identifies other nodes, which get the
        // place {0, 0}.
        if (tagEnd == 0)
            return {0, 0};
        if (!lines)
            lines.emplace(source);
        // No "<" can occur inside a start tag, so the last one before its end opens it.
        const qsizetype tagStart = std::max<qsizetype>(0, source.lastIndexOf(u'<', tagEnd - 1));
        const qsizetype lineIndex = lines->lineIndex(tagStart);
        return {static_cast<qint32>(lineIndex + 1), static_cast<qint32>(tagStart - lines->lineStart(lineIndex) + 1)};
    }

    qint32 findName(QStringView name) const
    {
        const auto it = nameIds.find(name);
        return it == nameIds.end() ? kNone : it->second;
    }

    // Returns the existing id for a known name, or the next free index for a new one. The map key
    // is a copy of the stored name.
    qint32 internName(QStringView name)
    {
        if (const qint32 id = findName(name); id != kNone)
            return id;
        const auto id = static_cast<qint32>(names.size());
        names.push_back(name.toString());
        nameIds.emplace(names.back(), id);
        return id;
    }

    // A new node starts as a leaf. It is linked after the parent's current last child in constant
    // time, through lastChild, so children keep document order.
    qint32 appendNode(TXmlNodeType type, qint32 parent)
    {
        const auto index = static_cast<qint32>(nodes.size());
        Node &node = nodes.emplace_back();
        node.type = type;
        node.parent = parent;
        node.end = index + 1;
        if (parent != kNone) {
            Node &owner = nodes[parent];
            if (owner.lastChild == kNone)
                owner.firstChild = index;
            else
                nodes[owner.lastChild].nextSibling = index;
            owner.lastChild = index;
        }
        return index;
    }

    // The children of an element with that name, or all of them for a null name.
    QList<qint32> children(qint32 element, QStringView name, bool anyName) const
    {
        QList<qint32> result;
        const qint32 nameId = anyName ? kNone : findName(name);
        if (!anyName && nameId == kNone)
            return result;
        for (qint32 child = nodes[element].firstChild; child != kNone; child = nodes[child].nextSibling) {
            if (anyName || (nodes[child].type == TXmlNodeType::Element && nodes[child].nameId == nameId))
                result.append(child);
        }
        return result;
    }
};

// --- TXmlNode ---------------------------------------------------------------

TXmlNode::TXmlNode(std::shared_ptr<const TXmlTree> tree, qint32 index, bool isAttribute)
    : FTree(std::move(tree)), FIndex(index), FIsAttribute(isAttribute)
{
}

// A default-constructed node, which has no tree, reports Element.
TXmlNodeType TXmlNode::nodeType() const
{
    if (FIsAttribute)
        return TXmlNodeType::Attribute;
    return FTree ? FTree->nodes[FIndex].type : TXmlNodeType::Element;
}

QString TXmlNode::nodeName() const
{
    if (!FTree)
        return {};
    const qint32 nameId = FIsAttribute ? FTree->attributes[FIndex].nameId : FTree->nodes[FIndex].nameId;
    return nameId == kNone ? QString() : FTree->names[nameId];
}

QString TXmlNode::nodeValue() const
{
    if (!FTree)
        return {};
    return FIsAttribute ? FTree->attributes[FIndex].value : FTree->nodes[FIndex].value;
}

// For an element, this concatenates the values of every descendant in document order, comments and
// processing instructions included. Descendants are the contiguous index range up to end, so no
// recursion is needed.
QString TXmlNode::text() const
{
    if (!FTree)
        return {};
    if (FIsAttribute)
        return FTree->attributes[FIndex].value;
    const TXmlTree::Node &node = FTree->nodes[FIndex];
    if (node.type != TXmlNodeType::Element)
        return node.value;
    // The first pass sums the lengths so that the second appends into a single allocation.
    qsizetype length = 0;
    for (qint32 i = FIndex + 1; i < node.end; ++i)
        length += FTree->nodes[i].value.size();
    QString result;
    result.reserve(length);
    for (qint32 i = FIndex + 1; i < node.end; ++i)
        result += FTree->nodes[i].value;  // elements hold no value of their own
    return result;
}

TXmlNode TXmlNode::parentNode() const
{
    if (!FTree)
        return {};
    const qint32 parent = FIsAttribute ? FTree->attributes[FIndex].owner : FTree->nodes[FIndex].parent;
    return parent == kNone ? TXmlNode() : TXmlNode(FTree, parent, false);
}

TXmlNodeList TXmlNode::childNodes() const
{
    if (!FTree || FIsAttribute)
        return {};
    return TXmlNodeList(FTree, FTree->children(FIndex, {}, true));
}

// Only direct children are searched, and the first matching element wins.
TXmlNode TXmlNode::selectSingleNode(QStringView name) const
{
    if (!FTree || FIsAttribute)
        return {};
    const qint32 nameId = FTree->findName(name);
    if (nameId == kNone)
        return {};
    for (qint32 child = FTree->nodes[FIndex].firstChild; child != kNone; child = FTree->nodes[child].nextSibling) {
        const TXmlTree::Node &node = FTree->nodes[child];
        if (node.type == TXmlNodeType::Element && node.nameId == nameId)
            return TXmlNode(FTree, child, false);
    }
    return {};
}

TXmlNodeList TXmlNode::selectNodes(QStringView name) const
{
    if (!FTree || FIsAttribute)
        return {};
    return TXmlNodeList(FTree, FTree->children(FIndex, name, false));
}

TXmlNamedNodeMap TXmlNode::attributes() const
{
    if (!FTree || FIsAttribute)
        return {};
    const TXmlTree::Node &node = FTree->nodes[FIndex];
    return TXmlNamedNodeMap(FTree, node.firstAttribute, node.attributeCount);
}

// Each call runs place() again; only the line table is cached. Attributes and views with no tree
// report 0.
qint32 TXmlNode::line() const
{
    return FTree && !FIsAttribute ? FTree->place(FIndex).first : 0;
}

qint32 TXmlNode::column() const
{
    return FTree && !FIsAttribute ? FTree->place(FIndex).second : 0;
}

// --- TXmlNodeList, TXmlNamedNodeMap ------------------------------------------

TXmlNodeList::TXmlNodeList(std::shared_ptr<const TXmlTree> tree, QList<qint32> items)
    : FTree(std::move(tree)), FItems(std::move(items))
{
}

// Out-of-range indexes throw EListIndexError. A list with no tree still carries FItems, so the
// bounds come from length().
TXmlNode TXmlNodeList::item(qint32 index) const
{
    if (index < 0 || index >= length())
        throwIndexError(index);
    return TXmlNode(FTree, FItems[index], false);
}

TXmlNamedNodeMap::TXmlNamedNodeMap(std::shared_ptr<const TXmlTree> tree, qint32 first, qint32 count)
    : FTree(std::move(tree)), FFirst(first), FCount(count)
{
}

TXmlNode TXmlNamedNodeMap::item(qint32 index) const
{
    if (index < 0 || index >= FCount)
        throwIndexError(index);
    // The map's index is relative to the element's attribute run.
    return TXmlNode(FTree, FFirst + index, true);
}

// Linear search of the element's own run. An unknown name returns a null node without scanning.
TXmlNode TXmlNamedNodeMap::getNamedItem(QStringView name) const
{
    if (!FTree)
        return {};
    const qint32 nameId = FTree->findName(name);
    if (nameId == kNone)
        return {};
    for (qint32 i = FFirst; i < FFirst + FCount; ++i) {
        if (FTree->attributes[i].nameId == nameId)
            return TXmlNode(FTree, i, true);
    }
    return {};
}

// --- TXmlDocument -------------------------------------------------------------

namespace {

// The reader quotes the character it did not expect, but drops a NUL and
// shows other control characters as themselves; both read as nothing.
QString readerReason(const QString &reason, QStringView text, qsizetype stop)
{
    // A reason of 15 characters is "Unexpected '" (12), one character and "'." (2). For a dropped
    // NUL, the offending character is the one just before stop. When stop is 0 there is none, so
    // the reason is kept as it is. Example: a tab yields "Unexpected character U+0009."
    const bool dropped = reason == u"Unexpected ''.";
    const bool control = reason.size() == 15 && reason.startsWith(u"Unexpected '") && reason.endsWith(u"'.")
                         && reason.at(12).unicode() < 0x20;
    if ((!dropped && !control) || (dropped && stop == 0))
        return reason;
    const char16_t code = control ? reason.at(12).unicode() : text[stop - 1].unicode();
    // The code is written as four uppercase hex digits, zero-padded.
    return QStringLiteral("Unexpected character U+%1.").arg(QStringLiteral("%1").arg(code, 4, 16, QChar(u'0')).toUpper());
}

} // namespace


bool TXmlDocument::loadXml(const QString &text)
{
    // Cleared first, so a failed load leaves no tree and no stale error.
    FTree.reset();
    FParseError = {};

    auto tree = std::make_shared<TXmlTree>();
    tree->source = text;
    std::vector<qint32> open;

    // A guard's refusal counts only where reading gets that far: the reader
    // runs over the text before the guarded place first, and an error there
    // is the first error of the text.
    const std::optional<TXmlGuardHit> guard = findGuardHit(text);
    const auto refuseAtGuard = [&] {
        FParseError = makeParseError(guard->reason, text, guard->stop);
        return false;
    };

    // With a guard hit, the reader sees only the text up to readUpTo. An error the reader finds in
    // that part therefore comes from text before the guarded place.
    QXmlStreamReader reader(guard ? text.left(guard->readUpTo) : text);
    // Names are taken as written: a prefix is part of the name, not a namespace.
    reader.setNamespaceProcessing(false);

    // The root element is the first element met, so data with an empty open stack lies outside it
    // and is dropped.
    const auto appendData = [&](TXmlNodeType type, QStringView value) {
        if (open.empty())
            return;  // outside the root nothing but white space, comments and PIs
        TXmlTree::Node &parent = tree->nodes[open.back()];
        // Text that the reader hands over in pieces stays one node.
        if (type == TXmlNodeType::Text && parent.lastChild != kNone
            && tree->nodes[parent.lastChild].type == TXmlNodeType::Text) {
            tree->nodes[parent.lastChild].value += value;
            return;
        }
        const qint32 index = tree->appendNode(type, open.back());
        tree->nodes[index].value = value.toString();
    };

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const qint32 index = tree->appendNode(TXmlNodeType::Element, open.empty() ? kNone : open.back());
            TXmlTree::Node &node = tree->nodes[index];
            node.nameId = tree->internName(reader.qualifiedName());
            const QXmlStreamAttributes attributes = reader.attributes();
            node.firstAttribute = static_cast<qint32>(tree->attributes.size());
            node.attributeCount = static_cast<qint32>(attributes.size());
            for (const QXmlStreamAttribute &attribute : attributes) {
                TXmlTree::Attribute &stored = tree->attributes.emplace_back();
                stored.nameId = tree->internName(attribute.qualifiedName());
                stored.value = attribute.value().toString();
                stored.owner = index;
            }
            // The reader stands just past the start tag's ">".
            node.tagEnd = std::max<qsizetype>(1, reader.characterOffset());
            if (open.empty())
                tree->root = index;
            open.push_back(index);
            break;
        }
        case QXmlStreamReader::EndElement:
            // nodes.size() is one past the last descendant appended while this element was open.
            tree->nodes[open.back()].end = static_cast<qint32>(tree->nodes.size());
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            appendData(reader.isCDATA() ? TXmlNodeType::CData : TXmlNodeType::Text, reader.text());
            break;
        case QXmlStreamReader::Comment:
            appendData(TXmlNodeType::Comment, reader.text());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            appendData(TXmlNodeType::ProcessingInstruction, reader.processingInstructionData());
            break;
        case QXmlStreamReader::DTD:
            // Only if the look-ahead missed it; no content is read after it.
            reader.raiseError(kNoDocumentType);
            break;
        default:
            break;
        }
    }

    // With a guard hit, ending clean or merely running out of the truncated text means the reader
    // reached the guarded place, so the guard's reason is reported. Any other error lies earlier
    // and wins.
    if (guard && (!reader.hasError() || reader.error() == QXmlStreamReader::PrematureEndOfDocumentError))
        return refuseAtGuard();
    if (!reader.hasError()) {
        FTree = std::move(tree);
        return true;
    }

    // The text is all there is: a reader waiting for more is at its end.
    const bool atTextEnd = reader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
    // Other errors use the reader's offset, clamped so that makeParseError never slices outside
    // the text.
    const qsizetype stop = atTextEnd ? text.size()
                                     : std::clamp<qsizetype>(reader.characterOffset(), 0, text.size());
    // Unclosed tags are listed outermost first, in the order of the open stack.
    if (atTextEnd && !open.empty()) {
        QStringList names;
        names.reserve(static_cast<qsizetype>(open.size()));
        for (const qint32 index : open)
            names.append(tree->names[tree->nodes[index].nameId]);
        FParseError = makeParseError(QStringLiteral("The following tags were not closed: %1.").arg(names.join(u", ")),
                                     text, stop);
    } else {
        FParseError = makeParseError(readerReason(reader.errorString(), text, stop), text, stop);
    }
    return false;
}

TXmlNode TXmlDocument::documentElement() const
{
    if (!FTree || FTree->root == kNone)
        return {};
    return TXmlNode(FTree, FTree->root, false);
}

// Only the root's descendants are scanned, from root + 1 to root.end, so the root element itself
// is never in the result. A name the document never uses gives an empty list without scanning.
TXmlNodeList TXmlDocument::getElementsByTagName(QStringView name) const
{
    if (!FTree || FTree->root == kNone)
        return {};
    QList<qint32> items;
    const qint32 nameId = FTree->findName(name);
    if (nameId == kNone)
        return TXmlNodeList(FTree, items);
    const TXmlTree::Node &root = FTree->nodes[FTree->root];
    for (qint32 i = FTree->root + 1; i < root.end; ++i) {
        const TXmlTree::Node &node = FTree->nodes[i];
        if (node.type == TXmlNodeType::Element && node.nameId == nameId)
            items.append(i);
    }
    return TXmlNodeList(FTree, items);
}
