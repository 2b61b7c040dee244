#pragma once

#include <QByteArrayView>

#include <memory>

namespace quorimet {

class TMyXMLNodeList;

// The reader's state machine: one pass over the text, appending a node to the
// list for every tag, comment, processing instruction and non-blank text, and
// filling the list's prolog and DOCTYPE texts. The text must stay alive and
// unchanged as long as the list's nodes do (the list holds it).
class XmlParser
{
    class Reader;

public:
    static void parse(TMyXMLNodeList &list, QByteArrayView text);

    // A document read in parts, one after the other: each part's complete
    // nodes are appended to the list; read() returns how much of the part was
    // read, and the next part must start with the rest. The nodes are those
    // of one pass over the whole document, and so are the errors, which the
    // last part reports. A part must stay alive as long as the nodes it gave.
    class Parts
    {
    public:
        explicit Parts(TMyXMLNodeList &list);
        ~Parts();
        Parts(const Parts &) = delete;
        Parts &operator=(const Parts &) = delete;
        qsizetype read(QByteArrayView part, bool last);

    private:
        std::unique_ptr<Reader> m_reader;
    };
};

} // namespace quorimet
