#include "xml/xml_parser.h"

#include "xml/my_xml_node_list.h"
#include "xml/xml_errors.h"
#include "xml/xml_text.h"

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

bool startsWith(const char *s, qsizetype left, QByteArrayView part)
{
    return left >= part.size() && QByteArrayView(s, part.size()) == part;
}

} // namespace

void XmlParser::parse(TMyXMLNodeList &list, QByteArrayView text)
{
    const char *s = text.data();
    const qsizetype n = text.size();
    // Everything before the first "<" is ignored.
    qsizetype pos = findChar(s, 0, n, '<');
    if (pos < 0)
        return;

    XmlTextStore &store = list.m_store;
    // The names of the open elements; an end tag must close the innermost.
    std::vector<QByteArrayView> open;
    TagBuffer buffer(s, n);
    State state = State::Between;

    auto depth = [&] { return int(open.size()); };
    // Texts kept outside the nodes get the line breaks of the node texts.
    auto keptText = [&](QByteArrayView raw) {
        return list.m_crLf && containsLineBreak(raw) ? normaliseLineBreaks(raw) : raw.toByteArray();
    };

    auto emitSelfClosing = [&] {
        list.appendNode(buffer.withSuffix(pos, 2, store), depth());
        pos += 2;
        state = State::Between;
    };
    auto emitStartTag = [&] {
        const QByteArrayView raw = buffer.withSuffix(pos, 1, store);
        const QByteArrayView tag = raw.first(raw.size() - 1);
        const qsizetype blank = tag.indexOf(' ');
        const QByteArrayView name = blank < 0 ? tag.sliced(1) : tag.sliced(1, blank - 1);
        list.appendNode(raw, depth());
        open.push_back(name);
        pos += 1;
        state = State::Text;
    };

    while (pos < n) {
        switch (state) {
        case State::Between: {
            const char c = s[pos];
            if (isXmlSpace(c)) {
                ++pos;
                break;
            }
            if (c != '<') {
                state = State::Text;
                break;
            }
            const qsizetype left = n - pos;
            const char next = left > 1 ? s[pos + 1] : '\0';
            if (next == '?') {
                // Processing instruction: up to the first "?>" after "<?".
                const qsizetype end = findText(s, pos + 2, n, "?>");
                if (end < 0)
                    throw incomplete("a processing instruction");
                const QByteArrayView raw(s + pos, end + 2 - pos);
                list.appendNode(raw, depth());
                list.m_prologText += keptText(raw);
                list.m_prologText += "\r\n";
                pos = end + 2;
            } else if (next == '!' && startsWith(s + pos, left, "<!--")) {
                // Comment: from "<!" on, the first "-->"; so "<!-->" is a whole comment.
                const qsizetype end = findText(s, pos + 2, n, "-->");
                if (end < 0)
                    throw incomplete("a comment");
                const QByteArrayView raw(s + pos, end + 3 - pos);
                list.appendNode(raw, depth());
                if (containsIgnoringAsciiCase(raw, "DOCTYPE "))
                    list.m_docTypeText = keptText(raw) + "\r\n";
                pos = end + 3;
            } else if (next == '!' && left >= 9 && equalsIgnoringAsciiCase(QByteArrayView(s + pos + 2, 7), "DOCTYPE")) {
                // Declaration, kept as text only: it ends at the first ">" after
                // its first character.
                pos += 9;
                const qsizetype end = pos < n ? findChar(s, pos + 1, n, '>') : -1;
                if (end < 0)
                    throw incomplete("a DOCTYPE declaration");
                list.m_docTypeText = "<!DOCTYPE" + keptText(QByteArrayView(s + pos, end - pos)) + ">\r\n";
                pos = end + 1;
            } else if (next == '!' && startsWith(s + pos, left, "<![CDATA[")) {
                // CDATA section, dropped: its end "]]>" follows at least one
                // character of content.
                pos += 9;
                const qsizetype end = pos < n ? findText(s, pos + 1, n, "]]>") : -1;
                if (end < 0)
                    throw incomplete("a CDATA section");
                pos = end + 3;
            } else if (next == '/') {
                buffer.start(pos, 2);
                pos += 2;
                state = State::EndTag;
            } else {
                buffer.start(pos, 1);
                pos += 1;
                state = State::StartTag;
            }
            break;
        }

        case State::Text: {
            const qsizetype end = findChar(s, pos, n, '<');
            if (end < 0) {
                pos = n; // trailing text is dropped
                break;
            }
            const QByteArrayView content = trimmedControls(QByteArrayView(s + pos, end - pos));
            if (!content.isEmpty())
                list.appendNode(content, depth());
            pos = end;
            state = State::Between;
            break;
        }

        case State::StartTag: {
            qsizetype p = pos;
            while (p < n) {
                const char c = s[p];
                if (isXmlSpace(c) || c == '>' || (c == '/' && p + 1 < n && s[p + 1] == '>'))
                    break;
                ++p;
            }
            buffer.appendRange(pos, p);
            pos = p;
            if (pos >= n)
                break;
            if (isXmlSpace(s[pos]))
                state = State::Attributes;
            else if (s[pos] == '/')
                emitSelfClosing();
            else
                emitStartTag();
            break;
        }

        case State::Attributes: {
            const char c = s[pos];
            if (c == '/' && pos + 1 < n && s[pos + 1] == '>') {
                emitSelfClosing();
            } else if (c == '>') {
                emitStartTag();
            } else if (isXmlSpace(c)) {
                ++pos;
            } else {
                buffer.appendChar(' ');
                state = State::AttrName;
            }
            break;
        }

        case State::AttrName: {
            const char c = s[pos];
            if (c == '"') {
                buffer.appendRange(pos, pos + 1);
                ++pos;
                state = State::AttrValue;
            } else if (isXmlSpace(c)) {
                ++pos; // so that a = "1" is stored as a="1"
            } else {
                // Anything else belongs to the name, ">" included.
                qsizetype p = pos;
                while (p < n && s[p] != '"' && !isXmlSpace(s[p]))
                    ++p;
                buffer.appendRange(pos, p);
                pos = p;
            }
            break;
        }

        case State::AttrValue: {
            const qsizetype quote = findChar(s, pos, n, '"');
            if (quote < 0) {
                buffer.appendRange(pos, n);
                pos = n;
            } else {
                buffer.appendRange(pos, quote + 1);
                pos = quote + 1;
                state = State::Attributes;
            }
            break;
        }

        case State::EndTag: {
            const char c = s[pos];
            if (isXmlSpace(c)) {
                ++pos;
            } else if (c == '>') {
                const QByteArrayView tag = buffer.view();
                if (open.empty()) {
                    throw XmlIndexError(QStringLiteral("List index out of bounds (-1): no element is open for ")
                                        + list.decode(tag) + u'>');
                }
                const QByteArrayView expected = open.back();
                if (tag.size() != expected.size() + 2 || tag.sliced(2) != expected)
                    throw XmlError(QStringLiteral("No matching tag found for ") + list.decode(tag) + QStringLiteral(">!"));
                open.pop_back();
                list.appendNode(buffer.withSuffix(pos, 1, store), depth());
                pos += 1;
                state = State::Text;
            } else {
                qsizetype p = pos;
                while (p < n && s[p] != '>' && !isXmlSpace(s[p]))
                    ++p;
                buffer.appendRange(pos, p);
                pos = p;
            }
            break;
        }
        }
    }
    // A file that ends inside a tag was cut short: what is missing cannot be
    // told, so nothing of it is taken. Trailing text is dropped and elements
    // still open are accepted.
    if (state == State::AttrValue)
        throw incomplete("an attribute value");
    if (state == State::StartTag || state == State::Attributes || state == State::AttrName)
        throw incomplete("a start tag");
    if (state == State::EndTag)
        throw incomplete("an end tag");
}

} // namespace quorimet
