#pragma once

#include <QByteArrayView>

namespace quorimet {

class TMyXMLNodeList;

// The reader's state machine: one pass over the text, appending a node to the
// list for every tag, comment, processing instruction and non-blank text, and
// filling the list's prolog and DOCTYPE texts. The text must stay alive and
// unchanged as long as the list's nodes do (the list holds it).
class XmlParser
{
public:
    static void parse(TMyXMLNodeList &list, QByteArrayView text);

private:
    class Reader;
};

} // namespace quorimet
