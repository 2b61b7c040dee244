/*
 * Searches, compares, trims, validates and decodes the bytes of XML text. Reading a file chains
 * several helpers: decodeXmlFileText() normalises the line breaks, drops a byte order mark, then
 * decodes in one go through utf8ToString() if isValidUtf8() accepts the bytes, or through
 * decodeUtf8KeepingBytes() if not. Both of these judge non-ASCII bytes with utf8SequenceLength(),
 * so they agree on what is valid. No state is kept between calls; trimmedControls() returns a view
 * into its argument's bytes, which must outlive it.
 */
#include "xml/xml_text.h"

#include <cstdint>

namespace quorimet {

qsizetype findText(const char *s, qsizetype from, qsizetype size, QByteArrayView part)
{
    const qsizetype length = part.size();
    // An empty part matches at from itself; returning here also keeps front() below from being
    // called on an empty view.
    if (length == 0)
        return from <= size ? from : -1;
    const char first = part.front();
    while (from + length <= size) {
        // The bound stops at the last index where the whole part still fits, so memcmp stays
        // inside size: with size 10 and length 3, the last index tried is 7.
        const qsizetype at = findChar(s, from, size - length + 1, first);
        if (at < 0)
            return -1;
        if (std::memcmp(s + at + 1, part.data() + 1, size_t(length - 1)) == 0)
            return at;
        // Only one byte is skipped, as matches may overlap a failed try: "aab" in "aaab" fails at
        // 0 and is found at 1.
        from = at + 1;
    }
    return -1;
}

QByteArray asciiUpperCased(QByteArrayView text)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    char *out = result.data();
    const char *in = text.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = asciiUpper(in[i]);
    return result;
}

QString asciiUpperCased(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    }
    return result;
}

bool equalsIgnoringAsciiCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    }
    return true;
}

bool containsIgnoringAsciiCase(QByteArrayView text, QByteArrayView part)
{
    // Negative when the part is longer than the text, so the loop never runs; an empty part
    // matches at once.
    const qsizetype last = text.size() - part.size();
    for (qsizetype i = 0; i <= last; ++i) {
        if (equalsIgnoringAsciiCase(text.sliced(i, part.size()), part))
            return true;
    }
    return false;
}

QByteArrayView trimmedControls(QByteArrayView text)
{
    // Unsigned, because bytes from 0x80 up would be negative in a signed char, pass the <= 32 test
    // and be trimmed off.
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && s[begin] <= 32)
        ++begin;
    while (end > begin && s[end - 1] <= 32)
        --end;
    return text.sliced(begin, end - begin);
}

bool containsLineBreak(QByteArrayView text)
{
    for (const char c : text) {
        if (c == '\n' || c == '\r')
            return true;
    }
    return false;
}

namespace {

// Length of the valid UTF-8 sequence at p (1 to 4), or 0 when the bytes there
// do not form one.
int utf8SequenceLength(const unsigned char *p, qsizetype left)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    // The test against left comes first, so a sequence cut off at the end yields 0 without reading
    // past it.
    auto cont = [&](qsizetype i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < left && p[i] >= lo && p[i] <= hi;
    };
    if (b >= 0xC2 && b <= 0xDF)
        return cont(1) ? 2 : 0;
    // The narrowed second-byte ranges here and below rule out overlong forms (E0, F0), surrogates
    // (ED) and codes above U+10FFFF (F4).
    if (b == 0xE0)
        return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return cont(1) && cont(2) ? 3 : 0;
    if (b == 0xED)
        return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (b == 0xF0)
        return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3)
        return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (b == 0xF4)
        return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

} // namespace

QString utf8ToString(QByteArrayView bytes)
{
    // QString::fromUtf8 drops a byte order mark at the start; inside a document
    // it is a character like any other.
    QString out;
    // A loop, since fromUtf8 would drop a second mark just as it would the first.
    while (bytes.size() >= 3 && bytes.startsWith("\xEF\xBB\xBF")) {
        out.append(QChar(char16_t(0xFEFF)));
        bytes = bytes.sliced(3);
    }
    if (out.isEmpty())
        return QString::fromUtf8(bytes);
    return out + QString::fromUtf8(bytes);
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Sixteen, then eight bytes of ASCII at a time.
        if (i + 16 <= n) {
            std::uint64_t words[2];
            std::memcpy(words, s + i, 16);
            // A byte outside ASCII has its high bit set, whichever byte order the words were
            // loaded in.
            if (((words[0] | words[1]) & 0x8080808080808080ULL) == 0) {
                i += 16;
                continue;
            }
        }
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const int length = utf8SequenceLength(s + i, n - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QString decodeUtf8KeepingBytes(QByteArrayView bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    QString out;
    out.reserve(n);
    // Valid stretches are decoded as a whole; a byte outside any valid
    // sequence becomes the character of its own code.
    qsizetype run = 0;
    qsizetype i = 0;
    while (i < n) {
        const int length = utf8SequenceLength(s + i, n - i);
        if (length > 0) {
            i += length;
            continue;
        }
        // Flushes the valid stretch before the stray byte. For 41 FF 42 this appends "A", then
        // U+00FF, and run moves to 2, so that "B" is added after the loop.
        out.append(utf8ToString(bytes.sliced(run, i - run)));
        out.append(QChar(char16_t(s[i])));
        run = ++i;
    }
    out.append(utf8ToString(bytes.sliced(run, n - run)));
    return out;
}

QByteArray normaliseLineBreaks(QByteArrayView bytes)
{
    const char *s = bytes.data();
    const qsizetype n = bytes.size();
    QByteArray out;
    out.reserve(n + n / 16 + 2);
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = s[i];
        if (c != '\r' && c != '\n')
            continue;
        out.append(s + from, i - from);
        out.append("\r\n", 2);
        // Skips the LF of a pair so that it counts as one break: CR CR LF gives two breaks, not
        // three.
        if (c == '\r' && i + 1 < n && s[i + 1] == '\n')
            ++i;
        from = i + 1;
    }
    out.append(s + from, n - from);
    return out;
}

QString decodeXmlFileText(const QByteArray &bytes)
{
    QByteArray text = normaliseLineBreaks(bytes);
    // A lone CR or LF at the end is already CR LF by now, so no second break is added; an empty
    // file stays empty.
    if (!text.isEmpty() && !text.endsWith("\r\n"))
        text.append("\r\n");
    // The byte order mark of the file is no text.
    QByteArrayView content(text);
    // Only one mark is removed; a second one right after it is kept as a character by
    // utf8ToString().
    if (content.startsWith("\xEF\xBB\xBF"))
        content = content.sliced(3);
    return isValidUtf8(content) ? utf8ToString(content) : decodeUtf8KeepingBytes(content);
}

} // namespace quorimet
