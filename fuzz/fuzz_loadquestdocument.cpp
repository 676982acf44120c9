// LoadQuestDocument on arbitrary text. Bytes that start with FF FE are read
// as UTF-16 little-endian, so that every code unit can reach the loader
// (unpaired surrogates, noncharacters); any other bytes as Windows-1251, as
// the program reads its quest. A document that loads is walked node by
// node through every accessor; a failure must say where and why.
#include "CodePage.h"
#include "FuzzCheck.h"
#include "QuestReader.h"
#include "XmlDocument.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

QString textOf(const std::uint8_t *data, std::size_t size)
{
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        // Copied: the bytes need not be aligned for char16_t.
        QString text((size - 2) / 2, Qt::Uninitialized);
        if (!text.isEmpty())
            std::memcpy(text.data(), data + 2, static_cast<std::size_t>(text.size()) * sizeof(char16_t));
        return text;
    }
    static const TCodePage codePage(kResourceCodePage);
    return codePage.toUnicode(QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
}

void walk(const TXmlDocument &document, const QString &text)
{
    const TXmlNode root = document.documentElement();
    require(!root.isNull(), "a loaded document has a root");
    require(root.parentNode().isNull(), "the root has no parent");
    // Without a document type there is nothing to expand: the text of all
    // nodes together is never longer than the text they came from.
    require(root.text().size() <= text.size(), "the root's text is no longer than the document");

    std::vector<TXmlNode> pending{root};
    while (!pending.empty()) {
        const TXmlNode node = pending.back();
        pending.pop_back();
        const QString value = node.nodeValue();
        const QString nodeText = node.text();
        if (node.nodeType() != TXmlNodeType::Element) {
            require(nodeText == value, "a node other than an element has its value as its text");
            require(node.line() == 0 && node.column() == 0, "only elements have a place");
            continue;
        }
        require(!node.nodeName().isEmpty(), "an element has a name");
        require(value.isEmpty(), "an element has no value of its own");
        require(node.line() >= 1 && node.column() >= 1, "an element has a place");
        const TXmlNamedNodeMap attributes = node.attributes();
        for (qint32 i = 0; i < attributes.length(); ++i) {
            const TXmlNode attribute = attributes.item(i);
            require(attribute.nodeType() == TXmlNodeType::Attribute, "an attribute is an attribute");
            require(!attributes.getNamedItem(attribute.nodeName()).isNull(), "an attribute is found by its name");
            require(attribute.parentNode().nodeName() == node.nodeName(), "an attribute belongs to its element");
        }
        const TXmlNodeList children = node.childNodes();
        qsizetype childText = 0;
        for (qint32 i = 0; i < children.length(); ++i) {
            const TXmlNode child = children.item(i);
            require(child.parentNode().nodeName() == node.nodeName(), "a child's parent is the element");
            childText += child.text().size();
            pending.push_back(child);
        }
        require(childText == nodeText.size(), "an element's text is its children's texts");
        const TXmlNode question = node.selectSingleNode(u"question");
        require(question.isNull() || question.nodeName() == u"question", "a selected node has the name asked for");
        require(node.selectNodes(u"answer").length() <= children.length(), "selected nodes are children");
    }

    const TXmlNodeList entries = document.getElementsByTagName(u"quest");
    for (qint32 i = 0; i < entries.length(); ++i)
        require(entries.item(i).nodeName() == u"quest", "an entry is a quest element");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = textOf(data, size);
    TXmlDocument document;
    if (LoadQuestDocument(document, text)) {
        walk(document, text);
        return 0;
    }
    const TXmlParseError &error = document.parseError();
    require(!error.reason.isEmpty(), "a failure has a reason");
    require(error.line >= 1 && error.linePos == error.excerpt.size() + 1, "a failure has a place");
    require(error.filePos >= error.excerpt.size() && error.filePos <= text.size(), "a failure lies inside the text");
    require(text.sliced(error.filePos - error.excerpt.size(), error.excerpt.size()) == error.excerpt,
            "the excerpt is the text read on the failing line");
    require(!error.excerpt.contains(u'\n'), "the excerpt is part of one line");
    require(document.documentElement().isNull(), "a failed document is empty");
    require(document.getElementsByTagName(u"quest").length() == 0, "a failed document has no entries");
    return 0;
}
