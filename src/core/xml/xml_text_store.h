#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <memory>
#include <vector>

namespace quorimet {

// Storage for the texts of a node list. Nodes keep views, so a parsed document
// costs no allocation per node: a text that appears in the document as it is
// stored is a view into the document itself, any other text is copied into a
// chunk of this store. Nothing stored here is ever modified or moved before
// clear(), so every view handed out stays valid until then.
class XmlTextStore
{
public:
    XmlTextStore() = default;
    XmlTextStore(const XmlTextStore &) = delete;
    XmlTextStore &operator=(const XmlTextStore &) = delete;

    // Keeps a whole text alive (sharing it, not copying) and returns a view.
    // The text must own its bytes (not QByteArray::fromRawData).
    QByteArrayView hold(QByteArray text);
    // Copies the pieces, one after the other, into the store.
    QByteArrayView copy(QByteArrayView a, QByteArrayView b = {}, QByteArrayView c = {});
    // A copy with every line break (CR LF, lone CR, lone LF) as CR LF.
    QByteArrayView copyWithCrLf(QByteArrayView text);
    // A copy with the letters a to z upper-cased; with outsideQuotes only the
    // letters outside double-quoted stretches. Returns the text itself when
    // nothing would change.
    QByteArrayView upperCased(QByteArrayView text, bool outsideQuotes);

    void clear();

private:
    char *reserve(qsizetype size);

    QList<QByteArray> m_held;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    char *m_free = nullptr;
    qsizetype m_left = 0;
};

} // namespace quorimet
