#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <bit>
#include <cstdint>
#include <cstring>

namespace quorimet {

// Text helpers of the XML library. The library works on the bytes of a file;
// case is folded for the letters a to z only, so that no other character of a
// file changes or compares differently with the platform's locale.

constexpr char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c;
}

// Tab, line feed, carriage return and blank: what separates the parts of a tag.
constexpr bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

namespace detail {

constexpr std::uint64_t EveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t HighBits = 0x8080808080808080ULL;

// The high bit of the lowest byte of the word that equals the byte of the
// pattern is set (bytes above it may be marked too: only the lowest counts).
inline std::uint64_t markEqualBytes(std::uint64_t word, std::uint64_t pattern)
{
    const std::uint64_t x = word ^ pattern;
    return (x - EveryByte) & ~x & HighBits;
}

inline std::uint64_t loadWord(const char *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// The position of the lowest marked byte of a little-endian word.
inline int lowestMarkedByte(std::uint64_t marks)
{
    return std::countr_zero(marks) >> 3;
}

} // namespace detail

// Index of the first c in s[from, size), or -1. Texts between two marks are
// mostly short: eight bytes are compared at a time for the first few dozen,
// and the library's vectorised search takes over for a long text.
inline qsizetype findChar(const char *s, qsizetype from, qsizetype size, char c)
{
    qsizetype i = from;
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t pattern = detail::EveryByte * std::uint8_t(c);
        const qsizetype wordsEnd = from + 64 < size ? from + 64 : size;
        for (; i + 8 <= wordsEnd; i += 8) {
            if (const std::uint64_t marks = detail::markEqualBytes(detail::loadWord(s + i), pattern))
                return i + detail::lowestMarkedByte(marks);
        }
        if (i + 8 <= size) {
            const void *at = std::memchr(s + i, c, size_t(size - i));
            return at ? static_cast<const char *>(at) - s : -1;
        }
    }
    for (; i < size; ++i) {
        if (s[i] == c)
            return i;
    }
    return -1;
}

// Index of the first occurrence of part in s[from, size), or -1.
qsizetype findText(const char *s, qsizetype from, qsizetype size, QByteArrayView part);

QByteArray asciiUpperCased(QByteArrayView text);
QString asciiUpperCased(const QString &text);

// A name of ASCII characters as its UTF-8 bytes, a to z upper-cased when
// asked, in a buffer of the caller's (a name is looked up per element, and
// nearly every name is short and ASCII). False, with out left unspecified,
// when the name holds another character.
template <qsizetype N>
bool asciiNameBytes(QStringView name, bool upper, QVarLengthArray<char, N> &out)
{
    out.resize(name.size());
    const char16_t *s = name.utf16();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (s[i] >= 0x80)
            return false;
        const char c = char(s[i]);
        out[i] = upper ? asciiUpper(c) : c;
    }
    return true;
}
bool equalsIgnoringAsciiCase(QByteArrayView a, QByteArrayView b);
bool containsIgnoringAsciiCase(QByteArrayView text, QByteArrayView part);
// The text without the characters of codes 0 to 32 at both ends.
QByteArrayView trimmedControls(QByteArrayView text);
bool containsLineBreak(QByteArrayView text);

bool isValidUtf8(QByteArrayView bytes);
// Valid UTF-8 to a string, a byte order mark at the start included.
QString utf8ToString(QByteArrayView bytes);
// UTF-8 text to a string; a byte that belongs to no valid UTF-8 sequence
// becomes the Latin-1 character of the same code, so that no byte is lost.
QString decodeUtf8KeepingBytes(QByteArrayView bytes);
// Every line break (CR LF, a lone CR, a lone LF) as CR LF.
QByteArray normaliseLineBreaks(QByteArrayView bytes);

// The content of an XML file as text: line breaks become CR LF, a CR LF
// follows the last line, and the bytes are decoded as decodeUtf8KeepingBytes
// does.
QString decodeXmlFileText(const QByteArray &bytes);

} // namespace quorimet
