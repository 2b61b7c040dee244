#pragma once

#include "database/productivity_transfer.h"
#include "xml/import_header.h"

#include <QString>

#include <functional>

namespace quorimet {

class Database;
class Progress;
class Prompter;

// The productivity table (the experience of finished projects) written to an
// XML file of the system's own format and read back, either replacing the
// whole table or replacing the rows that the file holds.
//
// The file is written line by line (CR LF, no indentation):
//   <?xml version="1.0" encoding="UTF-8" ?>
//   <!--DOCTYPE QUORIMET_PRODUCTIVITY SYSTEM "Quorimet_Productivity.xsd"-->
//   <QUORIMET_PRODUCTIVITY_TABLE Name="Productivitys.db">
//   <ROW> one line per field </ROW> ...
//   </QUORIMET_PRODUCTIVITY_TABLE>
// Productivity_Name and Productivity_Type are written as KEYFIELD elements,
// the other columns as DATAFIELD elements; an import that does not clear the
// table first replaces, for each row of the file, the rows with the same key
// field values.
//
// It also carries the rows across the database upgrade that re-creates the
// table (ProductivityTransfer): the export, and an import that replaces the
// table's rows without asking.
class ProductivityInterchange final : public ProductivityTransfer
{
public:
    static inline const QString DocType
        = QStringLiteral("<!--DOCTYPE QUORIMET_PRODUCTIVITY SYSTEM \"Quorimet_Productivity.xsd\"-->");
    static inline const QString HeaderName = QStringLiteral("QUORIMET_PRODUCTIVITY");
    static inline const QString ClearQuestion = QStringLiteral("Clear Productivity Table before loading?");

    // Without a prompter an import that would ask keeps the table's rows;
    // without progress nothing is shown.
    explicit ProductivityInterchange(Prompter *prompter = nullptr, Progress *progress = nullptr);

    // Writes every row of the table, replacing an existing file only once the
    // new content is complete. Throws FileError when it cannot be written.
    void ExportProductivity(Database &db, const QString &fileName);

    // Reads a productivity file. With clearWithoutAsking, or when the user
    // answers Yes to the clearing question, the table is emptied first;
    // otherwise each row of the file replaces the rows that have its key field
    // values. Not ok with a message when it fails.
    //
    // The whole file is read and checked before the table is touched (complete
    // document, known columns, numbers, key fields where rows are replaced, no
    // two rows with the same key when the table is cleared), so that a broken
    // file changes nothing. A statement the database refuses after that ends
    // the import; rows deleted or inserted before it stay so.
    Result ImportProductivity(Database &db, const QString &fileName, bool clearWithoutAsking);

    // ProductivityTransfer: the upgrade replaces the table's rows by the file's.
    void exportProductivity(Database &db, const QString &file) override { ExportProductivity(db, file); }
    Result importProductivity(Database &db, const QString &file) override
    {
        return ImportProductivity(db, file, true);
    }

private:
    Prompter *m_prompter;
    Progress *m_progress;
};

// The main window's import of a productivity file: a file whose extension is
// not ".xml" or whose header is not QUORIMET_PRODUCTIVITY is refused with a
// stopping error; the import asks whether to clear the table; a failed import
// is a stopping error with its message (an empty message only clears the status
// bar). On success the file's directory becomes Exportdir and afterImport runs:
// the productivity window shown when it is not, the visible table windows
// refreshed and the product/project record re-opened, edited and posted.
void ImportProductivityFile(ImportFileContext &context, const QString &fileName,
                            const std::function<void()> &afterImport);

// The start-up of a database without projects loads the productivity sample
// shipped beside the program, but only into an empty productivity table, so
// that experience a user has loaded already is never replaced. Returns whether
// the sample was imported; a missing file imports nothing. A failed import
// leaves its reason in message when given.
bool importProductivitySampleIfEmpty(Database &db, const QString &file, Progress *progress = nullptr,
                                     QString *message = nullptr);

} // namespace quorimet
