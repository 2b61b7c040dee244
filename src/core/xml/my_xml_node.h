#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <cstdint>

namespace quorimet {

class TMyXMLNodeList;

// One node of a parsed XML document: an element (start tag), a closing tag, a
// comment, a processing instruction or a text. The kind follows from the raw
// text; the other fields are derived from it whenever it is set.
//
// Nodes belong to their list and live until the list is cleared, reloaded or
// destroyed (the structuring pass frees the nodes it removes). Texts are kept
// as the bytes read; the QString accessors decode them (UTF-8, a byte outside
// any UTF-8 sequence as the Latin-1 character of its code) and return copies
// that outlive the list, the *Bytes accessors return views that do not.
class TMyXMLNode
{
public:
    enum class Kind { Element, ClosingTag, Comment, ProcessingInstruction, Text };

    TMyXMLNode(const TMyXMLNode &) = delete;
    TMyXMLNode &operator=(const TMyXMLNode &) = delete;

    // Depth: 0 outside any element, n + 1 inside an element of level n; a
    // closing tag has the level of its start tag.
    int Level() const { return m_level; }
    // Position in the owning list (renumbered by the structuring pass).
    int Index() const { return m_index; }
    TMyXMLNodeList *Owner() const { return m_owner; }

    // The text as read, normalised: a start tag carries exactly one blank
    // before each attribute and none around "=", and a self-closing element is
    // stored without its "/".
    QString RawText() const;
    QByteArrayView rawBytes() const { return {m_raw, qsizetype(m_rawLength)}; }
    // Element name; empty for every other kind of node.
    QString TagName() const;
    QByteArrayView tagBytes() const
    {
        return m_tagLength > 0 ? QByteArrayView(m_raw + 1, qsizetype(m_tagLength)) : QByteArrayView();
    }
    // Text content of an element, filled by the structuring pass.
    QString Value() const;
    QByteArrayView valueBytes() const { return {m_value, qsizetype(m_valueLength)}; }

    bool HasAttributes() const { return m_hasAttributes; }
    bool IsEmpty() const { return m_isEmpty; }
    bool UpperCaseAll() const { return m_upperCaseAll; }
    bool UpperCaseTags() const { return m_upperCaseTags; }

    Kind kind() const;
    bool isElement() const { return kind() == Kind::Element; }

    // Replaces the raw text and derives IsEmpty, HasAttributes and TagName
    // from it again; Value is kept.
    void SetRawText(const QString &text);

    // The value of the first ` name="` in the raw text, up to the next double
    // quote (or the end); empty when the name does not occur. The name is
    // upper-cased first when the node is in a case mode.
    QString GetAttribute(const QString &name) const;
    // The same on bytes; the name is used as given (no case mode applied).
    QByteArrayView attributeBytes(QByteArrayView name) const;
    // The raw text of a text node, the value of every other node.
    QString GetValue() const;
    QByteArrayView getValueBytes() const { return kind() == Kind::Text ? rawBytes() : valueBytes(); }
    // The value as a number, every character with a code up to 32 removed
    // first. The first form uses the decimal separator of the default locale
    // (the process's number format); the second the separator given. Throws
    // XmlConversionError when the value is not a number.
    double AsFloat() const;
    double AsFloat(QChar decimalSeparator) const;
    // The start tag's text after the name, without the closing ">"; empty
    // when the node has no attributes.
    QString AttributesText() const;
    QByteArrayView attributesBytes() const;

    // Whether the next node of the list is deeper than this one.
    bool HasChildren() const;
    // Searches the node's subtree for an element of that name and moves the
    // list's cursor to it; false (cursor unchanged) when there is none.
    bool FindChild(const QString &name);
    // The first element of that name in the node's subtree; the cursor stays.
    // Throws XmlError when the node has no children or the name is not found.
    TMyXMLNode *ChildByName(const QString &name);

private:
    friend class TMyXMLNodeList;
    TMyXMLNode() = default;

    // Sets the raw text from storage the list keeps alive and derives the
    // other fields.
    void derive(QByteArrayView raw);
    void setValue(QByteArrayView value)
    {
        m_value = value.data();
        m_valueLength = std::uint32_t(value.size());
    }

    // A node costs 48 bytes: views as pointer and 32-bit length (the list
    // refuses a document read whole of 2 GiB and more, and a node of that
    // size in a file read node by node), the tag name always starting at
    // the raw text's second byte.
    const char *m_raw = nullptr;
    const char *m_value = nullptr;
    TMyXMLNodeList *m_owner = nullptr;
    std::uint32_t m_rawLength = 0;
    std::uint32_t m_tagLength = 0;
    std::uint32_t m_valueLength = 0;
    int m_level = 0;
    int m_index = 0;
    bool m_hasAttributes = false;
    bool m_isEmpty = false;
    bool m_upperCaseAll = false;
    bool m_upperCaseTags = false;
};

} // namespace quorimet
