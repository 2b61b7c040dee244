#pragma once

#include <QString>

#include <memory>

namespace quorimet {

class Locations;
class TMyXMLNodeList;

// The import dictionary: the XML file that tells, for every kind of
// measurement file, which elements become rows of which table and which
// attributes and child elements fill which columns. It is read once, kept in
// memory for the whole run and switched to upper case completely, so that the
// importer compares its tags, attribute names and attribute values without
// regard to letter case (element texts, the key names, keep their case).
//
// A dictionary that cannot be read leaves the object unloaded with the reason
// in errorMessage(); every import then fails with that message.
class ImportDictionary
{
public:
    static inline const QString FileName = QStringLiteral("QuorimetDict.xml");
    // The diagnostic copy written into the log directory with XML debug logging.
    static inline const QString DebugCopyName = QStringLiteral("DictioneryLogFull.txt");

    ImportDictionary();
    ~ImportDictionary();
    ImportDictionary(const ImportDictionary &) = delete;
    ImportDictionary &operator=(const ImportDictionary &) = delete;

    // Where the program reads the dictionary: beside the executable, else the
    // installed data directory; in development mode the source tree's data/.
    static QString location(const Locations &locations);

    // Reads the dictionary (replacing one read before). With xmlDebugLog and a
    // log directory (with its trailing separator), the loaded dictionary is
    // also written to DebugCopyName there; a copy that cannot be written is
    // passed over. Returns isLoaded().
    bool load(const QString &fileName, const QString &logDirectory = {}, bool xmlDebugLog = false);

    bool isLoaded() const { return m_loaded; }
    // Why the last load failed; empty after a successful load.
    const QString &errorMessage() const { return m_error; }
    const QString &fileName() const { return m_fileName; }

    // The loaded, structured, upper-cased node list. Its cursor is the
    // importer's dictionary cursor; one import at a time uses it.
    TMyXMLNodeList &nodes() { return *m_nodes; }
    const TMyXMLNodeList &nodes() const { return *m_nodes; }

private:
    std::unique_ptr<TMyXMLNodeList> m_nodes;
    QString m_fileName;
    QString m_error;
    bool m_loaded = false;
};

} // namespace quorimet
