#include "xml/xml_parser.h"

#include "xml/my_xml_node_list.h"
#include "xml/xml_errors.h"
#include "xml/xml_text.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace quorimet {

namespace {

// The text of the tag being read. It stays a view of the document as long as
// the characters appended are the document's next ones (the usual case: a tag
// already written in the normalised form); the first character that breaks the
// run (a dropped blank, a blank inserted before an attribute) turns it into a
// copy of its own.
class TagBuffer
{
public:
    TagBuffer(const char *text, qsizetype size) : m_text(text), m_size(size) {}

    void setText(const char *text, qsizetype size)
    {
        m_text = text;
        m_size = size;
        m_copied = false;
    }

    void start(qsizetype at, qsizetype length)
    {
        m_copied = false;
        m_begin = at;
        m_end = at + length;
    }

    // Appends the document's characters [from, to).
    void appendRange(qsizetype from, qsizetype to)
    {
        if (from >= to)
            return;
        if (!m_copied && from == m_end) {
            m_end = to;
            return;
        }
        makeCopy();
        m_copy.append(m_text + from, size_t(to - from));
    }

    // Appends a character that is not taken from the document at this point.
    void appendChar(char c)
    {
        if (!m_copied && m_end < m_size && m_text[m_end] == c) {
            ++m_end;
            return;
        }
        makeCopy();
        m_copy.push_back(c);
    }

    QByteArrayView view() const
    {
        return m_copied ? QByteArrayView(m_copy.data(), qsizetype(m_copy.size()))
                        : QByteArrayView(m_text + m_begin, m_end - m_begin);
    }

    // The buffer followed by the document's characters [at, at + length),
    // which come right after the characters read so far.
    QByteArrayView withSuffix(qsizetype at, qsizetype length, XmlTextStore &store) const
    {
        if (!m_copied && m_end == at)
            return QByteArrayView(m_text + m_begin, at + length - m_begin);
        return store.copy(view(), QByteArrayView(m_text + at, length));
    }

private:
    void makeCopy()
    {
        if (m_copied)
            return;
        m_copy.assign(m_text + m_begin, size_t(m_end - m_begin));
        m_copied = true;
    }

    const char *m_text;
    qsizetype m_size;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
    bool m_copied = false;
    std::string m_copy;
};

enum class State { Between, Text, StartTag, Attributes, AttrName, AttrValue, EndTag };

XmlError incomplete(const char *construct)
{
    return XmlError(QStringLiteral("This file is incomplete: it ends inside %1").arg(QLatin1String(construct)));
}

// The characters that end the runs of a tag (names, attribute names), by
// class, so that a run is read with one look-up per character.
enum CharClass : unsigned char { Blank = 1, GreaterThan = 2, Slash = 4, QuoteMark = 8 };

constexpr std::array<unsigned char, 256> charClasses()
{
    std::array<unsigned char, 256> classes{};
    for (const char c : {' ', '\t', '\n', '\r'})
        classes[static_cast<unsigned char>(c)] = Blank;
    classes['>'] = GreaterThan;
    classes['/'] = Slash;
    classes['"'] = QuoteMark;
    return classes;
}

constexpr std::array<unsigned char, 256> CharClasses = charClasses();

constexpr bool hasClass(char c, unsigned char classes)
{
    return (CharClasses[static_cast<unsigned char>(c)] & classes) != 0;
}

bool startsWith(const char *s, qsizetype left, QByteArrayView part)
{
    return left >= part.size() && QByteArrayView(s, part.size()) == part;
}

} // namespace

// One pass over a document: the state the reader is in, where it is, the
// tag being read and the names of the open elements. Each state has its step;
// a step reads from pos on and leaves pos after what it consumed.
//
// A document may also be read in parts (a file larger than memory): each part
// but the last is read up to the last node it holds completely, and the next
// part starts with what was left. A node is taken only once its end is read,
// so every node is the same as in one pass over the whole document.
class XmlParser::Reader
{
public:
    Reader(TMyXMLNodeList &list, QByteArrayView text, bool final = true)
        : m_list(list), m_store(list.m_store), s(text.data()), n(text.size()), m_final(final), m_buffer(s, n)
    {
    }

    // The next part of the document, which starts where the last part's
    // reading stopped.
    void setText(QByteArrayView text, bool final)
    {
        s = text.data();
        n = text.size();
        m_final = final;
        m_buffer.setText(s, n);
        pos = 0;
    }

    // Where the reading of the part stopped: the start of its first node not
    // read completely (the size of the part when there is none).
    qsizetype consumed() const { return pos; }

    void run()
    {
        if (!m_started) {
            // Everything before the first "<" is ignored.
            pos = findChar(s, 0, n, '<');
            if (pos < 0) {
                pos = n;
                return;
            }
            m_started = true;
        }
        while (pos < n && !m_stalled) {
            switch (m_state) {
            case State::Between:
                between();
                break;
            case State::Text:
                text();
                break;
            case State::StartTag:
                startTag();
                break;
            case State::Attributes:
                attributes();
                break;
            case State::AttrName:
                if (attributeName() && attributeValue())
                    attributes();
                break;
            case State::AttrValue:
                if (attributeValue())
                    attributes();
                break;
            case State::EndTag:
                endTag();
                break;
            }
        }
        if (!m_final) {
            // The node begun last is read again, whole, with the next part; the
            // names of the open elements are kept, as the part goes.
            if (m_stalled || m_state != State::Between) {
                pos = m_constructStart;
                m_state = State::Between;
            }
            m_stalled = false;
            holdOpenNames();
            return;
        }
        // A file that ends inside a tag was cut short: what is missing cannot be
        // told, so nothing of it is taken. Trailing text is dropped and elements
        // still open are accepted.
        if (m_state == State::AttrValue)
            throw incomplete("an attribute value");
        if (m_state == State::StartTag || m_state == State::Attributes || m_state == State::AttrName)
            throw incomplete("a start tag");
        if (m_state == State::EndTag)
            throw incomplete("an end tag");
    }

private:
    int depth() const { return int(m_open.size()); }

    void holdOpenNames()
    {
        QList<QByteArray> held;
        held.reserve(qsizetype(m_open.size()));
        for (QByteArrayView &name : m_open) {
            held.append(name.toByteArray());
            name = QByteArrayView(held.constLast());
        }
        m_heldNames = std::move(held);
    }

    // At the end of a part that is not the last: the node cannot be told yet.
    bool stall()
    {
        if (m_final)
            return false;
        m_stalled = true;
        return true;
    }

    // Texts kept outside the nodes get the line breaks of the node texts.
    QByteArray keptText(QByteArrayView raw) const
    {
        return m_list.m_crLf && containsLineBreak(raw) ? normaliseLineBreaks(raw) : raw.toByteArray();
    }

    // Between nodes: blanks are skipped, anything but "<" starts a text, and
    // "<" starts markup of the kind its next characters tell.
    void between()
    {
        while (pos < n && isXmlSpace(s[pos]))
            ++pos;
        if (pos >= n)
            return;
        m_constructStart = pos;
        const char c = s[pos];
        // What the markup is follows from up to nine characters.
        if (n - pos < 9 && stall())
            return;
        if (c != '<') {
            m_state = State::Text;
            return;
        }
        const qsizetype left = n - pos;
        const char next = left > 1 ? s[pos + 1] : '\0';
        if (next == '?') {
            processingInstruction();
        } else if (next == '!' && startsWith(s + pos, left, "<!--")) {
            comment();
        } else if (next == '!' && left >= 9 && equalsIgnoringAsciiCase(QByteArrayView(s + pos + 2, 7), "DOCTYPE")) {
            docTypeDeclaration();
        } else if (next == '!' && startsWith(s + pos, left, "<![CDATA[")) {
            cdataSection();
        } else if (next == '/') {
            m_buffer.start(pos, 2);
            pos += 2;
            m_state = State::EndTag;
        } else {
            m_buffer.start(pos, 1);
            pos += 1;
            m_state = State::StartTag;
        }
    }

    // Processing instruction: up to the first "?>" after "<?".
    void processingInstruction()
    {
        const qsizetype end = findText(s, pos + 2, n, "?>");
        if (end < 0 && stall())
            return;
        if (end < 0)
            throw incomplete("a processing instruction");
        const QByteArrayView raw(s + pos, end + 2 - pos);
        m_list.appendNode(raw, depth());
        m_list.m_prologText += keptText(raw);
        m_list.m_prologText += "\r\n";
        pos = end + 2;
    }

    // Comment: from "<!" on, the first "-->"; so "<!-->" is a whole comment.
    void comment()
    {
        const qsizetype end = findText(s, pos + 2, n, "-->");
        if (end < 0 && stall())
            return;
        if (end < 0)
            throw incomplete("a comment");
        const QByteArrayView raw(s + pos, end + 3 - pos);
        m_list.appendNode(raw, depth());
        if (containsIgnoringAsciiCase(raw, "DOCTYPE "))
            m_list.m_docTypeText = keptText(raw) + "\r\n";
        pos = end + 3;
    }

    // Declaration, kept as text only: it ends at the first ">" after its first
    // character.
    void docTypeDeclaration()
    {
        pos += 9;
        const qsizetype end = pos < n ? findChar(s, pos + 1, n, '>') : -1;
        if (end < 0 && stall())
            return;
        if (end < 0)
            throw incomplete("a DOCTYPE declaration");
        m_list.m_docTypeText = "<!DOCTYPE" + keptText(QByteArrayView(s + pos, end - pos)) + ">\r\n";
        pos = end + 1;
    }

    // CDATA section, dropped: its end "]]>" follows at least one character of
    // content.
    void cdataSection()
    {
        pos += 9;
        const qsizetype end = pos < n ? findText(s, pos + 1, n, "]]>") : -1;
        if (end < 0 && stall())
            return;
        if (end < 0)
            throw incomplete("a CDATA section");
        pos = end + 3;
    }

    // A text up to the next "<", without its surrounding control characters;
    // trailing text is dropped. Mostly there is none: only blanks up to the
    // next tag.
    void text()
    {
        qsizetype from = pos;
        while (from < n && static_cast<unsigned char>(s[from]) <= 32)
            ++from;
        if (from == n && !m_final) {
            // Only control characters so far, which no text keeps: the next
            // part goes on from its start.
            pos = n;
            m_state = State::Between;
            return;
        }
        const qsizetype end = from < n && s[from] == '<' ? from : findChar(s, from, n, '<');
        if (end < 0) {
            if (stall())
                return;
            pos = n;
            return;
        }
        const QByteArrayView content = trimmedControls(QByteArrayView(s + from, end - from));
        if (!content.isEmpty())
            m_list.appendNode(content, depth());
        pos = end;
        m_state = State::Between;
    }

    // The element name, up to a blank, ">" or "/>".
    void startTag()
    {
        qsizetype p = pos;
        while (p < n) {
            const char c = s[p];
            if (hasClass(c, Blank | GreaterThan | Slash) && (c != '/' || (p + 1 < n && s[p + 1] == '>')))
                break;
            ++p;
        }
        // The name has no blank and comes first: the stored tag's first blank,
        // if any, follows it.
        m_nameLength = p - pos;
        m_buffer.appendRange(pos, p);
        pos = p;
        if (pos >= n)
            return;
        if (isXmlSpace(s[pos]))
            m_state = State::Attributes;
        else if (s[pos] == '/')
            emitSelfClosing();
        else
            emitStartTag();
    }

    // Between attributes: the tag ends, blanks are skipped, or an attribute
    // begins after one blank in the stored tag. An attribute is read through
    // its name and value here, the state kept for a document that ends inside.
    void attributes()
    {
        for (;;) {
            while (pos < n && isXmlSpace(s[pos]))
                ++pos;
            if (pos >= n)
                return;
            const char c = s[pos];
            if (c == '/' && pos + 1 < n && s[pos + 1] == '>') {
                emitSelfClosing();
                return;
            }
            if (c == '>') {
                emitStartTag();
                return;
            }
            m_buffer.appendChar(' ');
            m_state = State::AttrName;
            if (!attributeName() || !attributeValue())
                return;
        }
    }

    // An attribute's name and "=", up to the value's opening quote; true once
    // the quote is read.
    bool attributeName()
    {
        while (pos < n) {
            const char c = s[pos];
            if (c == '"') {
                m_buffer.appendRange(pos, pos + 1);
                ++pos;
                m_state = State::AttrValue;
                return true;
            }
            if (isXmlSpace(c)) {
                ++pos; // so that a = "1" is stored as a="1"
                continue;
            }
            // Anything else belongs to the name, ">" included.
            qsizetype p = pos;
            while (p < n && !hasClass(s[p], QuoteMark | Blank))
                ++p;
            m_buffer.appendRange(pos, p);
            pos = p;
        }
        return false;
    }

    // An attribute's value up to and with its closing quote; true once the
    // quote is read.
    bool attributeValue()
    {
        const qsizetype quote = findChar(s, pos, n, '"');
        if (quote < 0) {
            m_buffer.appendRange(pos, n);
            pos = n;
            return false;
        }
        m_buffer.appendRange(pos, quote + 1);
        pos = quote + 1;
        m_state = State::Attributes;
        return true;
    }

    // An end tag's name, blanks dropped; at its ">" it must close the
    // innermost open element.
    void endTag()
    {
        while (pos < n) {
            const char c = s[pos];
            if (isXmlSpace(c)) {
                ++pos;
            } else if (c == '>') {
                closeElement();
                return;
            } else {
                qsizetype p = pos;
                while (p < n && !hasClass(s[p], GreaterThan | Blank))
                    ++p;
                m_buffer.appendRange(pos, p);
                pos = p;
            }
        }
    }

    void emitSelfClosing()
    {
        m_list.appendNode(m_buffer.withSuffix(pos, 2, m_store), depth());
        pos += 2;
        m_state = State::Between;
    }

    void emitStartTag()
    {
        const QByteArrayView raw = m_buffer.withSuffix(pos, 1, m_store);
        const QByteArrayView name(raw.data() + 1, m_nameLength);
        m_list.appendNode(raw, depth());
        m_open.push_back(name);
        pos += 1;
        m_state = State::Text;
        m_constructStart = pos;
    }

    void closeElement()
    {
        const QByteArrayView tag = m_buffer.view();
        if (m_open.empty()) {
            throw XmlIndexError(QStringLiteral("List index out of bounds (-1): no element is open for ")
                                + m_list.decode(tag) + u'>');
        }
        const QByteArrayView expected = m_open.back();
        if (tag.size() != expected.size() + 2
            || (!expected.isEmpty() && std::memcmp(tag.data() + 2, expected.data(), size_t(expected.size())) != 0))
            throw XmlError(QStringLiteral("No matching tag found for ") + m_list.decode(tag) + QStringLiteral(">!"));
        m_open.pop_back();
        m_list.appendNode(m_buffer.withSuffix(pos, 1, m_store), depth());
        pos += 1;
        m_state = State::Text;
        m_constructStart = pos;
    }

    TMyXMLNodeList &m_list;
    XmlTextStore &m_store;
    // The document and the reading position: short names, as every step
    // reads them on almost every line.
    const char *s;
    qsizetype n;
    qsizetype pos = 0;
    // Reading in parts: whether this part is the document's last, whether
    // its first "<" was found, where the node being read began, and whether
    // the node cannot be told before the next part.
    bool m_final = true;
    bool m_started = false;
    qsizetype m_constructStart = 0;
    bool m_stalled = false;
    State m_state = State::Between;
    // The length of the name of the start tag being read.
    qsizetype m_nameLength = 0;
    // The names of the open elements; an end tag must close the innermost.
    std::vector<QByteArrayView> m_open;
    // The open names' own copies while they outlive the part they were read in.
    QList<QByteArray> m_heldNames;
    TagBuffer m_buffer;
};

void XmlParser::parse(TMyXMLNodeList &list, QByteArrayView text)
{
    Reader(list, text).run();
}

XmlParser::Parts::Parts(TMyXMLNodeList &list) : m_reader(std::make_unique<Reader>(list, QByteArrayView(), false)) {}

XmlParser::Parts::~Parts() = default;

qsizetype XmlParser::Parts::read(QByteArrayView part, bool last)
{
    m_reader->setText(part, last);
    m_reader->run();
    return m_reader->consumed();
}

} // namespace quorimet
