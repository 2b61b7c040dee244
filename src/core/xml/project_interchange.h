#pragma once

#include "base/output_file.h"
#include "base/result.h"
#include "xml/import_header.h"

#include <QList>
#include <QSet>
#include <QStringView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QByteArray>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace quorimet {

class Database;
class Progress;
class Prompter;
struct ColumnInfo;
class TMyXMLNode;
class TMyXMLNodeList;

// A whole project written to an XML file of the system's own format and read
// back into the same or another database, where it replaces the project of the
// same name.
//
// The file is written line by line (CR LF, no indentation):
//   <?xml version="1.0" encoding="UTF-8" ?>
//   <!--DOCTYPE QUORIMET_PROJECT SYSTEM "Quorimet_Project.xsd"-->
//   <EXPORTED_PROJECT Project_Name="...">
//   <QUORIMET_DATATABLE Name="ProductProjects.db"> <ROW> fields </ROW> ... </QUORIMET_DATATABLE>
//   ... the other project tables ...
//   </EXPORTED_PROJECT>
// Each field is one line <DATAFIELD Name="column" Type="string|integer|float">value</DATAFIELD>.
// Text values have "<", "&" and the double quote written as entities, so that
// any text survives the trip; the import decodes the five predefined entities.
class ProjectInterchange
{
public:
    static inline const QString DocType
        = QStringLiteral("<!--DOCTYPE QUORIMET_PROJECT SYSTEM \"Quorimet_Project.xsd\"-->");
    static inline const QString HeaderName = QStringLiteral("QUORIMET_PROJECT");
    static inline const QString NotLoaded = QStringLiteral("File not loaded");

    // The exported tables, in the order of the file: the project record first,
    // then every table whose rows belong to the project.
    static const QStringList &exportedTables();

    ProjectInterchange(Database &db, Prompter &prompter, Progress &progress);

    // Writes the project's file, replacing an existing one only once the new
    // content is complete. Throws FileError when the file cannot be written.
    void ExportProject(const QString &fileName, int projectIndex, const QString &projectName);
    // One table's element and rows, as lines without line ends.
    QStringList ExportProjectTable(const QString &table, int projectIndex);
    // The same lines handed to write one by one as the rows are read.
    void ExportProjectTable(const QString &table, int projectIndex, const std::function<void(const QString &line)> &write);

    // Reads an exported file into the database. When a project of the same name
    // exists, the user is asked whether to overwrite it; its rows are deleted
    // from every project table (also from one the file does not carry) and the
    // file's rows inserted under the new project index.
    // Not ok with a message when it fails.
    //
    // The whole file is read and checked first (complete document, known tables
    // and columns, numbers, one project record of the file's project name, no
    // two rows with the same key), so that a broken file changes nothing. A
    // statement the database refuses after that ends the import; rows deleted
    // or inserted before it stay so.
    Result ImportProject(const QString &fileName);

    // The index of the project that the last import inserted; -1 when none.
    int importedProjectIndex() const { return m_importedIndex; }

    // A step the import waits for, taken by the session (a layer above):
    // the import goes on with the imported project current.
    // Called as soon as the imported project record exists: the imported project
    // becomes the current one.
    std::function<void(int projectIndex)> onCurrentProject;

private:
    struct ReadFile;
    Result readFile(const QString &fileName, ReadFile &file);
    Result replaceProject(const QString &fileName, const ReadFile &file);
    // The rows of a file read node by node, inserted; the new project index.
    int insertStreamed(const QString &fileName, const QString &storedName);

    Database &m_db;
    Prompter &m_prompter;
    Progress &m_progress;
    int m_importedIndex = -1;
};

// What the main window does after a successful project import, besides storing
// the file's directory as Exportdir: the project actions enabled again, the
// layout and import list stored for the (imported) current project, the project
// selector refilled and set to it, the visible table windows refreshed, and the
// product/project record re-opened, edited and posted.
// Steps of the session (a layer above) that the import waits for.
struct ProjectImportHooks
{
    std::function<void(int projectIndex)> setCurrentProject;
    std::function<void(int projectIndex)> afterImport;
};

// The main window's import of an exported project: a file whose extension is
// not ".xml" or whose header is not QUORIMET_PROJECT is refused with a stopping
// error; a failed import is a stopping error with its message (an empty
// message only clears the status bar).
void ImportProjectFile(ImportFileContext &context, const QString &fileName, const ProjectImportHooks &hooks);

// What the project and the productivity interchange share: how a column's
// values are written and how a field read back becomes a value.
namespace interchange {

enum class FieldKind { None, Text, Integer, Float };

// The kind of a column as the exports see it: CHAR/VARCHAR text, INTEGER
// (short, long or auto-increment) and FLOAT/REAL/DOUBLE/MONEY. Memo, dates,
// large integers and decimals are not written.
FieldKind fieldKind(const ColumnInfo &column);

// The line of one field: <TAG Name="name" Type="type">value</TAG>.
QString fieldLine(const QString &tag, const QString &name, FieldKind kind, const QVariant &value);

// A floating-point value as the exported files write it: general format with
// 15 significant digits, or up to 17 where fewer would not read back as the
// same number; no trailing zeros, "." as decimal separator; the exponent form
// ("1.5E-7", "1E20") only below 0.00001 or with more than 15 integer digits.
QString formatFloat(double value);

// One field element of a file, as read: its tag, the Name and Type attributes
// and the text, entities decoded.
struct ReadField
{
    QString tag;
    QString name;
    QString type;
    QString text;
};

// The value that a field's text stands for: text for "string", a number for
// "integer" and "float" (an integer text stays an integer), an invalid QVariant
// for any other Type. A number that cannot be read throws Error.
QVariant fieldValue(const ReadField &field);

// A field element of a structured list, its attributes and text decoded.
ReadField readField(const TMyXMLNode &node);
// The raw text of the second node (the DOCTYPE comment of the system's files).
QString secondNodeText(const TMyXMLNodeList &list);
// Throws Error unless the document's root element is closed: the reader
// accepts a document that ends while elements are open, and a file cut short
// must not be imported in part.
void requireComplete(const TMyXMLNodeList &list);
// Index moves on a structured list; -1 when there is no such node.
int firstChild(TMyXMLNodeList &list, int index);
int nextSibling(TMyXMLNodeList &list, int index);
// The user-facing text of an error.
QString errorText(const std::exception &e);
// A step of an import run: its result, or not ok with the text of the error
// it threw.
template<typename Step>
Result resultOf(Step &&step)
{
    try {
        return step();
    } catch (const std::exception &e) {
        return Result::failure(errorText(e));
    }
}
// Writes a file line by line, each line followed by CR LF, as UTF-8, in
// chunks as it grows, so that a file of any size is written in the memory of
// one chunk. The old file is replaced only by a complete new one, at
// commit(); a writer left without commit() leaves the old file as it was.
// Throws FileError when the file cannot be written.
class LineWriter
{
public:
    explicit LineWriter(const QString &fileName);
    ~LineWriter();
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;
    void line(const QString &text);
    void commit();

private:
    void flush();
    [[noreturn]] void fail();
    QString m_fileName;
    std::unique_ptr<OutputFile> m_file;
    QByteArray m_buffer;
};
// Writes the lines through a LineWriter.
void writeLines(const QString &fileName, const QStringList &lines);
// The text cut to a CHAR(n) column's width (0: no limit), as the database stores it.
QString cutToWidth(const QString &text, int width);
// The rows of a table, one after the other: the error text for the first row
// with the primary key (columns other than the ignored ones and the
// auto-increment key) of a row before it; empty otherwise. A row without a
// value for a key column never clashes.
class KeyClashCheck
{
public:
    KeyClashCheck(Database &db, const QString &table, const QStringList &ignoredColumns);
    QString add(const QList<ReadField> &row);

private:
    // Whether the key was seen before; adds it if not.
    bool seen(QStringView key);

    QString m_table;
    QStringList m_keyNames;
    QList<int> m_keyWidths; // of CHAR columns; 0: no limit
    // The keys seen, one after the other as their length and their UTF-16
    // code units, and an open-addressing table of where each starts (+1; 0
    // marks a free slot): a file of millions of rows costs little more than
    // its keys' characters.
    std::vector<char16_t> m_keys;
    std::vector<qint64> m_slots;
    qsizetype m_used = 0;
};
// An error text when two of the rows have the same primary key (columns other
// than the ignored ones and the auto-increment key); empty otherwise.
QString duplicateKeyCheck(Database &db, const QString &table, const QList<QList<ReadField>> &rows,
                          const QStringList &ignoredColumns);

} // namespace interchange

} // namespace quorimet
