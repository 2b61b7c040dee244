// libFuzzer target of the XML library: the input is a file's content, read as
// LoadFromFile reads it, then structured or not, switched to a case mode,
// searched, written and listed, as the imports and the viewer use a list.
// Besides crashes, leaks, undefined behaviour and hangs it checks what must
// hold for any input: node indexes and levels form a pre-order list, a
// structured list holds elements only, the cursor stays on a node, and a
// failure is one of the library's own errors.
//
// The first input byte chooses the operations; the rest is the document.

#include "xml/my_xml_node_list.h"
#include "xml/xml_entities.h"
#include "xml/xml_errors.h"
#include "xml/xml_text.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace quorimet;

[[noreturn]] void broken(const char *what, int index)
{
    std::fprintf(stderr, "invariant broken: %s (node %d)\n", what, index);
    std::abort();
}

void checkList(const TMyXMLNodeList &list)
{
    int previousLevel = -1;
    for (int i = 0; i < list.Count(); ++i) {
        const TMyXMLNode *node = list.Items(i);
        if (node->Index() != i)
            broken("index differs from position", i);
        if (node->Owner() != &list)
            broken("owner", i);
        // Raw nodes come in document order, one level deeper at most from one
        // node to the next. Structuring keeps that for elements, but not where
        // it removes a declaration such as <!X> that opened a level.
        if (node->Level() < 0)
            broken("negative level", i);
        if (!list.Structured() && ((i == 0 && node->Level() != 0) || node->Level() > previousLevel + 1))
            broken("levels do not form a pre-order list", i);
        if (list.Structured() && node->tagBytes().isEmpty())
            broken("a structured list holds a node that is not an element", i);
        if (node->HasAttributes() != node->rawBytes().contains('='))
            broken("HasAttributes", i);
        previousLevel = node->Level();
    }
    if (list.Count() > 0 && (list.CurrentIndex() < 0 || list.CurrentIndex() >= list.Count()))
        broken("cursor outside the list", list.CurrentIndex());
    // Every move keeps the level with the index; only the structuring pass
    // sets index 0 and level 0 whatever the first element's level.
    const bool initial = list.CurrentIndex() == 0 && list.CurrentLevel() == 0;
    if (list.Count() > 0 && !initial && list.CurrentLevel() != list.Items(list.CurrentIndex())->Level())
        broken("cursor level", list.CurrentIndex());
}

// Names to look for: the first element names of the document itself, so that
// lookups find something, plus one that is never there.
QStringList namesOf(const TMyXMLNodeList &list)
{
    QStringList names{QStringLiteral("*"), QStringLiteral("NO_SUCH_TAG")};
    for (int i = 0; i < list.Count() && names.size() < 6; ++i) {
        if (!list.Items(i)->tagBytes().isEmpty())
            names << list.Items(i)->TagName();
    }
    return names;
}

void exercise(TMyXMLNodeList &list, std::uint8_t options)
{
    checkList(list);
    if (options & 0x02)
        list.Structure();
    if (options & 0x04)
        list.SetUpperCaseTags(true);
    if (options & 0x08)
        list.SetUpperCaseAll(true);
    checkList(list);

    const QStringList names = namesOf(list);
    for (const QString &name : names) {
        list.Find(name);
        checkList(list);
        try {
            const TMyXMLNode *node = list.NodeByName(name);
            node->GetAttribute(QStringLiteral("Name"));
            node->AttributesText();
            try {
                node->AsFloat(QChar(u'.'));
            } catch (const XmlConversionError &) {
            }
        } catch (const XmlError &) {
        }
        list.Locate(name, {QStringLiteral("Name"), QStringLiteral("x")});
        checkList(list);
    }

    // Walk the whole list with the cursor moves.
    if (list.Count() > 0) {
        list.First();
        for (int steps = 0; steps < 64; ++steps) {
            if (!list.FirstChild() && !list.NextSibling() && !list.Parent())
                break;
            checkList(list);
        }
        TMyXMLNode *node = list.Items(list.Count() / 2);
        node->FindChild(names.last());
        try {
            node->ChildByName(names.at(2 % names.size()));
        } catch (const XmlError &) {
        }
        list.SetCurrent(list.Count() - 1);
        list.FirstSiblingIndex();
        while (list.Parent())
            checkList(list);
    }

    const QString text = list.AsText((options & 0x10) && list.Count() > 0 ? list.Count() / 3 : -1);
    xmlDecodeEntities(text);
    list.DumpText();

    // Written XML reads again.
    if (options & 0x20) {
        TMyXMLNodeList again;
        try {
            again.LoadFromText(text, list.Structured());
            checkList(again);
        } catch (const XmlError &) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t options = data[0];
    const QByteArray content(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    TMyXMLNodeList list;
    try {
        if (options & 0x01)
            list.LoadFromText(decodeXmlFileText(content), false);
        else
            list.LoadFromBytes(content, false);
    } catch (const XmlError &) {
        // The nodes read up to the failure stay usable.
        checkList(list);
        if (list.Structured())
            broken("structured after a failure", 0);
    }
    try {
        exercise(list, options);
    } catch (const XmlIndexError &) {
        broken("index error from a move on a list that is not empty", list.CurrentIndex());
    }
    xmlEscape(content);
    return 0;
}
