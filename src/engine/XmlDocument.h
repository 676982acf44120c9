#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

// A small read-only DOM over QXmlStreamReader. A document owns its nodes in
// one contiguous store; node handles share that store, so a handle stays
// valid even after the document that loaded it is gone or reloaded.

struct TXmlTree;
class TXmlNodeList;
class TXmlNamedNodeMap;

enum class TXmlNodeType : std::uint8_t {
    Element,
    Text,
    CData,
    Comment,
    ProcessingInstruction,
    Attribute,
};

// Why and where loading stopped. Positions count UTF-16 code units; a line
// ends at LF, CR LF or a lone CR.
struct TXmlParseError
{
    QString reason;
    QString excerpt;     // the line being read, from its start up to where reading stopped
    qint64 line = 0;     // 1-based line where reading stopped
    qint64 linePos = 0;  // 1-based column where reading stopped (excerpt length + 1)
    qint64 filePos = 0;  // 0-based offset in the text where reading stopped
};

class TXmlNode
{
public:
    TXmlNode() = default;

    bool isNull() const noexcept { return !FTree; }
    TXmlNodeType nodeType() const;
    // The element's or attribute's name; empty for other nodes.
    QString nodeName() const;
    // Character data of a text, CDATA, comment or processing-instruction node,
    // or an attribute's value; empty for an element.
    QString nodeValue() const;
    // For an element: all text, CDATA, comment and processing-instruction data
    // below it, joined in document order. For any other node: its value.
    QString text() const;

    TXmlNode parentNode() const;
    TXmlNodeList childNodes() const;
    // First child element of exactly that name, or a null node.
    TXmlNode selectSingleNode(QStringView name) const;
    // All child elements of exactly that name, in document order.
    TXmlNodeList selectNodes(QStringView name) const;
    // The attributes of an element (an empty map for any other node).
    TXmlNamedNodeMap attributes() const;

    // Where the element's start tag begins: 1-based line and column, the
    // column in UTF-16 code units with a tab counting one. 0 for other nodes.
    qint32 line() const;
    qint32 column() const;

private:
    friend class TXmlDocument;
    friend class TXmlNodeList;
    friend class TXmlNamedNodeMap;

    TXmlNode(std::shared_ptr<const TXmlTree> tree, qint32 index, bool isAttribute);

    std::shared_ptr<const TXmlTree> FTree;
    qint32 FIndex = -1;
    bool FIsAttribute = false;
};

class TXmlNodeList
{
public:
    TXmlNodeList() = default;

    qint32 length() const noexcept { return static_cast<qint32>(FItems.size()); }
    // EListIndexError for an index outside 0 .. length() - 1.
    TXmlNode item(qint32 index) const;

private:
    friend class TXmlNode;
    friend class TXmlDocument;

    TXmlNodeList(std::shared_ptr<const TXmlTree> tree, QList<qint32> items);

    std::shared_ptr<const TXmlTree> FTree;
    QList<qint32> FItems;
};

class TXmlNamedNodeMap
{
public:
    TXmlNamedNodeMap() = default;

    qint32 length() const noexcept { return FCount; }
    // EListIndexError for an index outside 0 .. length() - 1.
    TXmlNode item(qint32 index) const;
    // The attribute of exactly that name, or a null node.
    TXmlNode getNamedItem(QStringView name) const;

private:
    friend class TXmlNode;

    TXmlNamedNodeMap(std::shared_ptr<const TXmlTree> tree, qint32 first, qint32 count);

    std::shared_ptr<const TXmlTree> FTree;
    qint32 FFirst = 0;
    qint32 FCount = 0;
};

class TXmlDocument
{
public:
    TXmlDocument() = default;

    // Loads a document from text; an XML declaration is accepted and its
    // encoding ignored. On failure the document is empty and parseError()
    // says why. Document type declarations are refused before anything in
    // them can be expanded.
    bool loadXml(const QString &text);

    const TXmlParseError &parseError() const noexcept { return FParseError; }
    // The root element, or a null node when nothing has loaded.
    TXmlNode documentElement() const;
    // Every element of exactly that name below the root, in document order;
    // the root itself never counts. Empty when nothing has loaded.
    TXmlNodeList getElementsByTagName(QStringView name) const;

private:
    std::shared_ptr<const TXmlTree> FTree;
    TXmlParseError FParseError;
};
