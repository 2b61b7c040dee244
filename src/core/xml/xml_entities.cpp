#include "xml/xml_entities.h"

#include <string_view>

namespace quorimet {

namespace {

// The character a predefined reference starting at text[at] ("&...;") stands
// for, and the reference's length; 0 when there is none.
template<typename Char>
std::pair<Char, qsizetype> predefinedReference(const Char *text, qsizetype at, qsizetype size)
{
    static constexpr struct
    {
        std::string_view name;
        char character;
    } references[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto &reference : references) {
        const qsizetype length = qsizetype(reference.name.size());
        if (at + length > size)
            continue;
        bool same = true;
        for (qsizetype k = 0; same && k < length; ++k)
            same = text[at + k] == Char(reference.name[size_t(k)]);
        if (same)
            return {Char(reference.character), length};
    }
    return {Char(0), 0};
}

template<typename Out, typename Char>
Out escaped(const Char *text, qsizetype size)
{
    Out out;
    out.reserve(size + size / 16);
    for (qsizetype i = 0; i < size; ++i) {
        const Char c = text[i];
        if (c == Char('&'))
            out.append("&amp;");
        else if (c == Char('<'))
            out.append("&lt;");
        else if (c == Char('"'))
            out.append("&quot;");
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
        if (text[i] == Char('&')) {
            const auto [character, length] = predefinedReference(text, i, size);
            if (length > 0) {
                out.append(character);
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

} // namespace quorimet
