/*
 * Exercises TXmlDocument and its node, node-list and attribute-map wrappers through QTest slots,
 * many of them table-driven: each _data slot adds named rows that its paired slot reads back with
 * QFETCH. Documents come from inline strings or fixture files through loaded(), which warns on
 * failure but still returns the document, so a bad row shows up as a warning and then a failed
 * comparison. The tests cover several behaviours: exact-name lookup, and document-order search
 * below the root that leaves the root out. They also cover text joined across descendants,
 * line-end normalisation and start-tag positions. The rest cover error reason, excerpt and
 * position, refusal of document types and crowded tags, exceptions on bad list indexes, and nodes
 * that stay readable after their document is reloaded or destroyed.
 */
#include "QuestError.h"
#include "QuestFixtures.h"
#include "XmlDocument.h"

#include <QFile>
#include <QTest>

namespace {

// Returns the document even when loading fails. The warning carries parseError().reason so a
// failing row explains itself, while the test's own assertions decide pass or fail.
TXmlDocument loaded(const QString &text)
{
    TXmlDocument document;
    if (!document.loadXml(text))
        qWarning("load failed: %s", qPrintable(document.parseError().reason));
    return document;
}

// Collects each item's nodeName in list order, so one comparison checks both which nodes were
// found and their order.
QStringList names(const TXmlNodeList &list)
{
    QStringList result;
    for (qint32 i = 0; i < list.length(); ++i)
        result.append(list.item(i).nodeName());
    return result;
}

} // namespace

class TestXmlDocument : public QObject
{
    Q_OBJECT

private slots:
    void elementsByTagNameInDocumentOrderWithoutRoot();
    void elementsByTagNameMatchExactly();
    void nothingLoadedMeansNoElements();
    void selectSingleNodeTakesFirstChildOnly();
    void selectNodesTakesChildrenOnly();
    void attributesByExactName();
    void textJoinsEverythingBelowInOrder_data();
    void textJoinsEverythingBelowInOrder();
    void whiteSpaceBetweenElementsIsKept();
    void lineEndsInAttributeValuesBecomeBlanks();
    void startTagPositionCountsLinesAndCodeUnits_data();
    void startTagPositionCountsLinesAndCodeUnits();
    void failureGivesReasonAndExcerpt_data();
    void failureGivesReasonAndExcerpt();
    void guardReportsOnlyWhenNothingEarlierFails_data();
    void guardReportsOnlyWhenNothingEarlierFails();
    void failedLoadLeavesDocumentEmpty();
    void declarationIsAcceptedAndItsEncodingIgnored();
    void entityBombIsRefusedAtTheDocumentType_data();
    void entityBombIsRefusedAtTheDocumentType();
    void prefixedNamesAreTakenAsWritten();
    void listIndexOutsideRaises_data();
    void listIndexOutsideRaises();
    void nodesOutliveTheirDocument();
};

// The root is itself named quest, as the last check shows. The count of 3 therefore covers only
// elements below it, and the question texts come out in document order.
void TestXmlDocument::elementsByTagNameInDocumentOrderWithoutRoot()
{
    const TXmlDocument document = loaded(readFixture(QFINDTESTDATA("data/nested.xml")));
    const TXmlNodeList entries = document.getElementsByTagName(u"quest");
    QCOMPARE(entries.length(), 3);
    QStringList questions;
    for (qint32 i = 0; i < entries.length(); ++i)
        questions.append(entries.item(i).selectSingleNode(u"question").text());
    QCOMPARE(questions, (QStringList{ QStringLiteral("Первое"), QStringLiteral("Второе"), QStringLiteral("Третье") }));
    QCOMPARE(document.documentElement().nodeName(), QStringLiteral("quest"));
}

void TestXmlDocument::elementsByTagNameMatchExactly()
{
    // Only the two lowercase quest elements match. Quest and QUEST differ in case, quests only
    // shares a prefix, and the root r is never a candidate itself, so lookup is exact and
    // whole-name.
    const TXmlDocument document = loaded(QStringLiteral("<r><quest/><Quest/><QUEST/><quests/><quest>x</quest></r>"));
    QCOMPARE(names(document.getElementsByTagName(u"quest")), (QStringList{ QStringLiteral("quest"), QStringLiteral("quest") }));
    QCOMPARE(document.getElementsByTagName(u"Quest").length(), 1);
    QCOMPARE(document.getElementsByTagName(u"ques").length(), 0);
    QCOMPARE(document.getElementsByTagName(u"r").length(), 0);
}

void TestXmlDocument::nothingLoadedMeansNoElements()
{
    // A default-constructed document and one whose load failed both behave as empty: no elements
    // and a null document element.
    TXmlDocument fresh;
    QCOMPARE(fresh.getElementsByTagName(u"quest").length(), 0);
    QVERIFY(fresh.documentElement().isNull());

    TXmlDocument failed;
    QVERIFY(!failed.loadXml(QStringLiteral("<quests><quest>")));
    QCOMPARE(failed.getElementsByTagName(u"quest").length(), 0);
    QVERIFY(failed.documentElement().isNull());
}

void TestXmlDocument::selectSingleNodeTakesFirstChildOnly()
{
    // Children in order are inner (holding a deeper question), Question with a capital, then two
    // question elements. Getting "first" shows that descendants and other casings are skipped and
    // only the first direct match is returned.
    const TXmlDocument document = loaded(QStringLiteral(
        "<quest><inner><question>deep</question></inner><Question>case</Question>"
        "<question>first</question><question>second</question></quest>"));
    const TXmlNode root = document.documentElement();
    QCOMPARE(root.selectSingleNode(u"question").text(), QStringLiteral("first"));
    QVERIFY(root.selectSingleNode(u"answers").isNull());
    // inner has no direct child named inner, so the second step yields a null node.
    QVERIFY(root.selectSingleNode(u"inner").selectSingleNode(u"inner").isNull());
    // A null node answers selectSingleNode with another null node rather than failing.
    QVERIFY(TXmlNode().selectSingleNode(u"question").isNull());
}

void TestXmlDocument::selectNodesTakesChildrenOnly()
{
    // Root children are text, answer 1, a comment, group, Answer and answer 2. Only the two direct
    // lowercase answer elements are selected; the one inside group is not.
    const TXmlDocument document = loaded(QStringLiteral(
        "<answers>text<answer value='1'/><!--c--><group><answer value='deep'/></group>"
        "<Answer value='case'/><answer value='2'/></answers>"));
    const TXmlNodeList answers = document.documentElement().selectNodes(u"answer");
    QCOMPARE(answers.length(), 2);
    QCOMPARE(answers.item(0).attributes().getNamedItem(u"value").text(), QStringLiteral("1"));
    QCOMPARE(answers.item(1).attributes().getNamedItem(u"value").text(), QStringLiteral("2"));
    QCOMPARE(document.documentElement().selectNodes(u"none").length(), 0);
    // childNodes counts every node kind, including the leading text and the comment, giving 6.
    QCOMPARE(document.documentElement().childNodes().length(), 6);
}

void TestXmlDocument::attributesByExactName()
{
    // Spaces around = are allowed, and the quoted value keeps its own blanks. Value and value are
    // two distinct attributes.
    const TXmlDocument document = loaded(QStringLiteral("<r><a Value='big' value = \" v \" other='o'/><b/></r>"));
    const TXmlNode a = document.documentElement().selectSingleNode(u"a");
    const TXmlNamedNodeMap attributes = a.attributes();
    QCOMPARE(attributes.length(), 3);
    const TXmlNode value = attributes.getNamedItem(u"value");
    // An attribute taken from the map is a node of type Attribute whose parentNode is the element
    // that owns it.
    QCOMPARE(value.nodeType(), TXmlNodeType::Attribute);
    QCOMPARE(value.nodeName(), QStringLiteral("value"));
    QCOMPARE(value.text(), QStringLiteral(" v "));
    QCOMPARE(value.parentNode().nodeName(), QStringLiteral("a"));
    QCOMPARE(attributes.getNamedItem(u"Value").text(), QStringLiteral("big"));
    QVERIFY(attributes.getNamedItem(u"VALUE").isNull());
    QVERIFY(attributes.getNamedItem(u"b").isNull());

    // An element without attributes still has a map, an empty one.
    const TXmlNamedNodeMap none = document.documentElement().selectSingleNode(u"b").attributes();
    QCOMPARE(none.length(), 0);
    QVERIFY(none.getNamedItem(u"value").isNull());
}

void TestXmlDocument::textJoinsEverythingBelowInOrder_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("text");

    // CR LF becomes LF while tabs and spaces stay, so the expected text starts with a line feed.
    QTest::addRow("plain character data keeps its white space")
        << QStringLiteral("<q>\r\n  two  words\t\r\n\t\t</q>") << QStringLiteral("\n  two  words\t\n\t\t");
    // Traced: a CR LF b gives a LF b, the lone CR after b gives one LF, and CR CR LF gives two
    // LFs, because the first CR is alone and the second pairs with the LF.
    QTest::addRow("CR LF and a lone CR become one line feed each")
        << QStringLiteral("<q>a\r\nb\rc\nd\r\r\ne</q>") << QStringLiteral("a\nb\nc\nd\n\ne");
    QTest::addRow("descendant elements' text joins in document order")
        << QStringLiteral("<q>a<b>b<c>c</c>d</b>e</q>") << QStringLiteral("abcde");
    // Inside CDATA the markup and &amp; stay literal; only the CR LF is normalised.
    QTest::addRow("CDATA sections count, their line ends normalised too")
        << QStringLiteral("<q>a<![CDATA[<b>\r\n&amp;]]>c</q>") << QStringLiteral("a<b>\n&amp;c");
    // The comment's content, including its leading blank, joins the text.
    QTest::addRow("comments count")
        << QStringLiteral("<q>a<!-- note\r\n -->b</q>") << QStringLiteral("a note\n b");
    // Only the processing instruction's data joins, not its target.
    QTest::addRow("processing instructions count with their data")
        << QStringLiteral("<q>a<?target some data?>b</q>") << QStringLiteral("asome datab");
    // The decimal reference 1046 and the hex reference 416 give the same character.
    QTest::addRow("references are resolved")
        << QStringLiteral("<q>&lt;&amp;&gt;&quot;&apos;&#1046;&#x416;</q>") << QStringLiteral("<&>\"'ЖЖ");
    // An empty element yields a null QString, which QString compares equal to an empty one.
    QTest::addRow("an empty element has no text") << QStringLiteral("<q/>") << QString();
}

void TestXmlDocument::textJoinsEverythingBelowInOrder()
{
    QFETCH(QString, xml);
    QFETCH(QString, text);
    QCOMPARE(loaded(xml).documentElement().text(), text);
}

void TestXmlDocument::whiteSpaceBetweenElementsIsKept()
{
    // Text between elements is kept as Text nodes, so text, a, text, b, text makes five children.
    const TXmlDocument document = loaded(QStringLiteral("<r>\r\n\t<a/>\r\n\t\r\n\t<b/>\r\n</r>"));
    const TXmlNodeList children = document.documentElement().childNodes();
    QCOMPARE(children.length(), 5);
    QCOMPARE(children.item(0).nodeType(), TXmlNodeType::Text);
    // The CR LF and tab before a normalise to LF and tab.
    QCOMPARE(children.item(0).nodeValue(), QStringLiteral("\n\t"));
    QCOMPARE(children.item(2).nodeValue(), QStringLiteral("\n\t\n\t"));
    // The joined text is LF tab, then LF tab LF tab, then the final LF, in document order.
    QCOMPARE(document.documentElement().text(), QStringLiteral("\n\t\n\t\n\t\n"));
}

// XML's own rule for attribute values: every line end and tab is a blank.
void TestXmlDocument::lineEndsInAttributeValuesBecomeBlanks()
{
    // Traced: the CR LF pair gives one blank, and the lone CR, the LF and the tab each give one
    // blank, so four single blanks separate the five letters.
    const TXmlDocument document = loaded(QStringLiteral("<a v='x\r\ny\rz\nw\tv'/>"));
    QCOMPARE(document.documentElement().attributes().getNamedItem(u"v").text(), QStringLiteral("x y z w v"));
}

void TestXmlDocument::startTagPositionCountsLinesAndCodeUnits_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    // The element asked about is always <t>.
    QTest::addRow("the root at the very start is at 1:1") << QStringLiteral("<t/>") << 1 << 1;
    // <r> takes columns 1 to 3 and the two tabs take 4 and 5, so <t starts at 6.
    QTest::addRow("a tab counts one column") << QStringLiteral("<r>\t\t<t/></r>") << 1 << 6;
    QTest::addRow("CR LF ends one line") << QStringLiteral("<r>\r\n\t<t/></r>") << 2 << 2;
    QTest::addRow("a lone CR ends one line") << QStringLiteral("<r>\r\r\t\t<t/></r>") << 3 << 3;
    QTest::addRow("LF ends one line") << QStringLiteral("<r>\n\n\n<t/></r>") << 4 << 1;
    // The emoji takes two UTF-16 code units at columns 4 and 5, so <t is at 6, not 5.
    QTest::addRow("a surrogate pair counts two code units") << QStringLiteral("<r>\U0001F600<t/></r>") << 1 << 6;
    QTest::addRow("attributes holding > do not move the start")
        << QStringLiteral("<r>\r\n  <t a='>' b=\"x>y\"\r\n  c='>'/></r>") << 2 << 3;
    QTest::addRow("after a declaration, a comment and CDATA")
        << QStringLiteral("<?xml version=\"1.0\"?>\r\n<!-- <t> -->\r\n<r><![CDATA[<t>]]> <t>x</t></r>") << 3 << 20;
    QTest::addRow("a start tag with line breaks inside is at its <")
        << QStringLiteral("<r>\r\n\t<t\r\n\t\ta = \"1\"\r\n\t>x</t></r>") << 2 << 2;
}

void TestXmlDocument::startTagPositionCountsLinesAndCodeUnits()
{
    QFETCH(QString, xml);
    QFETCH(int, line);
    QFETCH(int, column);

    const TXmlDocument document = loaded(xml);
    const TXmlNodeList found = document.getElementsByTagName(u"t");
    // Falls back to the document element for the row where <t/> is the root, since
    // getElementsByTagName never returns the root.
    const TXmlNode t = found.length() > 0 ? found.item(0) : document.documentElement();
    // Confirms the right node was picked before its position is checked.
    QCOMPARE(t.nodeName(), QStringLiteral("t"));
    QCOMPARE(t.line(), line);
    QCOMPARE(t.column(), column);
}

void TestXmlDocument::failureGivesReasonAndExcerpt_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("excerpt");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("linePos");

    QTest::addRow("an unclosed root is named")
        << QStringLiteral("<quests>\r\n\t<quest/>") << QStringLiteral("The following tags were not closed: quests.")
        << QStringLiteral("\t<quest/>") << 2 << 10;
    QTest::addRow("unclosed elements are named outermost first")
        << QStringLiteral("<quests>\r\n\t<quest>\r\n\t\t<question>\r\nПривет")
        << QStringLiteral("The following tags were not closed: quests, quest, question.")
        << QStringLiteral("Привет") << 4 << 7;
    QTest::addRow("a text ending in a line break gives an empty excerpt")
        << QStringLiteral("<quests>\r\n") << QStringLiteral("The following tags were not closed: quests.")
        << QString() << 2 << 1;
    // The cut-off <quest never completed its start tag, so only quests counts as open. The 14
    // units give linePos 15.
    QTest::addRow("a start tag cut off counts only the elements already open")
        << QStringLiteral("<quests><quest") << QStringLiteral("The following tags were not closed: quests.")
        << QStringLiteral("<quests><quest") << 1 << 15;
    // Empty input stops at 1:1 with no excerpt.
    QTest::addRow("an empty text has no document") << QString() << QStringLiteral("Premature end of document.")
        << QString() << 1 << 1;
    // The error is reported once </a> has been read. <b></a> is 7 units, so linePos is 8.
    QTest::addRow("mismatched tags stop at the wrong end tag")
        << QStringLiteral("<a>\r\n<b></a>") << QStringLiteral("Opening and ending tag mismatch.")
        << QStringLiteral("<b></a>") << 2 << 8;
    // Parsing stops just after the reference's semicolon. <b>&nope; is 9 units, so linePos is 10.
    QTest::addRow("an undeclared entity stops at its reference")
        << QStringLiteral("<a>\n<b>&nope;</b></a>") << QStringLiteral("Entity 'nope' not declared.")
        << QStringLiteral("<b>&nope;") << 2 << 10;
    // The error comes after the whole second root: 8 units, so linePos is 9.
    QTest::addRow("a second root element is extra content")
        << QStringLiteral("<a/><b/>") << QStringLiteral("Extra content at end of document.")
        << QStringLiteral("<a/><b/>") << 1 << 9;
    // Refused once the 9-unit keyword is read, before its name, so the excerpt ends at the keyword
    // and linePos is 10.
    QTest::addRow("a document type declaration is refused at its keyword")
        << QStringLiteral("<!DOCTYPE quests>\r\n<quests/>") << QStringLiteral("Document type declarations are not supported.")
        << QStringLiteral("<!DOCTYPE") << 1 << 10;
    // The keyword inside the comment does not count. The real one follows the 36-unit comment, a
    // tab, the 7-unit PI and a blank, ending at column 54, so linePos is 55.
    QTest::addRow("a document type declaration after a declaration, comments and a PI is refused")
        << QStringLiteral("<?xml version=\"1.0\"?>\r\n<!-- a <!DOCTYPE x> in a comment -->\t<?pi ?> <!DOCTYPE quests [\r\n]>\r\n<quests/>")
        << QStringLiteral("Document type declarations are not supported.") << QStringLiteral("<!-- a <!DOCTYPE x> in a comment -->\t<?pi ?> <!DOCTYPE")
        << 2 << 55;
    // The byte-order mark counts as one code unit and stays in the excerpt, so linePos is 11.
    QTest::addRow("a document type declaration after a byte-order mark is refused")
        << QStringLiteral("\uFEFF<!DOCTYPE quests><quests/>") << QStringLiteral("Document type declarations are not supported.")
        << QStringLiteral("\uFEFF<!DOCTYPE") << 1 << 11;
}

void TestXmlDocument::failureGivesReasonAndExcerpt()
{
    QFETCH(QString, xml);
    QFETCH(QString, reason);
    QFETCH(QString, excerpt);
    QFETCH(int, line);
    QFETCH(int, linePos);

    TXmlDocument document;
    QVERIFY(!document.loadXml(xml));
    const TXmlParseError &error = document.parseError();
    QCOMPARE(error.reason, reason);
    QCOMPARE(error.excerpt, excerpt);
    QCOMPARE(error.line, qint64(line));
    QCOMPARE(error.linePos, qint64(linePos));
    // filePos is the offset just past the excerpt in the input, so the excerpt is exactly the text
    // ending there.
    QCOMPARE(xml.mid(error.filePos - excerpt.size(), excerpt.size()), excerpt);
}

namespace {

// A start tag of one attribute too many: a0="0" to a256="256".
QString crowdedTag()
{
    QString tag = QStringLiteral("<x");
    // i runs from 0 to 256 inclusive, which makes 257 attributes.
    for (int i = 0; i <= 256; ++i)
        tag += QStringLiteral(" a%1=\"%1\"").arg(i);
    return tag + QStringLiteral("/>");
}

} // namespace

void TestXmlDocument::guardReportsOnlyWhenNothingEarlierFails_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("line");

    const QString crowded = QStringLiteral("A start tag has more than 256 attributes.");
    const QString docType = QStringLiteral("Document type declarations are not supported.");
    QTest::addRow("a tag mismatch before a crowded tag is the first error")
        << QStringLiteral("<quests>\r\n<quest></quests>\r\n") + crowdedTag()
        << QStringLiteral("Opening and ending tag mismatch.") << 2;
    QTest::addRow("a crowded tag after sound text is refused on its line")
        << QStringLiteral("<quests>\r\n<quest>\r\n") + crowdedTag() + QStringLiteral("</quest></quests>")
        << crowded << 3;
    QTest::addRow("elements still open before a crowded tag do not hide it")
        << QStringLiteral("<quests>\r\n<quest>") + crowdedTag() << crowded << 2;
    QTest::addRow("a second root before a crowded tag is the first error")
        << QStringLiteral("<a/>\n<b/>\n") + crowdedTag() << QStringLiteral("Extra content at end of document.") << 2;
    // The unsupported version is rejected before the document type is reached.
    QTest::addRow("an unsupported version before a document type is the first error")
        << QStringLiteral("<?xml version='2.0'?><!DOCTYPE a><a/>") << QStringLiteral("Unsupported XML version.") << 1;
    QTest::addRow("a document type after a sound declaration is refused")
        << QStringLiteral("<?xml version='1.0'?>\n<!DOCTYPE a><a/>") << docType << 2;
    QTest::addRow("a document type comes before a crowded tag")
        << QStringLiteral("<!DOCTYPE a>\n") + crowdedTag() << docType << 1;
}

void TestXmlDocument::guardReportsOnlyWhenNothingEarlierFails()
{
    QFETCH(QString, xml);
    QFETCH(QString, reason);
    QFETCH(int, line);

    TXmlDocument document;
    QVERIFY(!document.loadXml(xml));
    QCOMPARE(document.parseError().reason, reason);
    QCOMPARE(document.parseError().line, qint64(line));
}

void TestXmlDocument::failedLoadLeavesDocumentEmpty()
{
    TXmlDocument document;
    QVERIFY(document.loadXml(QStringLiteral("<r><quest/></r>")));
    // A failed load clears the tree from the earlier load rather than keeping it, as the count of
    // 0 shows.
    QVERIFY(!document.loadXml(QStringLiteral("<r><quest/>")));
    QCOMPARE(document.getElementsByTagName(u"quest").length(), 0);
    QVERIFY(document.loadXml(QStringLiteral("<r><quest/><quest/></r>")));
    QCOMPARE(document.getElementsByTagName(u"quest").length(), 2);
    // A later successful load also clears the earlier error reason.
    QVERIFY(document.parseError().reason.isEmpty());
}

void TestXmlDocument::declarationIsAcceptedAndItsEncodingIgnored()
{
    // The input is already a QString, so the declared encoding is not applied; the text and
    // attribute compare as written.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<q a=\"Ёж\">Жёлтый</q>");
    TXmlDocument document;
    QVERIFY(document.loadXml(xml));
    QCOMPARE(document.documentElement().text(), QStringLiteral("Жёлтый"));
    QCOMPARE(document.documentElement().attributes().getNamedItem(u"a").text(), QStringLiteral("Ёж"));
}

// A few hundred bytes that would expand to gigabytes. The parameter entities
// would be expanded while the declaration itself is read, so it must be
// refused before that, not when it has been read.
void TestXmlDocument::entityBombIsRefusedAtTheDocumentType_data()
{
    QTest::addColumn<QString>("xml");

    // Makes e0 a 21-letter literal and each of e1 to e9 ten references to the entity before it.
    // Expanding e9 would therefore give ten to the ninth copies of e0.
    const auto bomb = [](const QString &declare, const QString &reference, const QString &use) {
        QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE bomb [\n") + declare.arg(0)
            + QStringLiteral("\"lollollollollollollol\">\n");
        for (int i = 1; i <= 9; ++i) {
            // declare already ends with a blank, so the quote opens the value directly.
            xml += declare.arg(i) + QLatin1Char('"');
            for (int j = 0; j < 10; ++j)
                xml += reference.arg(i - 1);
            xml += QStringLiteral("\">\n");
        }
        // use goes after the entity declarations and before ]>; the content then references e9.
        return xml + use + QStringLiteral("]>\n<bomb>&e9;</bomb>");
    };
    QTest::addRow("general entities used in the content")
        << bomb(QStringLiteral("<!ENTITY e%1 "), QStringLiteral("&e%1;"), QString());
    QTest::addRow("parameter entities used inside the declaration")
        << bomb(QStringLiteral("<!ENTITY % e%1 "), QStringLiteral("&#37;e%1;"), QStringLiteral("%e9;\n"));
}

void TestXmlDocument::entityBombIsRefusedAtTheDocumentType()
{
    QFETCH(QString, xml);
    TXmlDocument document;
    QVERIFY(!document.loadXml(xml));
    QCOMPARE(document.parseError().reason, QStringLiteral("Document type declarations are not supported."));
    QCOMPARE(document.parseError().excerpt, QStringLiteral("<!DOCTYPE"));
    QCOMPARE(document.parseError().line, 2);
}

void TestXmlDocument::prefixedNamesAreTakenAsWritten()
{
    // Prefixes stay part of the name, with no namespace handling. Only the unprefixed quest
    // matches quest, and x:value is found only by its full name.
    const TXmlDocument document = loaded(QStringLiteral("<q:quests><q:quest x:value='1'/><quest/></q:quests>"));
    QCOMPARE(document.documentElement().nodeName(), QStringLiteral("q:quests"));
    QCOMPARE(document.getElementsByTagName(u"quest").length(), 1);
    const TXmlNode prefixed = document.getElementsByTagName(u"q:quest").item(0);
    QCOMPARE(prefixed.attributes().getNamedItem(u"x:value").text(), QStringLiteral("1"));
    QVERIFY(prefixed.attributes().getNamedItem(u"value").isNull());
}

void TestXmlDocument::listIndexOutsideRaises_data()
{
    QTest::addColumn<int>("index");
    QTest::addRow("a negative index") << -1;
    // 2 equals the list's length, the first index past its end.
    QTest::addRow("the index equal to the length") << 2;
    QTest::addRow("an index far past the end") << 1000;
}

void TestXmlDocument::listIndexOutsideRaises()
{
    QFETCH(int, index);
    const TXmlDocument document = loaded(QStringLiteral("<r><quest a='1'/><quest b='2' c='3'/></r>"));
    const TXmlNodeList list = document.getElementsByTagName(u"quest");
    QCOMPARE(list.length(), 2);
    QVERIFY_THROWS_EXCEPTION(EListIndexError, list.item(index));
    // The second quest has two attributes, so the map's item raises for the same indexes.
    QVERIFY_THROWS_EXCEPTION(EListIndexError, list.item(1).attributes().item(index));
    // An empty list raises even for index 0.
    QVERIFY_THROWS_EXCEPTION(EListIndexError, TXmlNodeList().item(0));
    try {
        list.item(index);
    } catch (const EQuestError &error) {
        // The message names the rejected index.
        QCOMPARE(error.message(), QStringLiteral("List index out of bounds (%1)").arg(index));
    }
}

void TestXmlDocument::nodesOutliveTheirDocument()
{
    // entries and question are filled inside the block. The document is then reloaded and
    // destroyed, and the reads below show the nodes keep their own data.
    TXmlNode question;
    TXmlNodeList entries;
    {
        TXmlDocument document;
        QVERIFY(document.loadXml(readFixture(QFINDTESTDATA("data/play.xml"))));
        entries = document.getElementsByTagName(u"quest");
        question = entries.item(0).selectSingleNode(u"question");
        // Reloading replaces the document's tree, yet the nodes taken before still hold the old
        // one.
        QVERIFY(document.loadXml(QStringLiteral("<other/>")));
    }
    QCOMPARE(entries.length(), 4);
    // The text keeps the fixture's line breaks and indentation.
    QCOMPARE(question.text(), QStringLiteral("\nOsric Vantle - Привет! Как зовут моего кота?\n\t\t"));
    const TXmlNodeList answers = entries.item(1).selectSingleNode(u"answers").selectNodes(u"answer");
    QStringList values;
    for (qint32 i = 0; i < answers.length(); ++i)
        values.append(answers.item(i).attributes().getNamedItem(u"value").text());
    QCOMPARE(values, (QStringList{ QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три") }));
    // Start-tag position survives along with the text.
    QCOMPARE(question.line(), 3);
    QCOMPARE(question.column(), 3);
}

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestXmlDocument)
#include "tst_xmldocument.moc"
