/*
 * Converts text to and from its escaped XML form by copying it, character by character, into a new
 * string and replacing what needs it. One pair of templates serves both UTF-16 text and byte
 * arrays, with small helpers hiding the difference between the two character types. A separate
 * UTF-16 pair also writes and reads numeric references, so that line breaks and outer blanks
 * survive. The functions share no changing state, and output already written is not scanned again.
 */
#include "xml/xml_entities.h"

#include <string_view>

namespace quorimet {

namespace {

// An ASCII character as a character of either kind of text.
template<typename Char>
constexpr Char ascii(char c)
{
    return Char(char16_t(c));
}

// Appends ASCII text to either kind of text.
void appendAscii(QString &out, const char *text)
{
    out.append(QLatin1StringView(text));
}

void appendAscii(QByteArray &out, const char *text)
{
    out.append(text);
}

// The character a predefined reference starting at text[at] ("&...;") stands
// for, and the reference's length; 0 when there is none.
template<typename Char>
std::pair<Char, qsizetype> predefinedReference(const Char *text, qsizetype at, qsizetype size)
{
    // Each name ends in ";", so none is the beginning of another and the order of the entries does
    // not affect the result.
    static constexpr struct
    {
        std::string_view name;
        char character;
    } references[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto &reference : references) {
        const qsizetype length = qsizetype(reference.name.size());
        // Keeps the comparison inside the text: for "&lt" at the very end, 0 + 4 > 3 skips the
        // entry.
        if (at + length > size)
            continue;
        bool same = true;
        for (qsizetype k = 0; same && k < length; ++k)
            same = text[at + k] == ascii<Char>(reference.name[size_t(k)]);
        if (same)
            return {ascii<Char>(reference.character), length};
    }
    return {ascii<Char>(0), 0};
}

template<typename Out, typename Char>
Out escaped(const Char *text, qsizetype size)
{
    Out out;
    out.reserve(size + size / 16);
    for (qsizetype i = 0; i < size; ++i) {
        const Char c = text[i];
        // An "&" is escaped even where it already begins a reference, so "&lt;" becomes "&amp;lt;"
        // and decoding once gives back "&lt;".
        if (c == ascii<Char>('&'))
            appendAscii(out, "&amp;");
        else if (c == ascii<Char>('<'))
            appendAscii(out, "&lt;");
        else if (c == ascii<Char>('"'))
            appendAscii(out, "&quot;");
        else
            out.append(c);
    }
    return out;
}

template<typename Out, typename Char>
Out decoded(const Char *text, qsizetype size)
{
    Out out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] == ascii<Char>('&')) {
            const auto [character, length] = predefinedReference(text, i, size);
            if (length > 0) {
                out.append(character);
                // The loop's own ++i takes the last step. In "&amp;lt;" i goes from 0 to 4, then
                // 5, so "lt;" is copied plainly and the result is "&lt;".
                i += length - 1;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

} // namespace

QString xmlEscape(QStringView text)
{
    return escaped<QString>(reinterpret_cast<const QChar *>(text.utf16()), text.size());
}

QByteArray xmlEscape(const QByteArray &text)
{
    // Working on single bytes leaves UTF-8 intact, as the bytes of its multi-byte characters are
    // all 0x80 or above and match no ASCII character.
    return escaped<QByteArray>(text.constData(), text.size());
}

QString xmlDecodeEntities(QStringView text)
{
    return decoded<QString>(reinterpret_cast<const QChar *>(text.utf16()), text.size());
}

QByteArray xmlDecodeEntities(const QByteArray &text)
{
    return decoded<QByteArray>(text.constData(), text.size());
}

QString xmlEscapeText(QStringView text)
{
    // [begin, end) is the part without outer blanks. If the text is all blanks, both end up at its
    // size and every character is written as a reference.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    QString out;
    out.reserve(text.size() + 16);
    auto reference = [&out](QChar c) { out += QStringLiteral("&#%1;").arg(c.unicode()); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i < begin || i >= end || c == u'\r' || c == u'\n')
            reference(c);
        else if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'"')
            out += QStringLiteral("&quot;");
        else
            out += c;
    }
    return out;
}

QString xmlDecodeReferences(QStringView text)
{
    static const struct
    {
        QLatin1StringView name;
        QChar character;
    } named[] = {{QLatin1StringView("&lt;"), u'<'},
                 {QLatin1StringView("&gt;"), u'>'},
                 {QLatin1StringView("&amp;"), u'&'},
                 {QLatin1StringView("&quot;"), u'"'},
                 {QLatin1StringView("&apos;"), u'\''}};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        const QStringView rest = text.mid(i);
        bool done = false;
        for (const auto &n : named) {
            if (rest.startsWith(n.name)) {
                out += n.character;
                i += n.name.size() - 1;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        if (rest.startsWith(u"&#")) {
            // The index counts from the "&" and is -1 without a ";". The lower bound demands at
            // least one digit, the upper one limits leading zeros: "&#x20;" has it at 5, leaving
            // the digits "20", which is 32.
            const qsizetype semicolon = rest.left(12).indexOf(u';');
            const bool hex = rest.size() > 2 && (rest[2] == u'x' || rest[2] == u'X');
            if (semicolon > (hex ? 3 : 2) && semicolon <= 10) {
                bool ok = false;
                const uint code = rest.mid(hex ? 3 : 2, semicolon - (hex ? 3 : 2)).toUInt(&ok, hex ? 16 : 10);
                // Zero, surrogates and values past the Unicode range stay as written.
                if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                    // A code above 0xFFFF takes two UTF-16 units, so one QChar would not do.
                    out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
                    i += semicolon;
                    continue;
                }
            }
        }
        // For an unrecognised reference only the "&" is copied here; the following characters take
        // their normal turn.
        out += text[i];
    }
    return out;
}

} // namespace quorimet
