#include "xml/my_xml_node.h"

#include "xml/my_xml_node_list.h"
#include "xml/xml_errors.h"
#include "xml/xml_text.h"

#include <QLocale>
#include <QVarLengthArray>

#include <charconv>

namespace quorimet {

TMyXMLNode::Kind TMyXMLNode::kind() const
{
    if (m_rawLength == 0 || m_raw[0] != '<')
        return Kind::Text;
    const char second = m_rawLength > 1 ? m_raw[1] : '\0';
    switch (second) {
    case '/': return Kind::ClosingTag;
    case '!': return Kind::Comment;
    case '?': return Kind::ProcessingInstruction;
    default: return Kind::Element;
    }
}

void TMyXMLNode::derive(QByteArrayView raw)
{
    // A self-closing element is kept without its "/"; a stored text therefore
    // never ends in "/>", and deriving it again clears IsEmpty.
    m_isEmpty = raw.size() >= 2 && raw[0] == '<' && raw[raw.size() - 2] == '/';
    if (m_isEmpty)
        raw = m_owner->m_store.copy(raw.first(raw.size() - 2), ">");
    const qsizetype n = raw.size();
    const char *s = raw.data();
    m_raw = s;
    m_rawLength = std::uint32_t(n);

    m_hasAttributes = findChar(s, 0, n, '=') >= 0;

    m_tagLength = 0;
    if (n >= 2 && s[0] == '<' && s[1] != '!' && s[1] != '/' && s[1] != '?') {
        const qsizetype blank = m_hasAttributes ? findChar(s, 0, n, ' ') : -1;
        // Without a blank the name runs to the closing ">", as for a start tag
        // without attributes.
        m_tagLength = std::uint32_t(blank >= 0 ? blank - 1 : n - 2);
    }
}

QString TMyXMLNode::RawText() const
{
    return m_owner->decode(rawBytes());
}

QString TMyXMLNode::TagName() const
{
    return m_owner->decode(tagBytes());
}

QString TMyXMLNode::Value() const
{
    return m_owner->decode(valueBytes());
}

QString TMyXMLNode::GetValue() const
{
    return m_owner->decode(getValueBytes());
}

QString TMyXMLNode::AttributesText() const
{
    return m_owner->decode(attributesBytes());
}

void TMyXMLNode::SetRawText(const QString &text)
{
    derive(m_owner->m_store.copy(text.toUtf8()));
}

namespace {

// The value after the first blank + name + =" in the text, up to the next
// double quote or the end; found is false when the name does not occur.
template<typename View>
View attributeIn(View text, View name, bool &found)
{
    const qsizetype n = text.size();
    const qsizetype len = name.size();
    found = false;
    // Both kinds of view take these characters as char16_t: a QChar is never
    // made from a char.
    const auto blank = u' ';
    const auto equals = u'=';
    const auto quoteMark = u'"';
    for (qsizetype at = text.indexOf(blank); at >= 0 && at + len + 3 <= n; at = text.indexOf(blank, at + 1)) {
        if (text[at + len + 1] != equals || text[at + len + 2] != quoteMark || text.sliced(at + 1, len) != name)
            continue;
        const qsizetype from = at + len + 3;
        const qsizetype quote = text.indexOf(quoteMark, from);
        found = true;
        return text.sliced(from, (quote < 0 ? n : quote) - from);
    }
    return {};
}

} // namespace

QByteArrayView TMyXMLNode::attributeBytes(QByteArrayView name) const
{
    bool found = false;
    return attributeIn(rawBytes(), name, found);
}

QString TMyXMLNode::GetAttribute(const QString &name) const
{
    const bool caseMode = m_upperCaseAll || m_upperCaseTags;
    if (m_owner->m_validUtf8) {
        QVarLengthArray<char, 64> ascii;
        if (asciiNameBytes(QStringView(name), caseMode, ascii))
            return utf8ToString(attributeBytes(QByteArrayView(ascii.data(), ascii.size())));
        QByteArray key = name.toUtf8();
        if (caseMode)
            key = asciiUpperCased(QByteArrayView(key));
        return utf8ToString(attributeBytes(key));
    }
    // Bytes of no UTF-8 sequence stand for Latin-1 characters: search the
    // decoded text, so that a name matches as it reads.
    const QString key = caseMode ? asciiUpperCased(name) : name;
    const QString raw = RawText();
    bool found = false;
    return attributeIn(QStringView(raw), QStringView(key), found).toString();
}

QByteArrayView TMyXMLNode::attributesBytes() const
{
    if (!m_hasAttributes || m_rawLength < 2)
        return {};
    const QByteArrayView inner(m_raw + 1, qsizetype(m_rawLength) - 2);
    const qsizetype blank = inner.indexOf(' ');
    return inner.sliced(blank + 1);
}

namespace {

// Sign, digits, at most one decimal separator, an optional exponent; at least
// one digit before the exponent. False for anything else.
bool parseNumber(QStringView text, char16_t separator, double &result)
{
    QVarLengthArray<char, 64> ascii;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const char16_t *s = text.utf16();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-')
            ascii.append('-');
        ++i;
    }
    int digits = 0;
    while (i < n && s[i] >= u'0' && s[i] <= u'9') {
        ascii.append(char(s[i++]));
        ++digits;
    }
    if (i < n && s[i] == separator) {
        ascii.append('.');
        ++i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            ascii.append(char(s[i++]));
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ascii.append('e');
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ascii.append(char(s[i++]));
        int exponentDigits = 0;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            ascii.append(char(s[i++]));
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    const char *first = ascii.constData();
    const char *last = first + ascii.size();
    const auto [end, error] = std::from_chars(first, last, result);
    return error == std::errc() && end == last;
}

} // namespace

double TMyXMLNode::AsFloat(QChar decimalSeparator) const
{
    const QString value = Value();
    QString stripped;
    stripped.reserve(value.size());
    for (const QChar c : value) {
        if (c.unicode() > 32)
            stripped.append(c);
    }
    double result = 0;
    if (!parseNumber(stripped, decimalSeparator.unicode(), result)) {
        throw XmlConversionError(u'"' + value + QStringLiteral("\" is not a valid floating point value,tag:<")
                                 + TagName() + u'>');
    }
    return result;
}

double TMyXMLNode::AsFloat() const
{
    const QString point = QLocale().decimalPoint();
    return AsFloat(point.isEmpty() ? QChar(u'.') : point.front());
}

bool TMyXMLNode::HasChildren() const
{
    return m_owner->HasChildren(m_index);
}

bool TMyXMLNode::FindChild(const QString &name)
{
    if (!HasChildren())
        return false;
    return m_owner->FindFrom(name, m_index + 1);
}

TMyXMLNode *TMyXMLNode::ChildByName(const QString &name)
{
    if (!HasChildren())
        throw XmlError(QStringLiteral("Tag ") + TagName() + QStringLiteral(" has no children!"));
    return m_owner->NodeByNameFrom(name, m_index + 1);
}

} // namespace quorimet
