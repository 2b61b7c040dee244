#pragma once

#include "xml/my_xml_node.h"
#include "xml/xml_text_store.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorimet {

// The system's XML document: every node of a file in document order, each with
// its depth, optionally folded by the structuring pass into a pre-order list of
// elements whose simple text content has become their value. A cursor (current
// index and level) is the context of the sibling, child and parent moves and of
// the searches by tag name and attribute values.
//
// The reader accepts a restricted form of XML: no entity or character
// reference is decoded and the text is kept as the bytes read (no character
// set conversion; xml_entities.h has the helpers for callers that want
// references), attribute values must be in double quotes, CDATA sections are
// skipped and the DOCTYPE declaration is kept as text only.
//
// Index arguments of -1 mean "the cursor" (or "the whole list" for the
// writers). Failures are thrown as XmlError (and its subclasses) or FileError;
// the list catches none of them. After a parsing failure the list holds the
// nodes read up to the failure and is not structured.
class TMyXMLNodeList
{
public:
    // Node texts are kept with 32-bit lengths; line breaks made CR LF can
    // double a text, so a document read as a whole stays below 2 GiB (a file
    // read node by node has no limit).
    static constexpr qsizetype MaxDocumentSize = 0x7fffffff;

    TMyXMLNodeList();
    ~TMyXMLNodeList();
    TMyXMLNodeList(const TMyXMLNodeList &) = delete;
    TMyXMLNodeList &operator=(const TMyXMLNodeList &) = delete;

    // --- the list --------------------------------------------------------------
    int Count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    // Throws XmlIndexError outside 0 ... Count() - 1.
    TMyXMLNode *Items(int index) const;
    TMyXMLNode *operator[](int index) const { return Items(index); }
    // Frees every node and resets the structuring, the case modes, the cursor
    // (index 0, level 0), the prolog and the DOCTYPE text.
    void Clear();

    bool Structured() const { return m_structured; }
    int CurrentIndex() const { return m_currentIndex; }
    int CurrentLevel() const { return m_currentLevel; }
    // Every processing instruction read, each followed by CR LF.
    QString PrologText() const { return decode(m_prologText); }
    // The last DOCTYPE declaration or comment containing "DOCTYPE ", + CR LF.
    QString DocTypeText() const { return decode(m_docTypeText); }
    bool UpperCaseAll() const { return m_upperCaseAll; }
    bool UpperCaseTags() const { return m_upperCaseTags; }

    // --- reading and writing ---------------------------------------------------
    // Reads a whole file: its bytes are kept as read, line breaks as CR LF (a
    // CR LF follows the last line). The QString accessors read the bytes as
    // UTF-8, a byte outside any UTF-8 sequence as the Latin-1 character of its
    // code. Throws FileError when the file cannot be read and XmlError for a
    // file of 2 GiB or more.
    void LoadFromFile(const QString &fileName, bool structure);
    // The same for the content of a file already in memory.
    void LoadFromBytes(const QByteArray &content, bool structure);
    // Reads a file of any size a part at a time, so that its nodes are never
    // all in memory: each node, in document order, is handed to visit, which
    // returns false to stop the reading. A node is the one LoadFromFile would
    // read (line breaks as CR LF, the same texts) and lives until visit
    // returns; its index counts the nodes of its part only and its list holds
    // no more than that part. Texts decode as LoadFromFile's do; only the
    // AttributesText of a node that is no element, which can cut a character
    // in two, may read that character's bytes otherwise. Throws as
    // LoadFromFile does, but for the size: only a single node of 2 GiB or
    // more is refused. The list is empty afterwards. The file is read
    // partBytes at a time.
    void ReadFileNodeByNode(const QString &fileName, const std::function<bool(const TMyXMLNode &node)> &visit,
                            qint64 partBytes = qint64(4) << 20);
    // Clears the list and parses the text as it is (line breaks unchanged);
    // structures it when asked to.
    void LoadFromText(const QString &text, bool structure);
    // Folds simple text content into its element and removes every node that
    // is not an element; runs once.
    void Structure();
    // Writes prolog, DOCTYPE text and AsText (structured list) or AsText alone.
    // Throws FileError when the file cannot be created or written.
    void SaveToFile(const QString &fileName, int startIndex = -1) const;
    // Indented XML of the whole list or of the subtree of the start node, each
    // line followed by CR LF.
    QString AsText(int startIndex = -1) const;
    QByteArray asBytes(int startIndex = -1) const;
    // One line per node: level, tag, value and attributes.
    void DumpToFile(const QString &fileName) const;
    QString DumpText() const;
    QByteArray dumpBytes() const;

    // The list's bytes as text (see LoadFromFile).
    QString decode(QByteArrayView bytes) const;

    // Case modes. UpperCaseAll upper-cases every node's whole raw text, so that
    // lookups ignore case, attribute values included; UpperCaseTags upper-cases
    // everything outside double-quoted stretches (tag and attribute names).
    // Switching a mode off changes the flags only.
    void SetUpperCaseAll(bool on);
    void SetUpperCaseTags(bool on);

    // --- the cursor ------------------------------------------------------------
    // Clamps the index into the list; throws XmlIndexError on an empty list.
    void SetCurrent(int index);
    TMyXMLNode *Current() const;
    bool First();
    bool NextSibling();
    bool PrevSibling();
    bool Parent();
    bool HasChildren(int index = -1) const;
    bool FirstChild(int index = -1);
    int FirstSiblingIndex() const;

    // --- lookups ---------------------------------------------------------------
    // The searches cover the current node's siblings and all their descendants
    // (the whole list for a cursor at level 0); the first match wins.
    bool Find(const QString &name);
    bool FindFrom(const QString &name, int startIndex);
    // Throws XmlError "Tag "name" doesn't exist" when nothing matches; the
    // cursor stays where it was.
    TMyXMLNode *NodeByName(const QString &name);
    TMyXMLNode *NodeByNameFrom(const QString &name, int startIndex);
    // keys: attribute name, value, name, value, ...; the name "*" matches any
    // node. Throws XmlRangeError for an odd number of keys.
    bool Locate(const QString &name, const QStringList &keys);
    bool LocateFrom(const QString &name, const QStringList &keys, int startIndex);

private:
    friend class TMyXMLNode;
    friend class XmlParser;

    void load(QByteArray content, bool crLf, bool structure);
    // Reading in parts: the state of the list for the next part, and the
    // part's nodes let go.
    void beginPart(QByteArrayView part);
    void dropNodes();
    TMyXMLNode *appendNode(QByteArrayView raw, int level);
    // Whether the node's text equals the key (given as text and as UTF-8).
    bool sameText(QByteArrayView bytes, const QString &key, const QByteArray &keyUtf8) const;
    int resolve(int index) const { return index == -1 ? m_currentIndex : index; }
    // The name as the lookups compare it: upper-cased in either case mode.
    QString lookupName(const QString &name) const;
    // First and one-past-last index of the search range of the cursor.
    std::pair<int, int> searchRange() const;
    QByteArray structuredText(int startIndex) const;
    QByteArray rawText(int startIndex) const;
    void setCursor(int index, int level)
    {
        m_currentIndex = index;
        m_currentLevel = level;
    }

    std::vector<TMyXMLNode *> m_items;
    // Nodes live in chunks so that their addresses never change. The first
    // chunks are small; a large document gets blocks that the system may back
    // with large pages (see allocateNodeChunk).
    struct NodeChunk
    {
        NodeChunk(void *memory, size_t mappedBytes) : memory(memory), mappedBytes(mappedBytes) {}
        NodeChunk(NodeChunk &&other) noexcept : memory(std::exchange(other.memory, nullptr)), mappedBytes(other.mappedBytes) {}
        NodeChunk(const NodeChunk &) = delete;
        NodeChunk &operator=(const NodeChunk &) = delete;
        NodeChunk &operator=(NodeChunk &&) = delete;
        ~NodeChunk();
        void *memory;
        // 0 for memory from malloc, else the size of the mapping.
        size_t mappedBytes;
    };
    void allocateNodeChunk();
    std::vector<NodeChunk> m_nodeChunks;
    TMyXMLNode *m_nextNode = nullptr;
    qsizetype m_nodesLeftInChunk = 0;
    XmlTextStore m_store;

    bool m_structured = false;
    int m_currentIndex = 0;
    int m_currentLevel = 0;
    QByteArray m_prologText;
    QByteArray m_docTypeText;
    // Whether every byte of the document belongs to a UTF-8 sequence; if not,
    // texts are compared as decoded.
    bool m_validUtf8 = true;
    // Line breaks of node texts become CR LF (documents read from files).
    bool m_crLf = false;
    // Where the document's next LF and CR are, so that each node text is
    // checked for line breaks without scanning it.
    QByteArrayView m_document;
    qsizetype m_nextLf = -1;
    qsizetype m_nextCr = -1;
    qsizetype m_lastBreakQuery = 0;
    bool hasLineBreak(QByteArrayView text);
    // The position of the document's next c from the position on, or its size.
    Q_NEVER_INLINE qsizetype nextOf(char c, qsizetype from) const;
    bool m_upperCaseAll = false;
    bool m_upperCaseTags = false;
};

} // namespace quorimet
