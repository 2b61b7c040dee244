#include "xml/my_xml_node_list.h"

#include "base/errors.h"
#include "xml/xml_errors.h"
#include "xml/xml_parser.h"
#include "xml/xml_text.h"
#include "base/output_file.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <type_traits>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace quorimet {

namespace {

// A small document's nodes come in chunks of this many; from the chunk after
// SmallNodeChunks on, nodes come in blocks of LargeNodeBlock bytes aligned to
// LargePage. Reading 100,000 entities makes some 90 MB of nodes, and handing
// that out in 4 KiB pages, one page fault each, took a quarter of the parse;
// with large pages it is one fault per 2 MiB. A small document never gets a
// large block, so it costs no more memory than before.
constexpr qsizetype NodesPerSmallChunk = 2048;
constexpr qsizetype SmallNodeChunks = 8;
constexpr size_t LargePage = size_t(2) << 20;
constexpr size_t LargeNodeBlock = size_t(8) << 20;

// Asks the system to back the range with large pages where it can (Linux with
// transparent huge pages in "madvise" mode; when refused, the range simply
// keeps ordinary pages). Only the whole 4 KiB pages inside the range are
// advised.
void adviseLargePages(void *memory, size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t Page = 4096;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(memory) + Page - 1) & ~(Page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(memory) + bytes) & ~(Page - 1);
    if (end > begin && end - begin >= LargePage)
        madvise(reinterpret_cast<void *>(begin), size_t(end - begin), MADV_HUGEPAGE);
#else
    Q_UNUSED(memory);
    Q_UNUSED(bytes);
#endif
}

// A large block of its own mapping, aligned to a large page, so that all of
// it can be backed by large pages. Mapped, not taken from malloc: freeing a
// block this size would otherwise move malloc's own thresholds and change how
// the rest of the process gets and returns memory. Null where mappings are not
// used or the mapping fails (the caller falls back to malloc).
void *mapLargeBlock(size_t bytes)
{
#if defined(Q_OS_LINUX)
    void *mapped = mmap(nullptr, bytes + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + LargePage - 1) & ~std::uintptr_t(LargePage - 1);
    const size_t head = size_t(aligned - start);
    if (head > 0)
        munmap(mapped, head);
    if (LargePage - head > 0)
        munmap(reinterpret_cast<void *>(aligned + bytes), LargePage - head);
    adviseLargePages(reinterpret_cast<void *>(aligned), bytes);
    return reinterpret_cast<void *>(aligned);
#else
    Q_UNUSED(bytes);
    return nullptr;
#endif
}

// Two blanks per level, up to a depth no real file reaches: beyond it the
// lines keep the deepest indentation, so that the text grows with the number
// of nodes, not with their depth squared (100,000 nested levels would take
// 20 GB of blanks). Reading ignores the blanks between tags either way.
constexpr int MaxIndentLevel = 32;

void appendIndent(QByteArray &out, int level)
{
    if (level > 0)
        out.append(qsizetype(std::min(level, MaxIndentLevel)) * 2, ' ');
}

XmlIndexError indexError(int index)
{
    return XmlIndexError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Written beside the target and renamed over it once complete: a full disk
// or a sudden end leaves the old file, never a truncated one. Unbuffered, a
// failed write reports the system's reason ("No space left on device").
void writeFile(const QString &fileName, const QByteArray &bytes)
{
    OutputFile file(fileName);
    if (!file.open())
        throw FileError(QStringLiteral("Cannot create file %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    if (!file.write(bytes) || !file.commit())
        throw FileError(QStringLiteral("Cannot write file %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

// Whether every line break of the bytes already is CR LF.
bool onlyCrLf(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return true; // no line break at all (and no buffer to search)
    const char *s = bytes.data();
    const char *end = s + bytes.size();
    for (const char *p = s; (p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)))); ++p) {
        if (p == s || p[-1] != '\r')
            return false;
    }
    for (const char *p = s; (p = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)))); ++p) {
        if (p + 1 == end || p[1] != '\n')
            return false;
    }
    return true;
}

} // namespace

TMyXMLNodeList::TMyXMLNodeList() = default;

TMyXMLNodeList::~TMyXMLNodeList() = default;

TMyXMLNode *TMyXMLNodeList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw indexError(index);
    return m_items[size_t(index)];
}

void TMyXMLNodeList::Clear()
{
    m_items.clear();
    m_items.shrink_to_fit();
    m_nodeChunks.clear();
    m_nextNode = nullptr;
    m_nodesLeftInChunk = 0;
    m_store.clear();
    m_structured = false;
    setCursor(0, 0);
    m_prologText.clear();
    m_docTypeText.clear();
    m_upperCaseAll = false;
    m_upperCaseTags = false;
    m_validUtf8 = true;
    m_crLf = false;
    m_document = {};
    m_nextLf = -1;
    m_nextCr = -1;
    m_lastBreakQuery = 0;
}

// Texts that are views of the document come in document order: each search
// runs from one line break to the next, not over every text. The usual case,
// a text before the next line break already found, takes no call.
inline bool TMyXMLNodeList::hasLineBreak(QByteArrayView text)
{
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(m_document.data());
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(text.data());
    const qsizetype length = text.size();
    if (length == 0)
        return false;
    if (length > m_document.size() || at < begin || at - begin > std::uintptr_t(m_document.size() - length))
        return containsLineBreak(text);
    const qsizetype from = qsizetype(at - begin);
    if (from < m_lastBreakQuery)
        return containsLineBreak(text);
    m_lastBreakQuery = from;
    if (m_nextLf < from)
        m_nextLf = nextOf('\n', from);
    if (m_nextCr < from)
        m_nextCr = nextOf('\r', from);
    return m_nextLf < from + length || m_nextCr < from + length;
}

qsizetype TMyXMLNodeList::nextOf(char c, qsizetype from) const
{
    const void *at = std::memchr(m_document.data() + from, c, size_t(m_document.size() - from));
    return at ? static_cast<const char *>(at) - m_document.data() : m_document.size();
}

QString TMyXMLNodeList::decode(QByteArrayView bytes) const
{
    return m_validUtf8 ? utf8ToString(bytes) : decodeUtf8KeepingBytes(bytes);
}

TMyXMLNodeList::NodeChunk::~NodeChunk()
{
    if (!memory)
        return;
#if defined(Q_OS_LINUX)
    if (mappedBytes > 0) {
        munmap(memory, mappedBytes);
        return;
    }
#endif
    std::free(memory);
}

void TMyXMLNodeList::allocateNodeChunk()
{
    static_assert(std::is_trivially_destructible_v<TMyXMLNode>, "chunks are freed without destroying their nodes");
    static_assert(LargePage % alignof(TMyXMLNode) == 0 && LargeNodeBlock % LargePage == 0);
    qsizetype nodes = NodesPerSmallChunk;
    void *memory = nullptr;
    size_t mappedBytes = 0;
    if (qsizetype(m_nodeChunks.size()) >= SmallNodeChunks) {
        nodes = qsizetype(LargeNodeBlock / sizeof(TMyXMLNode));
        memory = mapLargeBlock(LargeNodeBlock);
        if (memory)
            mappedBytes = LargeNodeBlock;
    }
    if (!memory)
        memory = std::malloc(size_t(nodes) * sizeof(TMyXMLNode));
    if (!memory)
        throw std::bad_alloc();
    m_nodeChunks.emplace_back(memory, mappedBytes);
    m_nextNode = static_cast<TMyXMLNode *>(memory);
    m_nodesLeftInChunk = nodes;
}

TMyXMLNode *TMyXMLNodeList::appendNode(QByteArrayView raw, int level)
{
    if (m_nodesLeftInChunk == 0)
        allocateNodeChunk();
    TMyXMLNode *node = new (m_nextNode) TMyXMLNode;
    ++m_nextNode;
    --m_nodesLeftInChunk;
    if (m_crLf && hasLineBreak(raw))
        raw = m_store.copyWithCrLf(raw);
    node->m_owner = this;
    node->m_level = level;
    node->m_index = Count();
    node->derive(raw);
    m_items.push_back(node);
    return node;
}

// --- reading ---------------------------------------------------------------------

void TMyXMLNodeList::LoadFromFile(const QString &fileName, bool structure)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    if (file.size() > MaxDocumentSize) {
        throw XmlError(QStringLiteral("File %1 is too large to be read as XML (%2 bytes, at most %3)")
                           .arg(QDir::toNativeSeparators(fileName))
                           .arg(file.size())
                           .arg(MaxDocumentSize));
    }
    // A device or a pipe tells no size and may never end: it is read up to
    // the limit, never beyond.
    QByteArray content;
    if (!file.isSequential() && file.size() > 0)
        content.reserve(file.size());
    constexpr qint64 Chunk = 1 << 20;
    for (;;) {
        const qsizetype had = content.size();
        content.resize(had + Chunk);
        const qint64 got = file.read(content.data() + had, Chunk);
        content.resize(had + qMax<qint64>(0, got));
        if (got <= 0)
            break;
        if (content.size() > MaxDocumentSize)
            throw XmlError(QStringLiteral("File %1 is too large to be read as XML: it is larger than %2 bytes")
                               .arg(QDir::toNativeSeparators(fileName))
                               .arg(MaxDocumentSize));
    }
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read file %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    file.close();
    load(std::move(content), true, structure);
}

void TMyXMLNodeList::ReadFileNodeByNode(const QString &fileName, const std::function<bool(const TMyXMLNode &node)> &visit,
                                        qint64 partBytes)
{
    Clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    // Every text with a line break gets CR LF: for a text that has them
    // already that changes nothing, so the file need not be known in advance.
    m_crLf = true;
    XmlParser::Parts parts(*this);
    const qint64 Chunk = std::max<qint64>(1, partBytes);
    QByteArray part;
    bool last = false;
    while (!last) {
        // What the last part left, then the next chunk of the file.
        const qsizetype had = part.size();
        part.resize(had + Chunk);
        const qint64 got = file.read(part.data() + had, Chunk);
        if (got < 0)
            throw FileError(QStringLiteral("Cannot read file %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
        part.resize(had + got);
        last = got == 0 || (!file.isSequential() && file.atEnd());
        beginPart(part);
        qsizetype consumed = 0;
        try {
            consumed = parts.read(part, last);
        } catch (...) {
            Clear();
            throw;
        }
        for (const TMyXMLNode *node : m_items) {
            if (!visit(*node)) {
                Clear();
                return;
            }
        }
        dropNodes();
        part.remove(0, consumed);
        // What is left is one node not yet read whole: its text must fit the
        // lengths nodes keep.
        if (part.size() > MaxDocumentSize)
            throw XmlError(QStringLiteral("File %1 holds a node of more than %2 bytes")
                               .arg(QDir::toNativeSeparators(fileName))
                               .arg(MaxDocumentSize));
    }
    Clear();
}

void TMyXMLNodeList::beginPart(QByteArrayView part)
{
    // A part may end inside a character: its bytes then look invalid, and its
    // texts are decoded byte by byte where they are not UTF-8, which gives the
    // same text for every valid sequence.
    m_validUtf8 = isValidUtf8(part);
    m_document = part;
    m_nextLf = -1;
    m_nextCr = -1;
    m_lastBreakQuery = 0;
    m_items.reserve(size_t(part.size() / 8 + 16));
}

void TMyXMLNodeList::dropNodes()
{
    m_items.clear();
    m_nodeChunks.clear();
    m_nextNode = nullptr;
    m_nodesLeftInChunk = 0;
    m_store.clear();
}

void TMyXMLNodeList::LoadFromBytes(const QByteArray &content, bool structure)
{
    load(content, true, structure);
}

void TMyXMLNodeList::LoadFromText(const QString &text, bool structure)
{
    load(text.toUtf8(), false, structure);
}

void TMyXMLNodeList::load(QByteArray content, bool crLf, bool structure)
{
    Clear();
    if (content.size() > MaxDocumentSize) {
        throw XmlError(QStringLiteral("The document is too large to be read as XML (%1 bytes, at most %2)")
                           .arg(content.size())
                           .arg(MaxDocumentSize));
    }
    // A copy that shares raw data (fromRawData) would leave the nodes' views
    // to its owner; such content is copied.
    if (content.capacity() == 0 && !content.isEmpty())
        content = QByteArray(content.constData(), content.size());
    const QByteArrayView text = m_store.hold(std::move(content));
    m_validUtf8 = isValidUtf8(text);
    // Line breaks are made CR LF node by node, where one occurs: the rest of
    // the document never shows them. A file that has only CR LF needs none.
    m_crLf = crLf && !onlyCrLf(text);
    m_document = text;
    // Room for the nodes of a usual document (one per dozen bytes or so): the
    // list then never moves while it grows, and capacity that stays unused is
    // never touched.
    m_items.reserve(size_t(text.size() / 8 + 16));
    adviseLargePages(m_items.data(), m_items.capacity() * sizeof(TMyXMLNode *));
    XmlParser::parse(*this, text);
    if (structure)
        Structure();
}

void TMyXMLNodeList::Structure()
{
    if (m_structured)
        return;
    setCursor(0, 0);

    // One pass: the values and empty marks are set, and the nodes that stay
    // (elements only: texts, closing tags, comments and instructions go) are
    // moved to the front and renumbered.
    const qsizetype count = qsizetype(m_items.size());
    auto level = [&](qsizetype i) { return m_items[size_t(i)]->m_level; };
    size_t kept = 0;
    qsizetype i = 0;
    while (i < count) {
        TMyXMLNode *node = m_items[size_t(i)];
        qsizetype step = 1;
        if (i < count - 3 && level(i) == level(i + 2) && level(i) < level(i + 1)) {
            // A start tag, one deeper node and the closing tag: the deeper
            // node's text becomes the element's value.
            node->setValue(m_items[size_t(i + 1)]->getValueBytes());
            step = 3;
        } else if (i < count - 2 && level(i) == level(i + 1) && node->m_tagLength != 0
                   && m_items[size_t(i + 1)]->kind() == TMyXMLNode::Kind::ClosingTag) {
            // A start tag directly followed by its own closing tag. Only an
            // element and a closing tag form the pair: a closing tag has no
            // name, and "<i>" less its first two and last characters has none
            // either, so without these checks the element after a closing tag
            // would be passed over whenever its name is one letter long (and
            // "<e/>" would pass over a following "<xe>"), losing its value.
            const QByteArrayView closing = m_items[size_t(i + 1)]->rawBytes();
            const QByteArrayView closingName = closing.size() > 3 ? closing.sliced(2, closing.size() - 3) : QByteArrayView();
            if (closingName == node->tagBytes()) {
                node->m_isEmpty = true;
                step = 2;
            }
        }
        for (const qsizetype end = i + step; i < end; ++i) {
            TMyXMLNode *visited = m_items[size_t(i)];
            if (visited->m_tagLength != 0) {
                visited->m_index = int(kept);
                m_items[kept++] = visited;
            }
        }
    }
    m_items.resize(kept);
    m_structured = true;
}

// --- case modes -------------------------------------------------------------------

void TMyXMLNodeList::SetUpperCaseAll(bool on)
{
    m_upperCaseAll = on;
    for (TMyXMLNode *node : m_items) {
        node->m_upperCaseAll = on;
        if (on)
            node->derive(m_store.upperCased(node->rawBytes(), false));
    }
}

void TMyXMLNodeList::SetUpperCaseTags(bool on)
{
    m_upperCaseTags = on;
    for (TMyXMLNode *node : m_items) {
        node->m_upperCaseTags = on;
        if (on)
            node->derive(m_store.upperCased(node->rawBytes(), true));
    }
}

// --- writing ----------------------------------------------------------------------

QString TMyXMLNodeList::AsText(int startIndex) const
{
    return decode(asBytes(startIndex));
}

QByteArray TMyXMLNodeList::asBytes(int startIndex) const
{
    return m_structured ? structuredText(startIndex) : rawText(startIndex);
}

namespace {

// "<name attrs>" with attrs a blank and the attributes text when there are any.
void appendStart(QByteArray &out, const TMyXMLNode &node, bool empty)
{
    out += '<';
    out += node.tagBytes();
    if (node.HasAttributes()) {
        out += ' ';
        out += node.attributesBytes();
    }
    out += empty ? QByteArrayView("/>") : QByteArrayView(">");
}

void appendEnd(QByteArray &out, QByteArrayView name)
{
    out += "</";
    out += name;
    out += '>';
}

// A node as the raw writer shows it: its text, an empty element in the short
// form.
void appendRawNode(QByteArray &out, const TMyXMLNode &node)
{
    if (node.IsEmpty() && node.isElement())
        appendStart(out, node, true);
    else
        out += node.rawBytes();
}

} // namespace

QByteArray TMyXMLNodeList::structuredText(int startIndex) const
{
    QByteArray out;
    const int count = Count();
    int i = 0;
    int stopLevel = -1;
    if (startIndex >= 0) {
        if (startIndex >= count)
            throw indexError(startIndex);
        i = startIndex;
        stopLevel = m_items[size_t(i)]->m_level;
    }

    // Closing lines still to write, innermost last.
    std::vector<const TMyXMLNode *> pending;
    auto popLines = [&](qsizetype howMany) {
        for (; howMany > 0 && !pending.empty(); --howMany) {
            appendIndent(out, pending.back()->m_level);
            appendEnd(out, pending.back()->tagBytes());
            out += "\r\n";
            pending.pop_back();
        }
    };

    for (; i < count; ++i) {
        const TMyXMLNode &node = *m_items[size_t(i)];
        const TMyXMLNode *next = i + 1 < count ? m_items[size_t(i + 1)] : nullptr;
        const QByteArrayView value = node.getValueBytes();
        const bool empty = node.m_isEmpty || (value.isEmpty() && next && next->m_level <= node.m_level);

        appendIndent(out, node.m_level);
        if (empty) {
            appendStart(out, node, true);
        } else if (next && next->m_level > node.m_level) {
            appendStart(out, node, false);
            out += value;
            pending.push_back(&node);
        } else {
            appendStart(out, node, false);
            out += value;
            appendEnd(out, node.tagBytes());
        }
        out += "\r\n";
        if (!next)
            popLines(qsizetype(pending.size()));
        else if (next->m_level < node.m_level)
            popLines(qsizetype(node.m_level) - next->m_level);

        if (next && next->m_level <= stopLevel)
            break;
    }
    return out;
}

QByteArray TMyXMLNodeList::rawText(int startIndex) const
{
    QByteArray out;
    const int count = Count();
    int i = 0;
    int stopLevel = -1;
    if (startIndex >= 0) {
        if (startIndex >= count)
            throw indexError(startIndex);
        i = startIndex;
        stopLevel = m_items[size_t(i)]->m_level;
    }
    auto level = [&](int k) { return m_items[size_t(k)]->m_level; };
    while (i < count) {
        const TMyXMLNode &node = *m_items[size_t(i)];
        appendIndent(out, node.m_level);
        int last = i;
        if (i < count - 3 && level(i) == level(i + 2) && level(i) < level(i + 1)) {
            // A start tag with one deeper node and its closing tag: one line.
            appendRawNode(out, node);
            appendRawNode(out, *m_items[size_t(i + 1)]);
            appendRawNode(out, *m_items[size_t(i + 2)]);
            last = i + 2;
        } else {
            appendRawNode(out, node);
        }
        out += "\r\n";
        if (startIndex >= 0) {
            // The subtree ends with the first later node not deeper than its
            // start, which is written too.
            bool stop = false;
            for (int k = std::max(i, startIndex + 1); k <= last && !stop; ++k)
                stop = level(k) <= stopLevel;
            if (stop)
                break;
        }
        i = last + 1;
    }
    return out;
}

void TMyXMLNodeList::SaveToFile(const QString &fileName, int startIndex) const
{
    QByteArray bytes;
    if (m_structured) {
        bytes += m_prologText;
        bytes += m_docTypeText;
    }
    bytes += asBytes(startIndex);
    writeFile(fileName, bytes);
}

QByteArray TMyXMLNodeList::dumpBytes() const
{
    QByteArray out;
    for (const TMyXMLNode *node : m_items) {
        out += QByteArray::number(node->m_level).rightJustified(3, '0');
        out += ' ';
        out += node->tagBytes();
        out += " - ";
        out += node->getValueBytes();
        out += " - ";
        const QByteArrayView attributes = node->attributesBytes();
        if (!attributes.isEmpty()) {
            out += ' ';
            out += attributes;
        }
        out += "\r\n";
    }
    return out;
}

QString TMyXMLNodeList::DumpText() const
{
    return decode(dumpBytes());
}

void TMyXMLNodeList::DumpToFile(const QString &fileName) const
{
    writeFile(fileName, dumpBytes());
}

// --- the cursor -------------------------------------------------------------------

void TMyXMLNodeList::SetCurrent(int index)
{
    const int count = Count();
    if (index >= count)
        index = count - 1;
    if (index < 0)
        index = 0;
    if (count == 0)
        throw indexError(index);
    setCursor(index, m_items[size_t(index)]->m_level);
}

TMyXMLNode *TMyXMLNodeList::Current() const
{
    return Items(m_currentIndex);
}

bool TMyXMLNodeList::First()
{
    SetCurrent(0);
    return true;
}

bool TMyXMLNodeList::NextSibling()
{
    for (int i = m_currentIndex + 1; i < Count(); ++i) {
        const int level = m_items[size_t(i)]->m_level;
        if (level < m_currentLevel)
            return false;
        if (level == m_currentLevel) {
            setCursor(i, level);
            return true;
        }
    }
    return false;
}

bool TMyXMLNodeList::PrevSibling()
{
    for (int i = std::min(m_currentIndex, Count()) - 1; i >= 0; --i) {
        const int level = m_items[size_t(i)]->m_level;
        if (level < m_currentLevel)
            return false;
        if (level == m_currentLevel) {
            setCursor(i, level);
            return true;
        }
    }
    return false;
}

bool TMyXMLNodeList::Parent()
{
    const int index = m_currentIndex;
    const int level = m_currentLevel;
    while (PrevSibling()) {
    }
    if (m_currentIndex == 0) {
        setCursor(index, level);
        return false;
    }
    SetCurrent(m_currentIndex - 1);
    return true;
}

bool TMyXMLNodeList::HasChildren(int index) const
{
    index = resolve(index);
    if (index + 1 >= Count())
        return false;
    if (index < 0)
        throw indexError(index);
    return m_items[size_t(index + 1)]->m_level > m_items[size_t(index)]->m_level;
}

bool TMyXMLNodeList::FirstChild(int index)
{
    index = resolve(index);
    if (!HasChildren(index))
        return false;
    SetCurrent(index + 1);
    return true;
}

int TMyXMLNodeList::FirstSiblingIndex() const
{
    if (m_currentLevel == 0)
        return 0;
    for (int i = std::min(m_currentIndex, Count() - 1); i >= 0; --i) {
        if (m_items[size_t(i)]->m_level < m_currentLevel)
            return i + 1;
    }
    return -1;
}

// --- lookups ----------------------------------------------------------------------

QString TMyXMLNodeList::lookupName(const QString &name) const
{
    return (m_upperCaseAll || m_upperCaseTags) ? asciiUpperCased(name) : name;
}

bool TMyXMLNodeList::sameText(QByteArrayView bytes, const QString &key, const QByteArray &keyUtf8) const
{
    if (m_validUtf8)
        return bytes == QByteArrayView(keyUtf8);
    return decodeUtf8KeepingBytes(bytes) == key;
}

std::pair<int, int> TMyXMLNodeList::searchRange() const
{
    const int first = std::max(FirstSiblingIndex(), 0);
    int end = first;
    while (end < Count() && m_items[size_t(end)]->m_level >= m_currentLevel)
        ++end;
    return {first, end};
}

bool TMyXMLNodeList::Find(const QString &name)
{
    return FindFrom(name, -1);
}

bool TMyXMLNodeList::FindFrom(const QString &name, int startIndex)
{
    const int index = m_currentIndex;
    const int level = m_currentLevel;
    if (startIndex >= 0)
        SetCurrent(startIndex);
    const auto [first, end] = searchRange();
    // An ASCII name in a document of valid UTF-8 is compared as bytes made
    // without a string of its own.
    QVarLengthArray<char, 64> ascii;
    if (m_validUtf8 && asciiNameBytes(QStringView(name), m_upperCaseAll || m_upperCaseTags, ascii)) {
        const QByteArrayView keyBytes(ascii.data(), ascii.size());
        for (int i = first; i < end; ++i) {
            if (m_items[size_t(i)]->tagBytes() == keyBytes) {
                SetCurrent(i);
                return true;
            }
        }
        setCursor(index, level);
        return false;
    }
    const QString key = lookupName(name);
    const QByteArray keyUtf8 = key.toUtf8();
    for (int i = first; i < end; ++i) {
        if (sameText(m_items[size_t(i)]->tagBytes(), key, keyUtf8)) {
            SetCurrent(i);
            return true;
        }
    }
    setCursor(index, level);
    return false;
}

TMyXMLNode *TMyXMLNodeList::NodeByName(const QString &name)
{
    return NodeByNameFrom(name, -1);
}

TMyXMLNode *TMyXMLNodeList::NodeByNameFrom(const QString &name, int startIndex)
{
    const int index = m_currentIndex;
    const int level = m_currentLevel;
    const bool found = FindFrom(name, startIndex);
    TMyXMLNode *node = found ? Current() : nullptr;
    setCursor(index, level);
    if (!found)
        throw XmlError(QStringLiteral("Tag \"") + name + QStringLiteral("\" doesn't exist"));
    return node;
}

bool TMyXMLNodeList::Locate(const QString &name, const QStringList &keys)
{
    return LocateFrom(name, keys, -1);
}

bool TMyXMLNodeList::LocateFrom(const QString &name, const QStringList &keys, int startIndex)
{
    if (keys.size() % 2 != 0)
        throw XmlRangeError(QStringLiteral("Number of keys for TMyXMLNodeList.Locate is not even!"));
    const int index = m_currentIndex;
    const int level = m_currentLevel;
    if (startIndex >= 0)
        SetCurrent(startIndex);
    const bool anyName = name == u"*";
    const QString key = lookupName(name);
    const QByteArray keyUtf8 = key.toUtf8();

    // Attribute names are upper-cased by the nodes themselves; values are
    // compared upper-cased in the whole-text case mode.
    QStringList names;
    QStringList values;
    for (qsizetype k = 0; k < keys.size(); k += 2) {
        names.append(keys.at(k));
        values.append(m_upperCaseAll ? asciiUpperCased(keys.at(k + 1)) : keys.at(k + 1));
    }

    // The same as bytes, for a document of valid UTF-8 (the usual case): no
    // text is decoded during the scan.
    QList<QByteArray> nameBytes;
    QList<QByteArray> upperNameBytes;
    QList<QByteArray> valueBytes;
    for (qsizetype k = 0; k < names.size(); ++k) {
        nameBytes.append(names.at(k).toUtf8());
        upperNameBytes.append(asciiUpperCased(QByteArrayView(nameBytes.last())));
        valueBytes.append(values.at(k).toUtf8());
    }

    const auto [first, end] = searchRange();
    for (int i = first; i < end; ++i) {
        const TMyXMLNode &node = *m_items[size_t(i)];
        if (!anyName && !sameText(node.tagBytes(), key, keyUtf8))
            continue;
        bool match = true;
        if (m_validUtf8) {
            const bool caseMode = node.m_upperCaseAll || node.m_upperCaseTags;
            for (qsizetype k = 0; match && k < names.size(); ++k) {
                const QByteArrayView attribute = node.attributeBytes(caseMode ? upperNameBytes.at(k) : nameBytes.at(k));
                match = m_upperCaseAll ? equalsIgnoringAsciiCase(attribute, valueBytes.at(k))
                                       : attribute == QByteArrayView(valueBytes.at(k));
            }
        } else {
            for (qsizetype k = 0; match && k < names.size(); ++k) {
                const QString attribute = node.GetAttribute(names.at(k));
                match = (m_upperCaseAll ? asciiUpperCased(attribute) : attribute) == values.at(k);
            }
        }
        if (match) {
            SetCurrent(i);
            return true;
        }
    }
    setCursor(index, level);
    return false;
}

} // namespace quorimet
