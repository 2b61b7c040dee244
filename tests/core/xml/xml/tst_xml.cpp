/*
 * Checks an XML node list through its reader, structuring pass, cursor, lookups, writer and
 * listing, plus the character search, file decoding and entity functions beside it. Tests
 * typically load text into a fresh TMyXMLNodeList and reduce it to plain strings with nodes() for
 * raw lists or elements() for structured ones, so that one comparison covers levels, texts and
 * flags together. Expected exceptions go through failure(), which turns them into their message.
 * Slots ending in _data supply rows for the slot of the same name. The constants Tree and
 * Measurement are shared, and expected indexes in several tests depend on their exact content.
 */
#include "base/errors.h"
#include "xml/my_xml_node_list.h"
#include "xml/xml_entities.h"
#include "xml/xml_errors.h"
#include "xml/xml_text.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// One line per node: level, raw text, and "empty" for IsEmpty.
QStringList nodes(const TMyXMLNodeList &list)
{
    // Works on whatever the list holds at the moment: before structuring that includes closing
    // tags, texts, comments and instructions, each as a line of its own. For "<a>x</a>" the result
    // is "0 <a>", "1 x", "0 </a>".
    QStringList out;
    for (int i = 0; i < list.Count(); ++i) {
        const TMyXMLNode *n = list.Items(i);
        QString line = QString::number(n->Level()) + u' ' + n->RawText();
        // RawText of "<c/>" is stored as "<c>", so without this suffix a self-closing element and
        // an open start tag would give the same line.
        if (n->IsEmpty())
            line += QStringLiteral(" empty");
        out << line;
    }
    return out;
}

// One line per element of a structured list: level, tag, "=value" when there
// is one, attributes in brackets, "empty" for IsEmpty.
QStringList elements(const TMyXMLNodeList &list)
{
    // Built from the derived fields instead of the raw text, so it also shows whether structuring
    // moved a text into its element. An element <a k="v">2</a> at level 1 becomes "1 a=2 [k="v"]".
    QStringList out;
    for (int i = 0; i < list.Count(); ++i) {
        const TMyXMLNode *n = list.Items(i);
        QString line = QString::number(n->Level()) + u' ' + n->TagName();
        // An element with an empty value and one that never got a value look the same here; rows
        // that care about the difference rely on the "empty" suffix.
        if (!n->Value().isEmpty())
            line += u'=' + n->Value();
        if (n->HasAttributes())
            line += QStringLiteral(" [") + n->AttributesText() + u']';
        // The flag comes last, after value and attributes, and expected strings must keep that
        // order.
        if (n->IsEmpty())
            line += QStringLiteral(" empty");
        out << line;
    }
    return out;
}

// Puts CR LF after every line, the last one included, which is how the writer and the listing end
// their lines. Expected lines in the tables are therefore written without line ends, and an empty
// list gives an empty string.
QString crlf(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

// The node tree of the cursor tests (structured):
//   0 r, 1 a, 2 a1, 3 a2, 4 b, 5 c, 6 c1
const QString Tree = QStringLiteral("<r><a><a1/><a2/></a><b/><c><c1/></c></r>");

// A measurement-like file: mixed case, attributes, values.
const QString Measurement = QStringLiteral(
    "<?xml version=\"1.0\"?>\n"
    "<!--DOCTYPE Class_ENTITY SYSTEM \"Class_Entity.xsd\"-->\n"
    "<Class_Entity>\n"
    "  <Header Product=\"Prod1\"/>\n"
    "  <Class Name=\"Alpha\" Entity=\"Class\" EType=\"Normal\"><Loc>120</Loc><Nom>3</Nom></Class>\n"
    "  <Class Name=\"beta\" Entity=\"Class\" EType=\"Abstract\"><Loc>80</Loc><Sub><Nom>7</Nom></Sub></Class>\n"
    "</Class_Entity>\n");

// Runs the work and hands back the message of the exception it throws. Exceptions derived from E
// are caught as well; one of an unrelated type passes through to the caller, so naming the type in
// the call is itself part of the check.
template<typename E>
QString failure(const std::function<void()> &work)
{
    try {
        work();
    } catch (const E &e) {
        return e.message();
    }
    // Work that throws nothing returns this marker instead of an empty string, so a comparison
    // with an expected message fails visibly.
    return QStringLiteral("<no failure>");
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test must be declared in that
// section. A slot with a _data partner runs once per row, and its QFETCH names and types must
// match the columns added there.
class TestXml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- the reader -------------------------------------------------------------

    void parse_data()
    {
        // Expected lines have the form made by nodes(), from a list loaded without structuring.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        // Neither an empty text nor one without any tag is an error; both leave the list empty.
        QTest::newRow("empty text") << QString() << QStringList();
        QTest::newRow("no tag at all") << QStringLiteral("just some words") << QStringList();
        // Levels follow the open elements: "<b>" is inside one open element and gets 1, its text
        // gets 2, and "</b>" returns to the 1 of its start tag.
        QTest::newRow("nested, text and self-closing")
            << QStringLiteral("<a><b>x</b><c/></a>")
            << QStringList{u"0 <a>"_s, u"1 <b>"_s, u"2 x"_s, u"1 </b>"_s, u"1 <c> empty"_s, u"0 </a>"_s};
        QTest::newRow("text before the first tag is ignored")
            << QStringLiteral("junk = 1 <a/>") << QStringList{u"0 <a> empty"_s};
        // Blanks around "=" and before ">" go, and one blank is left between attributes.
        // GetAttribute depends on this form, as attributeWrittenWithBlanks shows.
        QTest::newRow("attribute blanks are normalised")
            << QStringLiteral("<a x = \"1\" >") << QStringList{u"0 <a x=\"1\">"_s};
        QTest::newRow("line breaks and tabs between attributes")
            << QStringLiteral("<a\n\tx=\"1\"\r\n   y=\"2\"  />") << QStringList{u"0 <a x=\"1\" y=\"2\"> empty"_s};
        // Normalising stops at the double quotes: the leading blank and the tab inside the value
        // survive.
        QTest::newRow("attribute value keeps its blanks and tabs")
            << QStringLiteral("<a x=\" 1 \t2 \"/>") << QStringList{u"0 <a x=\" 1 \t2 \"> empty"_s};
        // Only double quotes delimit a value. The name that starts at x therefore runs through
        // '1'/><b y= to the next double quote and loses its blanks on the way, which makes "<b y="
        // into "<by=". Two elements become one node.
        QTest::newRow("single quotes run on to the next double quote")
            << QStringLiteral("<r><a x='1'/><b y=\"2\"/></r>")
            << QStringList{u"0 <r>"_s, u"1 <a x='1'/><by=\"2\"> empty"_s, u"0 </r>"_s};
        // Same effect without quotes: after "b" no "=" follows, so "><c x=" is taken into the name
        // and its blank is dropped.
        QTest::newRow("attribute name without value runs on")
            << QStringLiteral("<r><a b><c x=\"1\"/></r>") << QStringList{u"0 <r>"_s, u"1 <a b><cx=\"1\"> empty"_s, u"0 </r>"_s};
        QTest::newRow("entity references stay as written")
            << QStringLiteral("<a t=\"&amp;\">&lt;x&gt; &#65;</a>")
            << QStringList{u"0 <a t=\"&amp;\">"_s, u"1 &lt;x&gt; &#65;"_s, u"0 </a>"_s};
        QTest::newRow("text is trimmed at both ends only")
            << QStringLiteral("<a>  x \t y \r\n</a>") << QStringList{u"0 <a>"_s, u"1 x \t y"_s, u"0 </a>"_s};
        // The text consists of characters that trimming removes, so nothing is left and no node is
        // made, unlike "x \t y" in the row before, which keeps its inner tab.
        QTest::newRow("control characters alone make no text")
            << QStringLiteral("<a>\x01\x02 </a>") << QStringList{u"0 <a>"_s, u"0 </a>"_s};
        // Neither the section nor its content becomes a node, and the "<b>" inside is not read as
        // a tag.
        QTest::newRow("CDATA leaves no trace") << QStringLiteral("<a><![CDATA[<b>&</b>]]></a>")
                                                << QStringList{u"0 <a>"_s, u"0 </a>"_s};
        // The "]]>" directly after the opening counts as content, so the section ends at the
        // second "]]>". With just one of them the text is refused as incomplete, see
        // parseFailures_data.
        QTest::newRow("CDATA end needs one character of content")
            << QStringLiteral("<a><![CDATA[]]>]]></a>") << QStringList{u"0 <a>"_s, u"0 </a>"_s};
        
        // A ">" alone does not end a comment; the reader goes on to "-->".
        QTest::newRow("comment inside an element")
            << QStringLiteral("<a><!-- c > d --></a>") << QStringList{u"0 <a>"_s, u"1 <!-- c > d -->"_s, u"0 </a>"_s};
        // The two dashes serve as opening and as end at once, so "<!-->" is a complete comment and
        // "<a/>" after it is read normally.
        QTest::newRow("shortest comment") << QStringLiteral("<!--><a/>") << QStringList{u"0 <!-->"_s, u"0 <a> empty"_s};
        QTest::newRow("processing instructions")
            << QStringLiteral("<?xml version=\"1.0\"?><a><?pi x?></a>")
            << QStringList{u"0 <?xml version=\"1.0\"?>"_s, u"0 <a>"_s, u"1 <?pi x?>"_s, u"0 </a>"_s};
        // The declaration is kept apart from the nodes and is available through DocTypeText, see
        // prologAndDocType.
        QTest::newRow("DOCTYPE declaration makes no node")
            << QStringLiteral("<!DOCTYPE r SYSTEM \"r.dtd\"><r/>") << QStringList{u"0 <r> empty"_s};
        // Declarations other than DOCTYPE get no special treatment: "<!ELEMENT>" opens a level,
        // and its text lies one deeper until the matching end tag.
        QTest::newRow("other declarations are start tags")
            << QStringLiteral("<!ELEMENT>x</!ELEMENT>") << QStringList{u"0 <!ELEMENT>"_s, u"1 x"_s, u"0 </!ELEMENT>"_s};
        // The name is compared after its blanks are removed, so "</a b>" closes "<ab>".
        QTest::newRow("blanks inside end tags are dropped")
            << QStringLiteral("<ab></a b>") << QStringList{u"0 <ab>"_s, u"0 </ab>"_s};
        QTest::newRow("blanks in end tags") << QStringLiteral("<a></a >") << QStringList{u"0 <a>"_s, u"0 </a>"_s};
        // Missing end tags are tolerated at the end of the text. What is refused is a text that
        // stops inside a tag, comment or similar construct.
        QTest::newRow("open elements at the end are accepted")
            << QStringLiteral("<a><b>") << QStringList{u"0 <a>"_s, u"1 <b>"_s};
        // Text after the last tag makes no node and raises no error.
        QTest::newRow("trailing text is lost") << QStringLiteral("<a/>tail") << QStringList{u"0 <a> empty"_s};
        // In "</>" the slash also stands right before ">", so the node is stored like a
        // self-closing tag: slash removed and IsEmpty set, which gives "<> empty" at the level of
        // the start tag.
        QTest::newRow("empty tag name") << QStringLiteral("<>x</>") << QStringList{u"0 <>"_s, u"1 x"_s, u"0 <> empty"_s};
        QTest::newRow("non-ASCII text and names")
            << QStringLiteral("<größe einheit=\"m²\">café</größe>")
            << QStringList{QString::fromUtf8("0 <größe einheit=\"m²\">"), QString::fromUtf8("1 café"), QString::fromUtf8("0 </größe>")};
    }

    void parse()
    {
        // Loads without structuring, so the comparison sees the reader's nodes exactly as they
        // were read.
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TMyXMLNodeList list;
        list.LoadFromText(text, false);
        QCOMPARE(nodes(list), expected);
        QVERIFY(!list.Structured());
        for (int i = 0; i < list.Count(); ++i) {
            // Index must equal the position, and Owner must point at this list: calls on a node
            // such as FindChild act on the cursor of the list that holds it.
            QCOMPARE(list.Items(i)->Index(), i);
            QCOMPARE(list.Items(i)->Owner(), &list);
        }
    }

    void parseFailures_data()
    {
        // readSoFar lists the nodes that stay in the list after the exception. The construct that
        // caused the failure is not among them.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("readSoFar");

        // The message names the end tag that was found, not the start tag that was expected.
        QTest::newRow("stray end tag") << QStringLiteral("<a>x</b>") << QStringLiteral("No matching tag found for </b>!")
                                       << QStringList{u"0 <a>"_s, u"1 x"_s};
        // An end tag is compared with the innermost open element alone. At "</a>" that is b, so
        // the text fails there although a is open too.
        QTest::newRow("crossed tags") << QStringLiteral("<a><b></a></b>")
                                      << QStringLiteral("No matching tag found for </a>!") << QStringList{u"0 <a>"_s, u"1 <b>"_s};
        QTest::newRow("end tags compare with case") << QStringLiteral("<a></A>")
                                                    << QStringLiteral("No matching tag found for </A>!")
                                                    << QStringList{u"0 <a>"_s};
        // Once "</b>" has closed b, the innermost open element is a again, and "</c>" is checked
        // against that.
        QTest::newRow("after a closed element")
            << QStringLiteral("<a><b></b></c>") << QStringLiteral("No matching tag found for </c>!")
            << QStringList{u"0 <a>"_s, u"1 <b>"_s, u"1 </b>"_s};
        // A file cut short inside a construct is refused: nothing after the
        // cut could be read, and a silently shorter file would import as done.
        const QString incomplete = QStringLiteral("This file is incomplete: it ends inside ");
        // Without "-->" the tags "</a>" and "<b/>" belong to the comment, so they do not show up
        // as nodes.
        QTest::newRow("open comment") << QStringLiteral("<a><!-- x</a><b/>") << incomplete + u"a comment"_s
                                      << QStringList{u"0 <a>"_s};
        // An instruction ends at "?>". The "/>" further on does not count, and the text runs out.
        QTest::newRow("open processing instruction") << QStringLiteral("<?xml version=\"1.0\"<a/>")
                                                     << incomplete + u"a processing instruction"_s << QStringList();
        QTest::newRow("open DOCTYPE declaration") << QStringLiteral("<!DOCTYPE a") << incomplete + u"a DOCTYPE declaration"_s
                                                  << QStringList();
        QTest::newRow("open CDATA section") << QStringLiteral("<a><![CDATA[x</a>") << incomplete + u"a CDATA section"_s
                                            << QStringList{u"0 <a>"_s};
        // Counterpart of the CDATA row in parse_data: the one "]]>" present is taken as content,
        // so no end is found.
        QTest::newRow("CDATA end needs content") << QStringLiteral("<a><![CDATA[]]></a>") << incomplete + u"a CDATA section"_s
                                                 << QStringList{u"0 <a>"_s};
        // The quote after x= has no partner. Everything up to the end of the text would be value,
        // so the message names the attribute value and not the tag.
        QTest::newRow("open attribute value") << QStringLiteral("<a><b x=\"1></b></a>") << incomplete + u"an attribute value"_s
                                              << QStringList{u"0 <a>"_s};
        // A cut in the name, in an attribute name or after a finished attribute gives the same
        // message. In these rows b never becomes a node, because the tag is added once it is
        // complete.
        QTest::newRow("open start tag") << QStringLiteral("<a><b") << incomplete + u"a start tag"_s << QStringList{u"0 <a>"_s};
        QTest::newRow("cut inside an attribute name") << QStringLiteral("<a><b x=\"1\" na") << incomplete + u"a start tag"_s
                                                      << QStringList{u"0 <a>"_s};
        QTest::newRow("open start tag after an attribute") << QStringLiteral("<a><b x=\"1\" ") << incomplete + u"a start tag"_s
                                                           << QStringList{u"0 <a>"_s};
        QTest::newRow("open end tag") << QStringLiteral("<a></a") << incomplete + u"an end tag"_s << QStringList{u"0 <a>"_s};
    }

    void parseFailures()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QStringList, readSoFar);
        // Structuring is asked for on purpose: the failure must come before that step, leaving the
        // raw nodes in place and Structured() false.
        TMyXMLNodeList list;
        QCOMPARE(failure<XmlError>([&] { list.LoadFromText(text, true); }), message);
        // Callers can still look at the nodes read before the failure; loading does not empty the
        // list when it throws.
        QCOMPARE(nodes(list), readSoFar);
        QVERIFY(!list.Structured());
    }

    void endTagWithoutOpenElement()
    {
        // With nothing open there is no start tag to compare, so the failure is an index error for
        // -1, a different type and message from the mismatch cases in parseFailures.
        TMyXMLNodeList list;
        const QString message = failure<XmlIndexError>([&] { list.LoadFromText(QStringLiteral("<a/></a>"), false); });
        // Just the start of the message and the mention of the tag are fixed; the wording between
        // them may change without breaking the test.
        QVERIFY2(message.startsWith(QStringLiteral("List index out of bounds (-1)")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("</a>")), qPrintable(message));
        QCOMPARE(nodes(list), QStringList{u"0 <a> empty"_s});
    }

    void prologAndDocType()
    {
        // Two comments start with the DOCTYPE word in different case, followed by an ordinary
        // comment. One list is loaded several times here, so each load must also drop the texts
        // collected by the one before.
        TMyXMLNodeList list;
        list.LoadFromText(QStringLiteral("<?xml version=\"1.0\"?><?style a?>"
                                         "<!--doctype FIRST -->"
                                         "<!--DocType SECOND SYSTEM \"x.xsd\"-->"
                                         "<!-- a plain comment -->"
                                         "<r/>"),
                          false);
        // Instructions are collected in document order, each followed by CR LF.
        QCOMPARE(list.PrologText(), QStringLiteral("<?xml version=\"1.0\"?>\r\n<?style a?>\r\n"));
        // DocTypeText holds one entry, the second of the two, and keeps the case in which the
        // comment was written.
        QCOMPARE(list.DocTypeText(), QStringLiteral("<!--DocType SECOND SYSTEM \"x.xsd\"-->\r\n"));

        // A declaration is stored with DOCTYPE in capitals and its text as read.
        list.LoadFromText(QStringLiteral("<!doctype html PUBLIC \"x\"><r/>"), false);
        QCOMPARE(list.DocTypeText(), QStringLiteral("<!DOCTYPE html PUBLIC \"x\">\r\n"));
        // The instructions of the first text must be gone after the second load.
        QCOMPARE(list.PrologText(), QString());
        // The declaration makes no node, so r is the single one.
        QCOMPARE(list.Count(), 1);

        // The declaration ends at a ">" that follows at least one character.
        list.LoadFromText(QStringLiteral("<!DOCTYPE><r/>"), false);
        // The first ">" follows DOCTYPE directly and so does not end the declaration, which runs
        // on to the ">" of "<r/>". The root element is swallowed and no node remains.
        QCOMPARE(list.DocTypeText(), QStringLiteral("<!DOCTYPE><r/>\r\n"));
        QCOMPARE(list.Count(), 0);

        // Loading again starts from nothing.
        list.LoadFromText(QStringLiteral("<r/>"), false);
        QCOMPARE(list.DocTypeText(), QString());
    }

    // --- derived fields -----------------------------------------------------------

    void derivedFields_data()
    {
        // storedRaw differs from raw where SetRawText removes the slash of a self-closing tag;
        // IsEmpty is then the one place that remembers it.
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("hasAttributes");
        QTest::addColumn<bool>("isEmpty");
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("storedRaw");

        using K = TMyXMLNode::Kind;
        // The kind follows from the first characters of the raw text, and a tag name is derived
        // for elements alone; the other kinds expect an empty one.
        QTest::newRow("element") << "<a>" << int(K::Element) << "a" << false << false << "" << "<a>";
        QTest::newRow("element with attributes")
            << "<a x=\"1\" y=\"2\">" << int(K::Element) << "a" << true << false << "x=\"1\" y=\"2\"" << "<a x=\"1\" y=\"2\">";
        // The slash is gone from the stored text and from the attributes, where it would otherwise
        // trail the last value.
        QTest::newRow("self-closing") << "<a x=\"1\"/>" << int(K::Element) << "a" << true << true << "x=\"1\""
                                      << "<a x=\"1\">";
        // One slash is taken off the end, so the other stays and becomes part of the tag name
        // "a/".
        QTest::newRow("slash only once removed") << "<a//>" << int(K::Element) << "a/" << false << true << "" << "<a/>";
        QTest::newRow("closing tag") << "</a>" << int(K::ClosingTag) << "" << false << false << "" << "</a>";
        // HasAttributes is true as soon as an "=" occurs, whatever the kind of node. The attribute
        // text starts after the first blank and drops the last character, so "<!-- x=1 -->" yields
        // "x=1 --".
        QTest::newRow("comment with =") << "<!-- x=1 -->" << int(K::Comment) << "" << true << false << "x=1 --"
                                        << "<!-- x=1 -->";
        QTest::newRow("instruction") << "<?xml version=\"1.0\"?>" << int(K::ProcessingInstruction) << "" << true
                                     << false << "version=\"1.0\"?" << "<?xml version=\"1.0\"?>";
        QTest::newRow("text") << "plain words" << int(K::Text) << "" << false << false << "" << "plain words";
        // Without a blank the attribute text is the raw text less its first and last character:
        // "a=b" leaves "=".
        QTest::newRow("text with =") << "a=b" << int(K::Text) << "" << true << false << "=" << "a=b";
        // The same rule gives "a=b" here, as the two characters dropped are the angle brackets.
        // The tag name is also "a=b", since no blank ends it.
        QTest::newRow("= in the name, no blank") << "<a=b>" << int(K::Element) << "a=b" << true << false << "a=b"
                                                 << "<a=b>";
    }

    void derivedFields()
    {
        QFETCH(QString, raw);
        QFETCH(int, kind);
        QFETCH(QString, tag);
        QFETCH(bool, hasAttributes);
        QFETCH(bool, isEmpty);
        QFETCH(QString, attributes);
        QFETCH(QString, storedRaw);

        // A node needs a list, so one element is loaded and its raw text replaced. That element
        // starts out empty, which means that rows expecting IsEmpty to be false also prove that
        // SetRawText derives the flag afresh.
        TMyXMLNodeList list;
        list.LoadFromText(QStringLiteral("<n/>"), false);
        TMyXMLNode *node = list.Items(0);
        node->SetRawText(raw);
        QCOMPARE(int(node->kind()), kind);
        QCOMPARE(node->TagName(), tag);
        QCOMPARE(node->HasAttributes(), hasAttributes);
        QCOMPARE(node->IsEmpty(), isEmpty);
        QCOMPARE(node->AttributesText(), attributes);
        QCOMPARE(node->RawText(), storedRaw);
    }

    void getAttribute_data()
    {
        // The lookup is a plain search in the raw text for blank, name, equals sign and double
        // quote; several rows show what follows from that.
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");

        QTest::newRow("present") << "<a x=\"1\" y=\"two\">" << "y" << "two";
        QTest::newRow("absent") << "<a x=\"1\">" << "y" << "";
        // In bx="1" the x has no blank before it, so the search passes on to x="2".
        QTest::newRow("needs a blank before the name") << "<a bx=\"1\" x=\"2\">" << "x" << "2";
        QTest::newRow("name is case-sensitive") << "<a Name=\"1\">" << "name" << "";
        QTest::newRow("empty value") << "<a x=\"\">" << "x" << "";
        QTest::newRow("first occurrence wins") << "<a x=\"1\" x=\"2\">" << "x" << "1";
        // The search does not know where values begin. It finds the pattern inside the value of t
        // and returns what stands up to the next double quote, which is " y=".
        QTest::newRow("inside another value") << "<a t=\"a x=\" y=\"2\">" << "x" << " y=";
        // The raw text need not be markup at all, and a missing closing quote makes the rest of
        // the text the value.
        QTest::newRow("no closing quote runs to the end") << "k x=\"abc" << "x" << "abc";
        QTest::newRow("entity stays") << "<a x=\"&amp;&lt;\">" << "x" << "&amp;&lt;";
    }

    void getAttribute()
    {
        QFETCH(QString, raw);
        QFETCH(QString, name);
        QFETCH(QString, value);
        // A missing attribute and an empty one both return an empty string, so a caller cannot
        // tell them apart by the value.
        TMyXMLNodeList list;
        list.LoadFromText(QStringLiteral("<n/>"), false);
        list.Items(0)->SetRawText(raw);
        QCOMPARE(list.Items(0)->GetAttribute(name), value);
    }

    void attributeWrittenWithBlanks()
    {
        // Works because the reader has already turned x = "1" into x="1"; GetAttribute itself does
        // not look past blanks.
        TMyXMLNodeList list;
        list.LoadFromText(QStringLiteral("<a x = \"1\" >"), false);
        QCOMPARE(list.Items(0)->GetAttribute(QStringLiteral("x")), QStringLiteral("1"));
        QCOMPARE(list.Items(0)->GetAttribute(QStringLiteral("y")), QString());
    }

    void asFloat_data()
    {
        // In rows with valid set to false the expected number is not looked at; the test checks
        // the exception instead.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("valid");

        QTest::newRow("integer") << "42" << QChar(u'.') << 42.0 << true;
        QTest::newRow("decimal") << "1.5" << QChar(u'.') << 1.5 << true;
        // Blanks are removed before converting, inner ones included, so a number grouped by blanks
        // reads as 1000.25.
        QTest::newRow("blanks anywhere removed") << " 1 000.25 " << QChar(u'.') << 1000.25 << true;
        QTest::newRow("sign and exponent") << "-2.5e3" << QChar(u'.') << -2500.0 << true;
        QTest::newRow("leading point") << ".5" << QChar(u'.') << 0.5 << true;
        // Just the given separator is accepted. The other one is neither skipped as a grouping
        // mark nor read as a decimal point.
        QTest::newRow("comma with point separator") << "1,5" << QChar(u'.') << 0.0 << false;
        QTest::newRow("comma separator") << "1,5" << QChar(u',') << 1.5 << true;
        QTest::newRow("point with comma separator") << "1.5" << QChar(u',') << 0.0 << false;
        QTest::newRow("words") << "abc" << QChar(u'.') << 0.0 << false;
        QTest::newRow("empty") << "" << QChar(u'.') << 0.0 << false;
        QTest::newRow("exponent without digits") << "1e" << QChar(u'.') << 0.0 << false;
        // A number beyond the range of double is refused instead of becoming infinity.
        QTest::newRow("too large") << "1e999" << QChar(u'.') << 0.0 << false;
    }

    void asFloat()
    {
        QFETCH(QString, value);
        QFETCH(QChar, separator);
        QFETCH(double, expected);
        QFETCH(bool, valid);

        TMyXMLNodeList list;
        // Once structured, v is node 1, directly after r. The trailing <w/> gives the closing tag
        // of v a node after it, which the structuring pass needs in order to keep the value.
        list.LoadFromText(QStringLiteral("<r><v>%1</v><w/></r>").arg(value), true);
        const TMyXMLNode *node = list.Items(1);
        // The reader trims texts at both ends, so the blanks around " 1 000.25 " are lost on
        // loading while the inner one stays for AsFloat to remove.
        QCOMPARE(node->Value(), value.trimmed());
        if (valid) {
            // QCOMPARE allows a small relative difference between doubles, so conversion rounding
            // does not matter.
            QCOMPARE(node->AsFloat(separator), expected);
        } else {
            // The message quotes the value as the node holds it, trimmed, together with the tag,
            // so that a user can find the place in the file.
            QCOMPARE(failure<XmlConversionError>([&] { node->AsFloat(separator); }),
                     QStringLiteral("\"%1\" is not a valid floating point value,tag:<v>").arg(value.trimmed()));
        }
    }

    void asFloatUsesTheProcessSeparator()
    {
        TMyXMLNodeList list;
        list.LoadFromText(QStringLiteral("<r><v>2,25</v><w/></r>"), true);
        // A default-constructed QLocale is a copy of the current default, here kept for restoring.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Results are stored first and compared after the default locale is back. QCOMPARE leaves
        // the function on failure, so comparing here would let the changed locale leak into the
        // tests that follow.
        const double german = list.Items(1)->AsFloat();
        QLocale::setDefault(QLocale::c());
        const QString c = failure<XmlConversionError>([&] { list.Items(1)->AsFloat(); });
        // The default locale belongs to the whole process, so this line must run before the first
        // comparison.
        QLocale::setDefault(saved);
        QCOMPARE(german, 2.25);
        QCOMPARE(c, QStringLiteral("\"2,25\" is not a valid floating point value,tag:<v>"));
    }

    // --- structuring ----------------------------------------------------------------

    void structure_data()
    {
        // Expected lines have the form made by elements(). Structuring keeps elements alone and
        // moves a single text between a start tag and its closing tag into the element as its
        // value.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        // "<b></b>" and "<c/>" come out alike, both marked empty.
        QTest::newRow("values and empty elements")
            << QStringLiteral("<r><a>1</a><b></b><c/></r>")
            << QStringList{u"0 r"_s, u"1 a=1"_s, u"1 b empty"_s, u"1 c empty"_s};
        QTest::newRow("a one-letter element after a closing tag keeps its value")
            << QStringLiteral("<r><b>1</b><i>3</i><z/></r>") << QStringList{u"0 r"_s, u"1 b=1"_s, u"1 i=3"_s, u"1 z empty"_s};
        QTest::newRow("an empty element does not swallow the next one")
            << QStringLiteral("<r><e/><Ne>5</Ne><z/></r>") << QStringList{u"0 r"_s, u"1 e empty"_s, u"1 Ne=5"_s, u"1 z empty"_s};
        // Nothing follows "</r>", and folding a value needs a node after the closing tag, so the
        // text is dropped. In the next row "</r>" follows "</a>" and the value 1 is kept.
        QTest::newRow("a lone element keeps no value") << QStringLiteral("<r>text</r>") << QStringList{u"0 r"_s};
        QTest::newRow("value needs a node after the closing tag")
            << QStringLiteral("<r><a>1</a></r>") << QStringList{u"0 r"_s, u"1 a=1"_s};
        // Same condition for a pair without text: "</a>" is the last node, so a loses its closing
        // tag but does not get the empty mark.
        QTest::newRow("a last start/end pair is not marked empty")
            << QStringLiteral("<r><a></a>") << QStringList{u"0 r"_s, u"1 a"_s};
        // x and z stand beside an element, not alone between start and closing tag, so neither
        // becomes a value. The inner b is a clean pair and keeps y.
        QTest::newRow("mixed content is lost")
            << QStringLiteral("<r><a>x<b>y</b>z</a><c/></r>") << QStringList{u"0 r"_s, u"1 a"_s, u"2 b=y"_s, u"1 c empty"_s};
        // The comment sits where a value would be. The element ends up with an empty value yet
        // without the empty mark, unlike "<a></a>".
        QTest::newRow("a comment as only child gives an empty value")
            << QStringLiteral("<r><a><!--c--></a><b/></r>") << QStringList{u"0 r"_s, u"1 a"_s, u"1 b empty"_s};
        // A lone child element must not be mistaken for a value: b stays a node at level 2.
        QTest::newRow("a single self-closing child stays")
            << QStringLiteral("<r><a><b/></a><c/></r>") << QStringList{u"0 r"_s, u"1 a"_s, u"2 b empty"_s, u"1 c empty"_s};
        // Elements keep their levels while the nodes before and between them go, so r moves to
        // index 0.
        QTest::newRow("prolog, comments and texts go")
            << QStringLiteral("<?xml v=\"1\"?><!--DOCTYPE X--><r><!--c-->t<a k=\"v\">2</a><b/></r>")
            << QStringList{u"0 r"_s, u"1 a=2 [k=\"v\"]"_s, u"1 b empty"_s};
        QTest::newRow("multi-line value keeps its line break")
            << QStringLiteral("<r><a>one\r\ntwo</a><b/></r>") << QStringList{u"0 r"_s, u"1 a=one\r\ntwo"_s, u"1 b empty"_s};
    }

    void structure()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The same result is demanded on three ways: structuring while loading, structuring a
        // second time, and structuring a list that was loaded raw.
        TMyXMLNodeList list;
        list.LoadFromText(text, true);
        QVERIFY(list.Structured());
        QCOMPARE(elements(list), expected);
        // Structuring removes nodes, so the indexes must be numbered anew; a stale index would
        // send the cursor to the wrong element.
        for (int i = 0; i < list.Count(); ++i)
            QCOMPARE(list.Items(i)->Index(), i);
        // The cursor is back on the first node, since its old position may no longer exist.
        QCOMPARE(list.CurrentIndex(), 0);
        QCOMPARE(list.CurrentLevel(), 0);

        // A second pass changes nothing.
        list.Structure();
        QCOMPARE(elements(list), expected);

        // Structuring later gives the same as structuring at once.
        TMyXMLNodeList later;
        later.LoadFromText(text, false);
        later.Structure();
        QCOMPARE(elements(later), expected);
    }

    // --- case modes -------------------------------------------------------------

    void upperCaseTags()
    {
        // Structured, Measurement gives 0 Class_Entity, 1 Header, 2 the class Alpha with 3 Loc and
        // 4 Nom, and 5 the class beta with its own children. The indexes below rest on that order.
        TMyXMLNodeList list;
        list.LoadFromText(Measurement, true);
        list.SetUpperCaseTags(true);
        QVERIFY(list.UpperCaseTags());
        const TMyXMLNode *entity = list.Items(2);
        // Tag and attribute names are folded; the text between the quotes is left alone.
        QCOMPARE(entity->RawText(), QStringLiteral("<CLASS NAME=\"Alpha\" ENTITY=\"Class\" ETYPE=\"Normal\">"));
        QCOMPARE(entity->TagName(), QStringLiteral("CLASS"));
        QVERIFY(entity->UpperCaseTags());
        // Names are looked up without regard to case, values keep theirs.
        QCOMPARE(entity->GetAttribute(QStringLiteral("name")), QStringLiteral("Alpha"));
        QCOMPARE(entity->GetAttribute(QStringLiteral("EType")), QStringLiteral("Normal"));
        // The searched name is folded in the same way as the tags, so "loc" finds LOC. The first
        // one in document order is node 3 with the value 120.
        QVERIFY(list.Find(QStringLiteral("loc")));
        QCOMPARE(list.Current()->Value(), QStringLiteral("120"));
        // Find left the cursor on Loc, and a search covers the current node's siblings and their
        // subtrees. From there the second class would be out of reach, so the cursor goes back to
        // the root.
        list.SetCurrent(0);
        QVERIFY(list.Locate(QStringLiteral("class"), {QStringLiteral("name"), QStringLiteral("beta")}));
        QCOMPARE(list.CurrentIndex(), 5);
        list.SetCurrent(0);
        // In this mode attribute values are compared as they stand, so "BETA" does not match beta.
        // upperCaseAll shows the opposite.
        QVERIFY(!list.Locate(QStringLiteral("class"), {QStringLiteral("name"), QStringLiteral("BETA")}));
    }

    void upperCaseAll()
    {
        // This mode folds the whole tag, quoted attribute values included, but not the text value
        // of an element.
        TMyXMLNodeList list;
        list.LoadFromText(Measurement, true);
        list.SetUpperCaseAll(true);
        const TMyXMLNode *entity = list.Items(2);
        QCOMPARE(entity->RawText(), QStringLiteral("<CLASS NAME=\"ALPHA\" ENTITY=\"CLASS\" ETYPE=\"NORMAL\">"));
        // The original case of the attribute value is not kept anywhere the lookup could return it
        // from.
        QCOMPARE(entity->GetAttribute(QStringLiteral("Name")), QStringLiteral("ALPHA"));
        QVERIFY(entity->UpperCaseAll());
        // Values keep their case.
        TMyXMLNodeList text;
        // The trailing <w/> is needed again so that v keeps its text as a value.
        text.LoadFromText(QStringLiteral("<r><v>Mixed Case</v><w/></r>"), true);
        text.SetUpperCaseAll(true);
        QCOMPARE(text.Items(1)->Value(), QStringLiteral("Mixed Case"));
        QCOMPARE(text.Items(1)->TagName(), QStringLiteral("V"));
        // Attribute values are compared without regard to case.
        list.SetCurrent(0);
        // The value searched for is folded along with the name, so "BeTa" meets the stored BETA at
        // node 5.
        QVERIFY(list.Locate(QStringLiteral("Class"), {QStringLiteral("name"), QStringLiteral("BeTa")}));
        QCOMPARE(list.CurrentIndex(), 5);
    }

    void caseModesOnlyFoldAsciiLetters()
    {
        // Unicode upper-casing would turn ß into SS and change the length of the name. Here ß, é
        // and ä stay as they are while the letters around them change.
        TMyXMLNodeList list;
        list.LoadFromText(QStringLiteral("<straße maß=\"é und ä\">"), false);
        list.SetUpperCaseAll(true);
        QCOMPARE(list.Items(0)->RawText(), QStringLiteral("<STRAßE MAß=\"é UND ä\">"));
        // Loading again is necessary because folding overwrites the raw text; switching the mode
        // off would not bring the lower case back.
        list.LoadFromText(QStringLiteral("<straße maß=\"é und ä\">"), false);
        list.SetUpperCaseTags(true);
        QCOMPARE(list.Items(0)->RawText(), QStringLiteral("<STRAßE MAß=\"é und ä\">"));
    }

    void caseModeRederivesIsEmpty()
    {
        // A stored element never ends in "/>": deriving its fields again
        // clears IsEmpty, whether it came from "<c/>" or from "<b></b>".
        TMyXMLNodeList list;
        // Starts from one element of each spelling, both marked empty by structuring, so that the
        // loss of the mark is seen for both.
        list.LoadFromText(QStringLiteral("<r><b></b><c/></r>"), true);
        QCOMPARE(elements(list), (QStringList{u"0 r"_s, u"1 b empty"_s, u"1 c empty"_s}));
        list.SetUpperCaseTags(true);
        QCOMPARE(elements(list), (QStringList{u"0 R"_s, u"1 B"_s, u"1 C"_s}));
    }

    void caseModeOffChangesTheFlagsOnly()
    {
        // Switching the mode on rewrites the nodes, switching it off does not undo that. The
        // upper-case text can be replaced only by loading again or setting a new raw text.
        TMyXMLNodeList list;
        list.LoadFromText(QStringLiteral("<a x=\"v\"/>"), false);
        list.SetUpperCaseAll(true);
        list.SetUpperCaseAll(false);
        QVERIFY(!list.UpperCaseAll());
        QVERIFY(!list.Items(0)->UpperCaseAll());
        QCOMPARE(list.Items(0)->RawText(), QStringLiteral("<A X=\"V\">"));
        // Without a case mode the name is used as given.
        QCOMPARE(list.Items(0)->GetAttribute(QStringLiteral("x")), QString());
        QCOMPARE(list.Items(0)->GetAttribute(QStringLiteral("X")), QStringLiteral("V"));
    }

    void clearResetsEverything()
    {
        // Every property is first moved away from its starting value: prolog, DOCTYPE text, both
        // case modes, the structured state and a cursor on node 2. Otherwise Clear could skip one
        // unnoticed.
        TMyXMLNodeList list;
        list.LoadFromText(QStringLiteral("<?p?><!--DOCTYPE x--><r><a/><b/></r>"), true);
        list.SetUpperCaseAll(true);
        list.SetUpperCaseTags(true);
        list.SetCurrent(2);
        list.Clear();
        QCOMPARE(list.Count(), 0);
        QVERIFY(!list.Structured());
        QVERIFY(!list.UpperCaseAll());
        QVERIFY(!list.UpperCaseTags());
        // Index and level return to 0 even though the empty list has no node there, so Current()
        // would throw at this point.
        QCOMPARE(list.CurrentIndex(), 0);
        QCOMPARE(list.CurrentLevel(), 0);
        QCOMPARE(list.PrologText(), QString());
        QCOMPARE(list.DocTypeText(), QString());

        // Loading clears the case modes too.
        list.LoadFromText(QStringLiteral("<r/>"), false);
        list.SetUpperCaseTags(true);
        list.LoadFromText(QStringLiteral("<r x=\"1\"/>"), false);
        QVERIFY(!list.UpperCaseTags());
        // The tag is still lower case, which shows that the nodes of the new text were not folded
        // by the mode set before.
        QCOMPARE(list.Items(0)->TagName(), QStringLiteral("r"));
    }

    // --- the cursor -------------------------------------------------------------

    void cursorMoves_data()
    {
        // move names the method to call and is translated by the chain in cursorMoves. index is
        // the position afterwards; when result is false it equals start, because a refused move
        // must leave the cursor where it was.
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("move");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("index");

        // Tree: 0 r, 1 a, 2 a1, 3 a2, 4 b, 5 c, 6 c1
        QTest::newRow("first") << 5 << "First" << true << 0;
        // From a at level 1 the move passes a1 and a2 at level 2 and stops at b, the next node of
        // level 1.
        QTest::newRow("next sibling passes deeper nodes") << 1 << "NextSibling" << true << 4;
        QTest::newRow("next sibling to the last child") << 4 << "NextSibling" << true << 5;
        QTest::newRow("no next sibling after the last child") << 5 << "NextSibling" << false << 5;
        // After a2 at level 2 comes b at level 1. A lower level ends the search, otherwise c1
        // would be taken for a sibling although it has another parent.
        QTest::newRow("no next sibling below: parent's end") << 3 << "NextSibling" << false << 3;
        QTest::newRow("no next sibling at the end of the list") << 6 << "NextSibling" << false << 6;
        // Going back from b, the deeper nodes 3 and 2 are passed until a at the same level.
        QTest::newRow("previous sibling passes deeper nodes") << 4 << "PrevSibling" << true << 1;
        // The node before a1 is its parent at a lower level, which ends the backward search.
        QTest::newRow("no previous sibling for a first child") << 2 << "PrevSibling" << false << 2;
        QTest::newRow("parent of a deep node") << 3 << "Parent" << true << 1;
        // Going back from c, the nodes 4 to 1 are at the same level or deeper; r at index 0 is the
        // first with a lower level.
        QTest::newRow("parent of a later child") << 5 << "Parent" << true << 0;
        QTest::newRow("no parent for the root") << 0 << "Parent" << false << 0;
        // A first child, if there is one, is the node directly after its parent, one level deeper.
        QTest::newRow("first child") << 0 << "FirstChild" << true << 1;
        QTest::newRow("no first child of a leaf") << 4 << "FirstChild" << false << 4;
        QTest::newRow("no first child of the last node") << 6 << "FirstChild" << false << 6;
    }

    void cursorMoves()
    {
        QFETCH(int, start);
        QFETCH(QString, move);
        QFETCH(bool, result);
        QFETCH(int, index);

        TMyXMLNodeList list;
        list.LoadFromText(Tree, true);
        list.SetCurrent(start);
        // A new move name in the table needs a branch here too. Without one got stays false, which
        // a row expecting false could not tell from a refused move.
        bool got = false;
        if (move == u"First")
            got = list.First();
        else if (move == u"NextSibling")
            got = list.NextSibling();
        else if (move == u"PrevSibling")
            got = list.PrevSibling();
        else if (move == u"Parent")
            got = list.Parent();
        else if (move == u"FirstChild")
            got = list.FirstChild();
        QCOMPARE(got, result);
        QCOMPARE(list.CurrentIndex(), index);
        // The list reports the cursor's level separately, so it has to follow each move and also
        // stay right after a refused one.
        QCOMPARE(list.CurrentLevel(), list.Items(index)->Level());
        QCOMPARE(list.Current(), list.Items(index));
    }

    void cursorQueries()
    {
        TMyXMLNodeList list;
        list.LoadFromText(Tree, true);
        // A node has children when the next one lies deeper. That holds for 0 and 1, but not for
        // b, which is followed by its sibling c, nor for the last node.
        QVERIFY(list.HasChildren(0));
        QVERIFY(list.HasChildren(1));
        QVERIFY(!list.HasChildren(4));
        QVERIFY(!list.HasChildren(6));
        QVERIFY(list.Items(5)->HasChildren());

        // Positions outside the list are limited to its ends, not refused: 99 lands on the last
        // node, 6, and -5 on the first.
        list.SetCurrent(99);
        QCOMPARE(list.CurrentIndex(), 6);
        QCOMPARE(list.CurrentLevel(), 2);
        // c1 is an only child and so its own first sibling.
        QCOMPARE(list.FirstSiblingIndex(), 6);
        QVERIFY(!list.HasChildren());
        list.SetCurrent(-5);
        QCOMPARE(list.CurrentIndex(), 0);
        QCOMPARE(list.FirstSiblingIndex(), 0);
        QVERIFY(list.HasChildren());
        list.SetCurrent(3);
        QCOMPARE(list.FirstSiblingIndex(), 2);
        // From c the way back leads past b and over the deeper a2 and a1 to a, which is node 1.
        list.SetCurrent(5);
        QCOMPARE(list.FirstSiblingIndex(), 1);
        // With an index given, the move starts from that node instead of the cursor: from a at 1
        // to a1 at 2.
        QVERIFY(list.FirstChild(1));
        QCOMPARE(list.CurrentIndex(), 2);
    }

    void cursorOnEmptyList()
    {
        TMyXMLNodeList list;
        // Limiting the position cannot help when there is no node at all, so calls that must land
        // on or return a node throw an index error for 0.
        QCOMPARE(failure<XmlIndexError>([&] { list.SetCurrent(0); }), QStringLiteral("List index out of bounds (0)"));
        QCOMPARE(failure<XmlIndexError>([&] { list.First(); }), QStringLiteral("List index out of bounds (0)"));
        QCOMPARE(failure<XmlIndexError>([&] { list.Current(); }), QStringLiteral("List index out of bounds (0)"));
        // Moves and queries that can answer no do so without throwing, even on an empty list.
        QVERIFY(!list.NextSibling());
        QVERIFY(!list.PrevSibling());
        QVERIFY(!list.Parent());
        QVERIFY(!list.HasChildren());
        QVERIFY(!list.FirstChild());
        QVERIFY(!list.Find(QStringLiteral("a")));
        // A lookup that returns a node has no way to say no, so it throws and names the tag.
        QCOMPARE(failure<XmlError>([&] { list.NodeByName(QStringLiteral("a")); }),
                 QStringLiteral("Tag \"a\" doesn't exist"));
        QCOMPARE(list.AsText(), QString());
        QCOMPARE(list.DumpText(), QString());
        QCOMPARE(failure<XmlIndexError>([&] { list.Items(0); }), QStringLiteral("List index out of bounds (0)"));
    }

    void rawListMoves()
    {
        // Before structuring every node counts, closing tags included.
        TMyXMLNodeList list;
        list.LoadFromText(QStringLiteral("<?xml?><r><a>1</a><b/></r>"), false);
        // 0 <?xml?>, 1 <r>, 2 <a>, 3 1, 4 </a>, 5 <b>, 6 </r>
        list.SetCurrent(1);
        // From "<r>" at level 0 the next node at that level is its own closing tag at index 6.
        // Sibling moves on a raw list therefore reach the end of an element first.
        QVERIFY(list.NextSibling());
        QCOMPARE(list.CurrentIndex(), 6);
        QVERIFY(!list.Parent()); // back to index 0: a top-level node
        QCOMPARE(list.CurrentIndex(), 6);
        list.SetCurrent(3);
        // The text lies at level 2, and the nearest earlier node at a lower level is "<a>" at
        // index 2.
        QVERIFY(list.Parent());
        QCOMPARE(list.CurrentIndex(), 2);
    }

    // --- lookups ------------------------------------------------------------------

    void find_data()
    {
        // A startIndex of -1 means searching from the cursor. The search covers all siblings of
        // the starting node, earlier ones included, with their subtrees.
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("startIndex");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("index");

        // Tree: 0 r, 1 a, 2 a1, 3 a2, 4 b, 5 c, 6 c1
        QTest::newRow("whole list from the root") << 0 << "c1" << -1 << true << 6;
        // From b the siblings are a, b and c. Going through them from the first one, a2 turns up
        // inside a, before the cursor.
        QTest::newRow("siblings and their subtrees") << 4 << "a2" << -1 << true << 3;
        QTest::newRow("earlier sibling") << 5 << "a" << -1 << true << 1;
        // The siblings of a1 are just a1 and a2; c1 belongs to another parent and is not found, so
        // the cursor stays on 2.
        QTest::newRow("not beyond the parent's subtree") << 2 << "c1" << -1 << false << 2;
        QTest::newRow("within the parent's subtree") << 2 << "a2" << -1 << true << 3;
        // Starting at 3 limits the search to the children of a, and a1 at 2 is found as an earlier
        // sibling.
        QTest::newRow("start index moves the cursor first") << 0 << "a1" << 3 << true << 2;
        // The search moves the cursor to 6 first. On failure it must return to the caller's 4, not
        // to the start index.
        QTest::newRow("not found restores the cursor") << 4 << "zz" << 6 << false << 4;
        QTest::newRow("names compare with case") << 0 << "A" << -1 << false << 0;
        QTest::newRow("the current node itself") << 4 << "b" << -1 << true << 4;
    }

    void find()
    {
        QFETCH(int, start);
        QFETCH(QString, name);
        QFETCH(int, startIndex);
        QFETCH(bool, found);
        QFETCH(int, index);

        TMyXMLNodeList list;
        list.LoadFromText(Tree, true);
        list.SetCurrent(start);
        QCOMPARE(list.FindFrom(name, startIndex), found);
        QCOMPARE(list.CurrentIndex(), index);
        QCOMPARE(list.CurrentLevel(), list.Items(index)->Level());
    }

    void firstMatchInDocumentOrder()
    {
        // The x inside a comes before the x beside it in the text. The search goes into each
        // subtree before moving to the next sibling, so the deeper one with value 1 wins.
        TMyXMLNodeList list;
        list.LoadFromText(QStringLiteral("<r><a><x>1</x><y/></a><x>2</x><z/></r>"), true);
        QVERIFY(list.Find(QStringLiteral("x")));
        QCOMPARE(list.Current()->Value(), QStringLiteral("1"));
    }

    void nodeByName()
    {
        // Unlike Find, this returns the node and leaves the cursor alone, on success as well as on
        // failure. The cursor is put on 4 and checked after each call.
        TMyXMLNodeList list;
        list.LoadFromText(Tree, true);
        list.SetCurrent(4);
        const TMyXMLNode *node = list.NodeByName(QStringLiteral("c1"));
        QCOMPARE(node->Index(), 6);
        QCOMPARE(list.CurrentIndex(), 4);
        // The second argument sets the start as in FindFrom: from 2 the search covers the children
        // of a.
        QCOMPARE(list.NodeByNameFrom(QStringLiteral("a2"), 2)->Index(), 3);
        QCOMPARE(list.CurrentIndex(), 4);
        QCOMPARE(failure<XmlError>([&] { list.NodeByName(QStringLiteral("Missing")); }),
                 QStringLiteral("Tag \"Missing\" doesn't exist"));
        QCOMPARE(list.CurrentIndex(), 4);
    }

    void childLookups()
    {
        // FindChild on a node moves the cursor of the owning list when it succeeds, while
        // ChildByName returns the node without moving it.
        TMyXMLNodeList list;
        list.LoadFromText(Tree, true);
        TMyXMLNode *root = list.Items(0);
        // The whole subtree, grandchildren included.
        QVERIFY(root->FindChild(QStringLiteral("c1")));
        QCOMPARE(list.CurrentIndex(), 6);
        TMyXMLNode *a = list.Items(1);
        // c1 lies outside the subtree of a. The cursor stays on the 6 found just before, not on a.
        QVERIFY(!a->FindChild(QStringLiteral("c1")));
        QCOMPARE(list.CurrentIndex(), 6);
        QVERIFY(a->FindChild(QStringLiteral("a2")));
        QCOMPARE(list.CurrentIndex(), 3);
        // A node without children answers false here; ChildByName throws in the same situation.
        QVERIFY(!list.Items(4)->FindChild(QStringLiteral("a1")));

        list.SetCurrent(0);
        // The cursor is set to 0 beforehand and checked afterwards, so a lookup that moved it to 3
        // would be noticed.
        QCOMPARE(a->ChildByName(QStringLiteral("a2")), list.Items(3));
        QCOMPARE(list.CurrentIndex(), 0);
        // A childless node and a missing name give different messages, so a caller can tell an
        // empty element from a wrong name.
        QCOMPARE(failure<XmlError>([&] { list.Items(4)->ChildByName(QStringLiteral("x")); }),
                 QStringLiteral("Tag b has no children!"));
        QCOMPARE(failure<XmlError>([&] { a->ChildByName(QStringLiteral("c1")); }),
                 QStringLiteral("Tag \"c1\" doesn't exist"));
    }

    void locate()
    {
        // Keys come as a flat list of name and value in turn, and a node must match each pair. The
        // nodes are 0 r, 1 and 2 the two e, 3 f.
        TMyXMLNodeList list;
        list.LoadFromText(QStringLiteral("<r><e k=\"1\" t=\"x\"/><e k=\"2\" t=\"x\"/><f k=\"2\" t=\"y\"/></r>"), true);
        QVERIFY(list.Locate(QStringLiteral("e"), {QStringLiteral("k"), QStringLiteral("2")}));
        QCOMPARE(list.CurrentIndex(), 2);
        list.SetCurrent(0);
        // "*" stands for any tag name, so the attributes alone decide and f is found.
        QVERIFY(list.Locate(QStringLiteral("*"), {QStringLiteral("t"), QStringLiteral("y")}));
        QCOMPARE(list.CurrentIndex(), 3);
        list.SetCurrent(0);
        // Without keys there is nothing to refuse a node, and the search starts with the root
        // itself.
        QVERIFY(list.Locate(QStringLiteral("*"), {}));
        QCOMPARE(list.CurrentIndex(), 0);
        list.SetCurrent(2);
        // Both e have t="x"; k="1" narrows it to node 1. The start index works as in FindFrom.
        QVERIFY(list.LocateFrom(QStringLiteral("e"), {QStringLiteral("k"), QStringLiteral("1"), QStringLiteral("t"),
                                                      QStringLiteral("x")},
                                1));
        QCOMPARE(list.CurrentIndex(), 1);
        list.SetCurrent(3);
        // No e has k="3", and the cursor returns to where it was.
        QVERIFY(!list.Locate(QStringLiteral("e"), {QStringLiteral("k"), QStringLiteral("3")}));
        QCOMPARE(list.CurrentIndex(), 3);
        // A missing attribute reads as empty.
        list.SetCurrent(0);
        // The root would also lack the attribute but is not an e, so the first hit is node 1.
        QVERIFY(list.Locate(QStringLiteral("e"), {QStringLiteral("absent"), QString()}));
        QCOMPARE(list.CurrentIndex(), 1);

        // An odd number of strings leaves a name without its value. That is refused with a range
        // error before the cursor moves.
        QCOMPARE(failure<XmlRangeError>([&] { list.Locate(QStringLiteral("e"), {QStringLiteral("k")}); }),
                 QStringLiteral("Number of keys for TMyXMLNodeList.Locate is not even!"));
        QCOMPARE(list.CurrentIndex(), 1);
    }

    // --- the writer -----------------------------------------------------------------

    void structuredWriter_data()
    {
        // start is the index passed to AsText, with -1 for the whole list. Lines are given without
        // line ends, which crlf() adds.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("values and empty elements")
            << QStringLiteral("<r><a>1</a><b></b><c/></r>") << -1
            << QStringList{u"<r>"_s, u"  <a>1</a>"_s, u"  <b/>"_s, u"  <c/>"_s, u"</r>"_s};
        // Values are written on the line of their element, and the blanks between attributes come
        // out in the normalised form of the reader.
        QTest::newRow("attributes")
            << QStringLiteral("<r><e n = \"1\"   m=\"2\">v</e><e n=\"3\"/></r>") << -1
            << QStringList{u"<r>"_s, u"  <e n=\"1\" m=\"2\">v</e>"_s, u"  <e n=\"3\"/>"_s, u"</r>"_s};
        // d at level 1 follows c at level 3, so the elements left open in between, b and then a,
        // are closed first, each on its own line at its own indentation.
        QTest::newRow("closing lines of several levels")
            << QStringLiteral("<r><a><b><c/></b></a><d/></r>") << -1
            << QStringList{u"<r>"_s, u"  <a>"_s, u"    <b>"_s, u"      <c/>"_s, u"    </b>"_s, u"  </a>"_s, u"  <d/>"_s, u"</r>"_s};
        // x is the last node and was not marked empty, so it is written as a pair and not as
        // "<x/>". Both elements get end tags although the text had none.
        QTest::newRow("the last node is never short unless empty")
            << QStringLiteral("<r><x>") << -1 << QStringList{u"<r>"_s, u"  <x></x>"_s, u"</r>"_s};
        // The subtree ends before the next node of the same or a lower level. Indentation still
        // follows the level in the whole tree, so a part starts with two blanks.
        QTest::newRow("subtree from a start index")
            << Tree << 1 << QStringList{u"  <a>"_s, u"    <a1/>"_s, u"    <a2/>"_s, u"  </a>"_s};
        QTest::newRow("subtree of an empty node") << Tree << 4 << QStringList{u"  <b/>"_s};
        // When the list ends inside the subtree, the open element still gets its closing line.
        QTest::newRow("subtree running to the end") << Tree << 5 << QStringList{u"  <c>"_s, u"    <c1/>"_s, u"  </c>"_s};
    }

    void structuredWriter()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QStringList, lines);
        TMyXMLNodeList list;
        list.LoadFromText(text, true);
        QCOMPARE(list.AsText(start), crlf(lines));
    }

    void rawWriter_data()
    {
        // A raw list has its own closing tags, so the writer prints them instead of deriving them
        // from the levels.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("lines");

        // A start tag, one node and the closing tag share a line, whether that node is a text as
        // in a or an element as in d. The structured writer would put e on a line of its own.
        QTest::newRow("whole list")
            << QStringLiteral("<?xml v=\"1\"?><r><a>1</a><b/><!--c--><d><e/></d></r>") << -1
            << QStringList{u"<?xml v=\"1\"?>"_s, u"<r>"_s, u"  <a>1</a>"_s, u"  <b/>"_s, u"  <!--c-->"_s, u"  <d><e/></d>"_s, u"</r>"_s};
        // Nothing follows "</r>", so the three nodes are not joined and each gets its own line.
        QTest::newRow("a value line needs a node after it")
            << QStringLiteral("<r>x</r>") << -1 << QStringList{u"<r>"_s, u"  x"_s, u"</r>"_s};
        // Index 1 is "<r>"; output stops with the closing tag at the same level, and the comment
        // after it is left out.
        QTest::newRow("from a start tag to its closing tag")
            << QStringLiteral("<?xml?><r><a>1</a><b x=\"2\"/></r><!--after-->") << 1
            << QStringList{u"<r>"_s, u"  <a>1</a>"_s, u"  <b x=\"2\"/>"_s, u"</r>"_s};
        // An empty node has no closing tag that could end the part, so the output goes on through
        // the next element. The structured writer gives b alone in the same situation.
        QTest::newRow("an empty start node ends with the next node")
            << QStringLiteral("<r><b/><c>1</c><d/></r>") << 1 << QStringList{u"  <b/>"_s, u"  <c>1</c>"_s};
    }

    void rawWriter()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QStringList, lines);
        TMyXMLNodeList list;
        list.LoadFromText(text, false);
        QCOMPARE(list.AsText(start), crlf(lines));
    }

    void roundTrip_data()
    {
        // No expected column: the text is compared with itself after being written and read again.
        QTest::addColumn<QString>("text");
        QTest::newRow("measurement file") << Measurement;
        QTest::newRow("cursor tree") << Tree;
        QTest::newRow("deep and wide")
            << QStringLiteral("<a><b><c><d>1</d><e f=\"g\">2</e></c><h/></b><i>3</i><j><k><l/></k></j></a>");
        QTest::newRow("values with blanks, entities and line breaks")
            << QStringLiteral("<r><v>a &amp; b</v><w t=\"x &lt; y\">line 1\r\nline 2</w><z/></r>");
        QTest::newRow("non-ASCII") << QStringLiteral("<größe einheit=\"m²\"><w>café</w><x/></größe>");
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        // Both forms go through a writer path of their own, so each row runs once structured and
        // once raw.
        for (const bool structured : {true, false}) {
            TMyXMLNodeList first;
            first.LoadFromText(text, structured);
            TMyXMLNodeList second;
            second.LoadFromText(first.AsText(), structured);
            // Nodes are compared, not the original text, since the writer chooses line breaks and
            // indentation itself. The helper has to fit the form of the list.
            QCOMPARE(structured ? elements(second) : nodes(second), structured ? elements(first) : nodes(first));
            // Writing what was just read back must change nothing more, otherwise files would
            // drift with each load and save.
            QCOMPARE(second.AsText(), first.AsText());
        }
    }

    void saveToFile()
    {
        QTemporaryDir dir;
        const QString text = QStringLiteral("<?xml version=\"1.0\"?><!--DOCTYPE X SYSTEM \"x.xsd\"--><r><a>1</a><b/></r>");
        TMyXMLNodeList list;
        list.LoadFromText(text, false);
        const QString raw = dir.filePath(QStringLiteral("raw.txt"));
        list.SaveToFile(raw);
        QFile rawFile(raw);
        QVERIFY(rawFile.open(QIODevice::ReadOnly));
        // In a raw list the instruction and the DOCTYPE comment are still nodes, so the file holds
        // exactly AsText and they must not be written twice.
        QCOMPARE(QString::fromUtf8(rawFile.readAll()), list.AsText());

        // Structuring removes those nodes from the list. SaveToFile then puts PrologText and
        // DocTypeText in front, and the expected text begins with them.
        list.Structure();
        const QString full = dir.filePath(QStringLiteral("full.txt"));
        list.SaveToFile(full);
        QFile fullFile(full);
        QVERIFY(fullFile.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(fullFile.readAll()),
                 QStringLiteral("<?xml version=\"1.0\"?>\r\n<!--DOCTYPE X SYSTEM \"x.xsd\"-->\r\n<r>\r\n  <a>1</a>\r\n  <b/>\r\n</r>\r\n"));

        const QString part = dir.filePath(QStringLiteral("part.txt"));
        // A part gets the same head as the whole file, followed by the subtree of node 1 with its
        // indentation.
        list.SaveToFile(part, 1);
        QFile partFile(part);
        QVERIFY(partFile.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(partFile.readAll()),
                 QStringLiteral("<?xml version=\"1.0\"?>\r\n<!--DOCTYPE X SYSTEM \"x.xsd\"-->\r\n  <a>1</a>\r\n"));

        // The folder does not exist and is not created; the failure must name the file.
        const QString missing = dir.filePath(QStringLiteral("no/such/dir/out.txt"));
        QVERIFY(failure<FileError>([&] { list.SaveToFile(missing); }).contains(QStringLiteral("out.txt")));
    }

    // --- the listing ----------------------------------------------------------------

    void dump_data()
    {
        // A line holds the level in three digits, the tag, the value and the attributes, separated
        // by " - ". Attributes bring a blank of their own, hence the two blanks before NAME.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("structure");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("structured")
            << QStringLiteral("<R><SUB_ENTITY NAME=\"A\"/><V k=\"1\" m=\"2\">12</V></R>") << true
            << QStringList{u"000 R -  - "_s, u"001 SUB_ENTITY -  -  NAME=\"A\""_s, u"001 V - 12 -  k=\"1\" m=\"2\""_s};
        // Nodes without a tag leave that field blank. The text appears in the value field, while
        // the comment and the closing tag differ just in their level.
        QTest::newRow("raw nodes")
            << QStringLiteral("<?xml v=\"1\"?><r>x<!--c--></r>") << false
            << QStringList{u"000  -  -  v=\"1\"?"_s, u"000 r -  - "_s, u"001  - x - "_s, u"001  -  - "_s, u"000  -  - "_s};
    }

    void dump()
    {
        QFETCH(QString, text);
        QFETCH(bool, structure);
        QFETCH(QStringList, lines);
        TMyXMLNodeList list;
        list.LoadFromText(text, structure);
        QCOMPARE(list.DumpText(), crlf(lines));

        // DumpToFile must write the same text as DumpText, encoded as UTF-8.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("dump.txt"));
        list.DumpToFile(file);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(in.readAll()), crlf(lines));
    }

    void dumpOfDeepLevels()
    {
        // Opens 1001 elements at levels 0 to 1000, so b lies at 1001. Three digits are a minimum
        // width: level 7 is filled up to 007, and 1001 is not cut.
        QString text;
        for (int i = 0; i < 1001; ++i)
            text += QStringLiteral("<a>");
        text += QStringLiteral("<b/>");
        TMyXMLNodeList list;
        list.LoadFromText(text, false);
        // The last line also ends with CR LF, which would leave an empty piece at the end;
        // skipping it makes last() the line of b.
        const QStringList lines = list.DumpText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.at(7), QStringLiteral("007 a -  - "));
        QCOMPARE(lines.last(), QStringLiteral("1001 b -  - "));
    }

    // --- files ------------------------------------------------------------------------

    void loadFromFile_data()
    {
        // Expected lines are raw nodes, so changes to line breaks and characters are visible in
        // texts, attributes and comments.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("LF becomes CR LF") << QByteArray("<a>x\ny</a>\n") << QStringList{u"0 <a>"_s, u"1 x\r\ny"_s, u"0 </a>"_s};
        QTest::newRow("lone CR becomes CR LF") << QByteArray("<a>x\ry</a>") << QStringList{u"0 <a>"_s, u"1 x\r\ny"_s, u"0 </a>"_s};
        QTest::newRow("CR LF stays") << QByteArray("<a>x\r\ny</a>") << QStringList{u"0 <a>"_s, u"1 x\r\ny"_s, u"0 </a>"_s};
        // LF CR is not one unit: LF is a break and the CR after it another, which gives two CR LF.
        QTest::newRow("LF CR is two line breaks")
            << QByteArray("<a>x\n\ry</a>") << QStringList{u"0 <a>"_s, u"1 x\r\n\r\ny"_s, u"0 </a>"_s};
        QTest::newRow("line breaks in attributes and comments")
            << QByteArray("<!--a\nb--><e v=\"1\n2\"/>") << QStringList{u"0 <!--a\r\nb-->"_s, u"0 <e v=\"1\r\n2\"> empty"_s};
        // Texts grow when one character becomes two. Nodes with and without line breaks alternate
        // here, so an error in the positions after a replacement would show in a later node.
        QTest::newRow("line breaks in some nodes of many")
            << QByteArray("<r>\n<a>1\n2</a>\n<b v=\"x\ny\"/>\n<c>3</c>\r\n<d>4\r5</d>\n</r>\n")
            << QStringList{u"0 <r>"_s, u"1 <a>"_s, u"2 1\r\n2"_s, u"1 </a>"_s, u"1 <b v=\"x\r\ny\"> empty"_s, u"1 <c>"_s, u"2 3"_s,
                           u"1 </c>"_s, u"1 <d>"_s, u"2 4\r\n5"_s, u"1 </d>"_s, u"0 </r>"_s};
        QTest::newRow("UTF-8") << QByteArray("<a>caf\xC3\xA9</a>") << QStringList{u"0 <a>"_s, QString::fromUtf8("1 café"), u"0 </a>"_s};
        // The byte E9 followed by "<" is not valid UTF-8, so it is taken as the Latin-1 character
        // é instead of being replaced or dropped.
        QTest::newRow("Latin-1 bytes are kept") << QByteArray("<a>caf\xE9</a>") << QStringList{u"0 <a>"_s, QString::fromUtf8("1 café"), u"0 </a>"_s};
        // The choice is made per place, not per file: C3 A9 is read as UTF-8, the lone E9 as
        // Latin-1, and E2 82 AC as UTF-8 again.
        QTest::newRow("mixed") << QByteArray("<a>\xC3\xA9 \xE9 \xE2\x82\xAC</a>")
                               << QStringList{u"0 <a>"_s, QString::fromUtf8("1 é é €"), u"0 </a>"_s};
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF<a/>") << QStringList{u"0 <a> empty"_s};
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }

    void loadFromFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.xml"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // Closing writes out what is still buffered, so the list does not read a shorter file.
        out.close();

        TMyXMLNodeList list;
        list.LoadFromFile(path, false);
        QCOMPARE(nodes(list), expected);
        // The same bytes given directly must lead to the same nodes as the file.
        TMyXMLNodeList fromBytes;
        fromBytes.LoadFromBytes(bytes, false);
        QCOMPARE(nodes(fromBytes), expected);
    }

    // The reader's search compares eight bytes at a time and hands long texts
    // to the library: the sought character at every place of a word, past the
    // words, beside bytes of the upper half (which a word-wise test could take
    // for a match) and not at all, from every start within a word.
    void findCharAtEveryPlace()
    {
        // "=" is 3D, and BD is the same byte with the top bit set, which makes it the likeliest
        // false match. 80, FF and NUL cover the other extremes.
        for (const char filler : {'a', '\x80', '\xBD', '\xFF', '\0'}) {
            for (qsizetype size = 0; size <= 150; ++size) {
                QByteArray text(size, filler);
                // -1 stands for a text without "=", which is searched as well.
                for (qsizetype at = -1; at < size; ++at) {
                    if (at >= 0)
                        text[at] = '=';
                    // Starts 0 to 9 cover every offset within an eight-byte word and go past it.
                    // For short texts the start may equal the size, an empty range that must give
                    // -1.
                    for (qsizetype from = 0; from <= std::min<qsizetype>(size, 9); ++from) {
                        // A match before the start does not count: with "=" at 5, starting at 6
                        // gives -1.
                        const qsizetype expected = at >= from ? at : -1;
                        if (findChar(text.constData(), from, size, '=') != expected)
                            QFAIL(qPrintable(QStringLiteral("filler %1, size %2, '=' at %3, from %4")
                                                 .arg(int(static_cast<unsigned char>(filler)))
                                                 .arg(size)
                                                 .arg(at)
                                                 .arg(from)));
                    }
                    // Puts the filler back, so the next round again has a single "=".
                    if (at >= 0)
                        text[at] = filler;
                }
            }
        }
        // A second match later on does not hide the first.
        const QByteArray twice = QByteArray(70, 'x') + "=y=" + QByteArray(30, 'x');
        // The 70 x fill positions 0 to 69, so the signs are at 70 and 72. Starting at 71, on the
        // y, must find the second.
        QCOMPARE(findChar(twice.constData(), 3, twice.size(), '='), qsizetype(70));
        QCOMPARE(findChar(twice.constData(), 71, twice.size(), '='), qsizetype(72));
    }

    // A file read node by node, in parts of any size, gives the nodes and the
    // error of the whole file: a part may end inside any node, character or
    // markup that only its next characters tell apart.
    void readFileNodeByNode_data()
    {
        // There is no expected column; the test takes the outcome from LoadFromFile on the same
        // bytes.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("measurement file") << Measurement.toUtf8();
        QTest::newRow("every kind of node")
            << QByteArray("ignored<?xml version=\"1.0\"?>\n<!--DOCTYPE X SYSTEM \"x.xsd\"-->\r\n<!DOCTYPE r [<!ENTITY e \"v\">]>"
                          "<r a = \"1\"  b=\"x>y\n z\">\n  <e/><f g=\"h\" />text &amp; more<![CDATA[ <x> ]]><!-->"
                          "<i>caf\xC3\xA9 \xE2\x82\xAC</i ><j>\x01\x02</j><k>a\rb\r\nc</k>\x00\x00<l/>\n</r>trailing");
        // E9 could also begin a three-byte UTF-8 character. A part that ends right after it must
        // wait for the next byte before deciding for Latin-1.
        QTest::newRow("Latin-1 byte") << QByteArray("<a>caf\xE9</a><b>\xC3\xA9</b>");
        // In these rows the end of a part and the end of the file look alike at first. Just the
        // second may raise the error for an incomplete text.
        QTest::newRow("ends inside a value") << QByteArray("<a><b c=\"1");
        QTest::newRow("ends inside a comment") << QByteArray("<a><!-- not closed");
        QTest::newRow("ends inside a CDATA section") << QByteArray("<a><![CDATA[x");
        QTest::newRow("ends inside an end tag") << QByteArray("<a></a");
        QTest::newRow("tags that do not match") << QByteArray("<a><b>1</b></c>");
        QTest::newRow("end tag with no open element") << QByteArray("<a/></a>");
        QTest::newRow("open elements at the end") << QByteArray("<a><b>text");
        QTest::newRow("no markup") << QByteArray("just text");
        QTest::newRow("empty") << QByteArray();
    }

    void readFileNodeByNode()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.xml"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();

        // Loading the whole file sets the standard, both for the nodes and for the error message.
        // After an error, nodes(whole) still gives what was read before it.
        QStringList expected;
        QString expectedError;
        {
            TMyXMLNodeList whole;
            try {
                whole.LoadFromFile(path, false);
            } catch (const XmlError &e) {
                expectedError = e.message();
            }
            expected = nodes(whole);
        }
        // From one byte, where each construct is split at every position, up to a size that takes
        // each of these files in one go.
        for (const qint64 part : {1, 2, 3, 5, 8, 13, 64, 1 << 20}) {
            QStringList read;
            QString error;
            TMyXMLNodeList list;
            try {
                // The line is built inside the callback in the form of nodes(), because the list
                // keeps no nodes that could be looked at afterwards. Returning true asks for the
                // next node.
                list.ReadFileNodeByNode(path, [&](const TMyXMLNode &n) {
                    QString line = QString::number(n.Level()) + u' ' + n.RawText();
                    if (n.IsEmpty())
                        line += QStringLiteral(" empty");
                    read << line;
                    return true;
                }, part);
            } catch (const XmlError &e) {
                error = e.message();
            }
            QCOMPARE(error, expectedError);
            if (expectedError.isEmpty())
                QCOMPARE(read, expected);
            else // the nodes before the error, as far as they were handed on
                QCOMPARE(read, expected.first(read.size()));
            // Nodes are handed to the callback and not collected, after an error as well, so a
            // large file does not fill the list.
            QCOMPARE(list.Count(), 0);
        }
    }

    void readFileNodeByNodeStops()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.xml"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("<a><b/><c/><d/></a>");
        out.close();
        QStringList read;
        TMyXMLNodeList list;
        // The node for which the callback returns false has still been delivered: a and b are
        // seen, c and everything after it is not.
        list.ReadFileNodeByNode(path, [&](const TMyXMLNode &n) {
            read << n.TagName();
            return n.TagName() != u"b";
        }, 4);
        QCOMPARE(read, (QStringList{u"a"_s, u"b"_s}));
        // A missing file is reported by exception, so a false from the callback and a failed
        // opening cannot be confused.
        QVERIFY_THROWS_EXCEPTION(FileError, list.ReadFileNodeByNode(dir.filePath(u"missing.xml"_s), [](const TMyXMLNode &) { return true; }));
    }

    void latin1NamesCompareAsRead()
    {
        // A file in Latin-1: its names read as the characters they stand for.
        TMyXMLNodeList list;
        // The literals are split after \xDF because a hexadecimal escape takes in all following
        // hex digits, and the "e" would become part of it.
        list.LoadFromBytes(QByteArray("<r><gr\xF6\xDF" "e einheit=\"m\xB2\">1</gr\xF6\xDF" "e><x/></r>"), true);
        // The bytes F6 and DF were decoded to ö and ß, so a name given as Unicode text matches.
        QVERIFY(list.Find(QStringLiteral("größe")));
        QCOMPARE(list.Current()->GetAttribute(QStringLiteral("einheit")), QStringLiteral("m²"));
        list.SetUpperCaseTags(true);
        list.SetCurrent(0);
        // Stored name and searched name are folded alike: the ASCII letters change and ö and ß
        // stay, so they still meet as GRößE.
        QVERIFY(list.Locate(QStringLiteral("größe"), {QStringLiteral("EINHEIT"), QStringLiteral("m²")}));
        QCOMPARE(list.DumpText(), QStringLiteral("000 R -  - \r\n001 GRößE - 1 -  EINHEIT=\"m²\"\r\n001 X -  - \r\n"));
    }

    void missingFile()
    {
        TMyXMLNodeList list;
        // Checks the type of the exception and that the file is named; the rest of the message may
        // depend on the system.
        const QString message =
            failure<FileError>([&] { list.LoadFromFile(QStringLiteral("/nonexistent/dir/file.xml"), true); });
        QVERIFY2(message.contains(QStringLiteral("file.xml")), qPrintable(message));
    }

    void fileTextHelpers_data()
    {
        // decodeXmlFileText ends each line with CR LF, also a last line that had no break of its
        // own, but adds nothing to empty input.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("last line gets CR LF") << QByteArray("a") << QStringLiteral("a\r\n");
        QTest::newRow("LF lines") << QByteArray("a\nb\n") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("empty lines kept") << QByteArray("a\n\nb") << QStringLiteral("a\r\n\r\nb\r\n");
        QTest::newRow("lone CR") << QByteArray("a\rb") << QStringLiteral("a\r\nb\r\n");
        // The literal is split after \xBF because c, a and f are hex digits and would be read into
        // the escape.
        QTest::newRow("BOM dropped, Latin-1 kept") << QByteArray("\xEF\xBB\xBF" "caf\xE9") << QStringLiteral("café\r\n");
    }

    void fileTextHelpers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeXmlFileText(bytes), text);
    }

    // --- bad input ----------------------------------------------------------------------

    void truncatedDocuments()
    {
        // Every prefix of a real document either reads or fails with a
        // message; a prefix never reads as more than the whole.
        const QString text = Measurement;
        // The raw node count of the full text is the upper limit. Structuring can only lower a
        // count, so the limit also holds for the structured lists below.
        TMyXMLNodeList whole;
        whole.LoadFromText(text, false);
        // Runs from the empty text to the complete one, so each construct of the document is cut
        // at each of its characters.
        for (int cut = 0; cut <= text.size(); ++cut) {
            TMyXMLNodeList list;
            try {
                list.LoadFromText(text.left(cut), true);
                // The results do not matter here. The calls must cope with elements that were
                // never closed, and an exception other than XmlError is not caught and fails the
                // test.
                list.SetUpperCaseTags(true);
                list.AsText();
                list.DumpText();
            } catch (const XmlError &e) {
                QVERIFY2(!e.message().isEmpty(), qPrintable(QString::number(cut)));
            }
            // Checked after failures too, as the nodes read before the error stay in the list.
            QVERIFY(list.Count() <= whole.Count());
        }
    }

    void notXml()
    {
        // Random bytes, a binary file, a CSV file: read without a crash, each
        // either as some nodes or with a failure message.
        QRandomGenerator random(20240517);
        // The generator has a fixed seed, so each run uses the same inputs and a failure can be
        // repeated.
        QList<QByteArray> inputs;
        for (int k = 0; k < 200; ++k) {
            // The array is created without contents and filled byte by byte right after; lengths
            // run from 1 to 1999.
            QByteArray bytes(int(random.bounded(1, 2000)), Qt::Uninitialized);
            for (char &c : bytes)
                c = char(random.bounded(256));
            inputs << bytes;
        }
        // Plain random bytes rarely form markup, so this input is drawn from markup characters
        // alone. The bound 15 is the number of characters in the literal and must change with it.
        QByteArray tags;
        for (int k = 0; k < 5000; ++k)
            tags += "<>/=\"'!?-[] \nab"[random.bounded(15)];
        inputs << tags << QByteArray("Name;Units;Months\nA;10;2,5\n") << QByteArray(1000, '\0');
        for (const QByteArray &bytes : inputs) {
            TMyXMLNodeList list;
            // Each later step works on whatever nodes the reader made of the input, so the
            // sequence also tries structuring, folding, searching and writing on odd trees.
            try {
                list.LoadFromBytes(bytes, false);
                list.Structure();
                list.SetUpperCaseAll(true);
                list.Find(QStringLiteral("A"));
                list.AsText();
                list.DumpText();
            } catch (const XmlError &e) {
                QVERIFY(!e.message().isEmpty());
            }
        }
    }

    void gigantic()
    {
        // A 20 MB attribute, a 20 MB text and 200,000 nested elements.
        const QByteArray big(20 * 1000 * 1000, 'x');
        TMyXMLNodeList list;
        list.LoadFromBytes("<r><e v=\"" + big + "\"/><t>" + big + "</t><z/></r>", true);
        // The nodes are r, e, t and z. The text has been folded into t, which is possible because
        // z follows.
        QCOMPARE(list.Count(), 4);
        QCOMPARE(list.Items(1)->GetAttribute(QStringLiteral("v")).size(), big.size());
        QCOMPARE(list.Items(2)->Value().size(), big.size());

        // Without a closing quote the attribute runs to the end of the file,
        // which is refused as cut short.
        QVERIFY_THROWS_EXCEPTION(XmlError, list.LoadFromBytes("<r><e v=\"" + big, true));

        // 200,000 levels would also need as many nested calls from code that recurses once per
        // level, so this guards reading, structuring and searching against running out of stack.
        QByteArray deep;
        for (int i = 0; i < 200000; ++i)
            deep += "<d>";
        deep += "<leaf/>";
        for (int i = 0; i < 200000; ++i)
            deep += "</d>";
        list.LoadFromBytes(deep, true);
        // The closing tags are gone after structuring: 200,000 d and one leaf. The leaf has the
        // last index, 200000, and the same number as its level.
        QCOMPARE(list.Count(), 200001);
        QCOMPARE(list.Items(200000)->Level(), 200000);
        QVERIFY(list.Find(QStringLiteral("leaf")));
        // The parent of the leaf is the innermost d, directly before it.
        QVERIFY(list.Parent());
        QCOMPARE(list.CurrentIndex(), 199999);

        // The writer grows with the nodes, not with their depth squared: the
        // indentation stops at a depth no real file reaches, and the text
        // reads back to the same nodes.
        const QString text = list.AsText(-1);
        // The output has 400,001 lines: 200,000 start tags, the leaf and 200,000 end tags, with 80
        // characters allowed for each on average. Two blanks per level without a limit would come
        // to about 80 billion characters.
        QVERIFY2(text.size() < 400001 * 80, qPrintable(QString::number(text.size())));
        // Near the root the usual two blanks per level still apply.
        QVERIFY(text.startsWith(QStringLiteral("<d>\r\n  <d>\r\n    <d>")));
        TMyXMLNodeList back;
        back.LoadFromText(text, true);
        // Indentation between tags is trimmed away on reading, so limiting it does not change
        // count or level.
        QCOMPARE(back.Count(), 200001);
        QCOMPARE(back.Items(200000)->Level(), 200000);
    }

    // --- entity helpers ------------------------------------------------------------------

    void entities_data()
    {
        // Each row is used in both directions: plain must escape to escaped, and escaped must
        // decode to plain.
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("escaped");

        // A ">" is left as it is, so a text with no other special character passes through
        // unchanged.
        QTest::newRow("nothing to do") << "plain text > here" << "plain text > here";
        QTest::newRow("the three characters") << "a<b & \"c\"" << "a&lt;b &amp; &quot;c&quot;";
        // Each ampersand is escaped, also one that already begins a reference; otherwise decoding
        // would give "&" instead of the original "&amp;".
        QTest::newRow("an ampersand that looks like a reference") << "&amp;" << "&amp;amp;";
        QTest::newRow("non-ASCII") << "größe < 5 €" << "größe &lt; 5 €";
    }

    void entities()
    {
        QFETCH(QString, plain);
        QFETCH(QString, escaped);
        QCOMPARE(xmlEscape(plain), escaped);
        QCOMPARE(xmlDecodeEntities(escaped), plain);
        // The versions for QString and for UTF-8 bytes must agree, so each check is repeated on
        // the bytes.
        QCOMPARE(xmlEscape(plain.toUtf8()), escaped.toUtf8());
        QCOMPARE(xmlDecodeEntities(escaped.toUtf8()), plain.toUtf8());

        // What the writer escapes reads back through the library and the decoder.
        TMyXMLNodeList list;
        // Escaping the double quote keeps it from ending the attribute value early, and escaping
        // "<" keeps the text from being read as a tag. The reader leaves references as written, so
        // decoding is a separate step.
        list.LoadFromText(QStringLiteral("<r><v a=\"") + xmlEscape(plain) + QStringLiteral("\">") + xmlEscape(plain)
                              + QStringLiteral("</v><w/></r>"),
                          true);
        // Texts are trimmed by the reader and attribute values are not, hence trimmed() in just
        // one of the two comparisons.
        QCOMPARE(xmlDecodeEntities(list.Items(1)->Value()), plain.trimmed());
        QCOMPARE(xmlDecodeEntities(list.Items(1)->GetAttribute(QStringLiteral("a"))), plain);
    }

    void decodeEntities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");

        QTest::newRow("the five") << "&lt;&gt;&amp;&quot;&apos;" << "<>&\"'";
        // What a replacement produces is not looked at again: "&amp;" becomes "&", and the "lt;"
        // behind it stays text.
        QTest::newRow("one pass only") << "&amp;lt;" << "&lt;";
        // Numeric references are left alone here; xmlDecodeReferences is the function that
        // resolves them.
        QTest::newRow("others stay") << "&#65; &#x41; &nbsp; &unknown;" << "&#65; &#x41; &nbsp; &unknown;";
        // A name without its semicolon is no reference, and neither is a lone ampersand.
        QTest::newRow("unfinished") << "a & b &lt &amp" << "a & b &lt &amp";
        QTest::newRow("case matters") << "&LT;" << "&LT;";
    }

    // Numeric references come back as their characters, except those that
    // name no character a document may hold: NUL, surrogates, beyond U+10FFFF.
    void decodeReferences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        // Decimal and hexadecimal forms are both read: 13 and 10 give CR LF, and x20 gives a
        // blank.
        QTest::newRow("line breaks and blanks") << "&#13;&#10;a&#x20;" << "\r\na ";
        // The "&" that comes from "&amp;" does not combine with "#10;" into a line break, because
        // the text is gone through once.
        QTest::newRow("predefined in the same pass") << "&amp;#10;&lt;" << "&#10;<";
        QTest::newRow("NUL stays a reference") << "a&#0;b&#x0;" << "a&#0;b&#x0;";
        QTest::newRow("surrogate stays") << "&#xD800;" << "&#xD800;";
        QTest::newRow("beyond Unicode stays") << "&#x110000;" << "&#x110000;";
    }

    void decodeReferences()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(xmlDecodeReferences(text), decoded);
    }

    void decodeEntities()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(xmlDecodeEntities(text), decoded);
        // The byte version must give the same result, including for the references it leaves
        // untouched.
        QCOMPARE(xmlDecodeEntities(text.toUtf8()), decoded.toUtf8());
    }
};

// Provides a main() with a QCoreApplication and no GUI. The class with Q_OBJECT is defined in this
// source file, so the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestXml)
#include "tst_xml.moc"
