#include "import_dictionary.h"

#include "xml/my_xml_node_list.h"

#include "base/errors.h"
#include "base/locations.h"

#include <QFileInfo>

#include <exception>

namespace quorimet {

ImportDictionary::ImportDictionary() : m_nodes(std::make_unique<TMyXMLNodeList>()) {}

ImportDictionary::~ImportDictionary() = default;

QString ImportDictionary::location(const Locations &locations)
{
    return locations.shippedFile(FileName);
}

bool ImportDictionary::load(const QString &fileName, const QString &logDirectory, bool xmlDebugLog)
{
    m_fileName = fileName;
    m_loaded = false;
    m_error.clear();
    m_nodes->Clear();
    const auto refuse = [&](const QString &reason) {
        m_error = QStringLiteral("The import dictionary \"%1\" cannot be used: %2").arg(fileName, reason);
        m_nodes->Clear();
        return false;
    };
    if (!QFileInfo(fileName).isFile())
        return refuse(QStringLiteral("the file does not exist"));
    try {
        m_nodes->LoadFromFile(fileName, true);
    } catch (const Error &e) {
        return refuse(e.message());
    } catch (const std::exception &e) {
        return refuse(QString::fromLocal8Bit(e.what()));
    }
    // A file without a single element (an empty file, plain text) would make
    // every import fail with a misleading "tag is not in dictionary!".
    if (m_nodes->Count() == 0)
        return refuse(QStringLiteral("it holds no XML elements"));
    m_nodes->SetUpperCaseAll(true);
    m_loaded = true;
    if (xmlDebugLog && !logDirectory.isEmpty()) {
        try {
            m_nodes->SaveToFile(logDirectory + DebugCopyName, -1);
        } catch (const Error &) {
            // The copy is a diagnostic aid only; the dictionary itself is fine.
        }
    }
    return true;
}

} // namespace quorimet
