#pragma once

#include "base/result.h"

#include <QHash>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QDateTime;

namespace quorimet {

class Database;
class Dataset;
class ImportDictionary;
class Progress;
class TMyStatusBarBase;
class TMyXMLNode;
class TMyXMLNodeList;

// Imports measurement files into the current project as the import
// dictionary says (see ImportDictionary and docs/measurement_files.md).
//
// For each entity element of a file the dictionary's SUB_ENTITY entry decides:
// insert mode replaces the project's rows that have the entity's key values by
// one new row; update mode writes the entity's values into the project's
// existing rows of the table (normally its record in ProductProjects). A
// failing entity is logged and the import goes on with the next one; the
// import's result is then a failure whose message is the first entity error.
// Every import that logged anything writes its log into the log directory.
//
// Statements: table and column names come from the dictionary, so each is
// checked against the schema (the schema's spelling, quoted) before it enters
// a statement; every value is a bound parameter. The project's index column is
// never a target, and a table without it is refused, so an import can touch
// nothing but the current project's rows; the project record (ProductProjects)
// takes update mode only. An entity's values are all read and
// checked before its first statement runs, so an entity that fails on its
// values leaves the rows it would have replaced in place. The entities run in
// one transaction, committed also when the import ends early.
class MeasurementImport
{
public:
    MeasurementImport(ImportDictionary &dictionary, Database &db, TMyStatusBarBase &statusBar, Progress &progress);
    ~MeasurementImport();
    MeasurementImport(const MeasurementImport &) = delete;
    MeasurementImport &operator=(const MeasurementImport &) = delete;

    // The project the next imports go into. record is the product/project
    // window's table on that project's record: the product check reads it, and
    // a product given to a project without one is set into it and left in
    // editing (the caller's refresh posts it). Without a record the project
    // row is read and written in the database directly.
    void setProject(int projectIndex, Dataset *record = nullptr);
    int projectIndex() const { return m_projectIndex; }

    // The log directory (with its trailing separator; empty: no files are
    // written) and the XML debug logging switch (a listing of every imported
    // file beside its log).
    void setLogging(const QString &logDirectory, bool xmlDebugLog);

    // The start time of an import (names its log); the clock by default.
    void setClock(std::function<QDateTime()> clock);

    // Imports one file. On failure the result's message is the first entity
    // error or the reason the import could not start. Key violations on insert are no failure: they are logged and
    // reported once per import as a collected error on the status bar.
    Result ImportMeasurementFile(const QString &fileName);

    // The log of the last import: its file name (set whether or not a file
    // was written; empty when the file to import did not exist, which writes
    // no log) and its lines ("Processed file: ..." first; of a very long log
    // only the first KeptLogLines, the file holds them all).
    const QString &logFileName() const { return m_logFile; }
    // True when the last import's log was written to logFileName().
    bool logWritten() const { return m_logWritten; }
    const QStringList &logLines() const { return m_log; }

private:
    struct FieldValue;
    struct Entry;
    struct Definition;
    class EntityFailure;
    class RunGuard;

    void run(const QString &fileName);
    void checkProduct(const QString &product);
    void importEntity(TMyXMLNode &entity);
    int lookUp(const QString &name, const QStringList &keys);
    Definition &definition(int index);
    void insertMode(TMyXMLNode &entity, Definition &def);
    void updateMode(TMyXMLNode &entity, const Definition &def);
    FieldValue fieldValue(TMyXMLNode &entity, const Entry &entry, const QString &statement);
    QString requirementChangeRate();

    QString checkedTable(const QString &name, int dictionaryIndex);
    QString checkedColumn(const QString &table, const QString &name, int dictionaryIndex);
    int exec(const QString &statement, const QVariantMap &params);
    void keyViolation(const Definition &def, const QVariantList &values, const QString &engineMessage);
    void entityError(const QString &text);
    void failure(const QString &text);
    void writeLog();
    void addLog(const QString &line);
    void flushLog();
    void checkValue(const Entry &e, const QVariant &value, const QString &statement);

    ImportDictionary &m_dictionary;
    Database &m_db;
    TMyStatusBarBase &m_statusBar;
    Progress &m_progress;
    std::function<QDateTime()> m_clock;
    int m_projectIndex = -1;
    Dataset *m_record = nullptr;
    QString m_logDirectory;
    bool m_xmlDebugLog = false;

    // per import
    TMyXMLNodeList *m_file = nullptr;
    QString m_fileName;
    QString m_logFile;
    bool m_logWritten = false;
    QStringList m_log; // the first KeptLogLines lines of the log
    qint64 m_logLines = 0;
    QByteArray m_logBuffer;
    std::unique_ptr<QSaveFile> m_logOut;
    static constexpr int KeptLogLines = 10000;
    static constexpr qsizetype LogChunk = 1 << 20;
    bool m_result = true;
    bool m_hasEntityError = false;
    QString m_firstEntityError;
    QString m_failure;
    bool m_keyViolationReported = false;
    QString m_lastStatement;
    QStringList m_fullKeys;  // every key, extra keys included
    QStringList m_matchKeys; // the keys that select a definition
    int m_home = 0;          // the dictionary position after the keys
    QHash<QString, int> m_lookups;                     // dictionary lookups from the home position
    QString m_lookupKey;
    QHash<int, Definition> m_definitions;              // by dictionary index
    QHash<QString, QHash<QString, QString>> m_columns; // schema table -> upper-case name -> schema name
};

} // namespace quorimet
