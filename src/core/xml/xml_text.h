#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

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

// Index of the first c in s[from, size), or -1. Texts between two marks are
// mostly short: a plain loop finds those faster than the library's vectorised
// search, which takes over for the long ones.
inline qsizetype findChar(const char *s, qsizetype from, qsizetype size, char c)
{
    const qsizetype shortEnd = from + 16 < size ? from + 16 : size;
    for (qsizetype i = from; i < shortEnd; ++i) {
        if (s[i] == c)
            return i;
    }
    if (shortEnd >= size)
        return -1;
    const void *at = std::memchr(s + shortEnd, c, size_t(size - shortEnd));
    return at ? static_cast<const char *>(at) - s : -1;
}

// Index of the first occurrence of part in s[from, size), or -1.
qsizetype findText(const char *s, qsizetype from, qsizetype size, QByteArrayView part);

QByteArray asciiUpperCased(QByteArrayView text);
QString asciiUpperCased(const QString &text);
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
