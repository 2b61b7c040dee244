/*
 * Keeps text bytes at fixed addresses for the views handed out. Whole arrays are shared in m_held;
 * copied pieces go through reserve(), which cuts them one after another from the current chunk,
 * m_free and m_left marking its unused rest.
 */
#include "xml/xml_text_store.h"

#include "xml/xml_text.h"

#include <cstring>

namespace quorimet {

namespace {

// Small texts share chunks of this size; a larger one gets a chunk of its own,
// so that a gigantic attribute costs its size and no more.
constexpr qsizetype ChunkSize = 64 * 1024;

} // namespace

QByteArrayView XmlTextStore::hold(QByteArray text)
{
    // The list may move its QByteArray objects as it grows, but their bytes stay on the heap where
    // they are, so earlier views hold.
    m_held.append(std::move(text));
    return QByteArrayView(m_held.constLast());
}

char *XmlTextStore::reserve(qsizetype size)
{
    if (size > m_left) {
        // Above 16 KiB the text gets its own chunk, and m_free and m_left still describe the
        // shared one, whose rest stays usable.
        if (size > ChunkSize / 4) {
            m_chunks.emplace_back(new char[size_t(size)]);
            return m_chunks.back().get();
        }
        m_chunks.emplace_back(new char[ChunkSize]);
        m_free = m_chunks.back().get();
        m_left = ChunkSize;
    }
    char *at = m_free;
    m_free += size;
    m_left -= size;
    return at;
}

QByteArrayView XmlTextStore::copy(QByteArrayView a, QByteArrayView b, QByteArrayView c)
{
    const qsizetype size = a.size() + b.size() + c.size();
    if (size == 0)
        return {};
    char *at = reserve(size);
    char *p = at;
    for (QByteArrayView piece : {a, b, c}) {
        if (!piece.isEmpty()) {
            std::memcpy(p, piece.data(), size_t(piece.size()));
            p += piece.size();
        }
    }
    return QByteArrayView(at, size);
}

QByteArrayView XmlTextStore::copyWithCrLf(QByteArrayView text)
{
    // The normalised array dies on return, so its bytes must be copied into the store.
    const QByteArray normalised = normaliseLineBreaks(text);
    return copy(normalised);
}

QByteArrayView XmlTextStore::upperCased(QByteArrayView text, bool outsideQuotes)
{
    const char *s = text.data();
    const qsizetype n = text.size();
    qsizetype first = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = s[i];
        if (outsideQuotes && c == '"')
            quoted = !quoted;
        else if (!quoted && c >= 'a' && c <= 'z') {
            first = i;
            break;
        }
    }
    if (first < 0)
        return text;
    char *at = reserve(n);
    std::memcpy(at, s, size_t(n));
    // The first loop stopped outside quotes, so quoted is false here and matches position first.
    for (qsizetype i = first; i < n; ++i) {
        const char c = at[i];
        if (outsideQuotes && c == '"')
            quoted = !quoted;
        else if (!quoted)
            at[i] = asciiUpper(c);
    }
    return QByteArrayView(at, n);
}

void XmlTextStore::clear()
{
    m_held.clear();
    m_chunks.clear();
    // Without this reset the next reserve() would hand out memory of a freed chunk.
    m_free = nullptr;
    m_left = 0;
}

} // namespace quorimet
