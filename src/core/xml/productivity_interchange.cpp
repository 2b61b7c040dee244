#include "productivity_interchange.h"

#include "database/database.h"
#include "database/db_error.h"
#include "database/sql_dialect.h"
#include "base/errors.h"
#include "base/progress.h"
#include "base/prompter.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "tables/field_rules.h"
#include "xml/my_xml_node.h"
#include "xml/my_xml_node_list.h"
#include "xml/project_interchange.h"

#include <QFileInfo>
#include <QHash>

namespace quorimet {

using namespace interchange;

namespace {

const QString Table = QStringLiteral("Productivitys.db");
const QString RootTag = QStringLiteral("QUORIMET_PRODUCTIVITY_TABLE");

bool isKeyColumn(const QString &name)
{
    return name == QLatin1String("Productivity_Name") || name == QLatin1String("Productivity_Type");
}

// One row of a productivity file, read and checked.
struct ReadRow
{
    QStringList keyColumns; // as the database spells them
    QStringList keyValues;
    QStringList columns;
    QVariantList values;
};

// A productivity file, read and checked completely.
struct ReadFile
{
    QList<ReadRow> rows;
    QList<QList<ReadField>> fields; // per row, as read
    int fieldCount = 0;
    int rowWithoutKey = -1; // the first row without a KEYFIELD
    QString clash; // the message when two rows have the same key
};

struct ProgressScope
{
    Progress &progress;
    ~ProgressScope() { progress.finish(); }
};

QString columnOf(Database &db, const QString &table, const ReadField &field)
{
    const QString column = db.columnName(table, field.name);
    if (column.isEmpty())
        throw DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + field.name);
    return column;
}

// The row element at index of the list into the file's rows: its key fields
// name columns of the table, and every field of a known type a column it sets.
void readRow(Database &db, const QString &table, const RowRules &rules, TMyXMLNodeList &list, int index,
             ReadFile &file)
{
    const int rowNumber = int(file.rows.size()) + 1;
    QList<ReadField> rowFields;
    ReadRow row;
    for (int f = firstChild(list, index); f >= 0; f = nextSibling(list, f)) {
        const ReadField field = readField(*list.Items(f));
        rowFields << field;
        ++file.fieldCount;
        if (field.tag == QLatin1String("KEYFIELD")) {
            row.keyColumns << columnOf(db, table, field);
            row.keyValues << field.text;
        }
        const QVariant value = fieldValue(field);
        if (!value.isValid())
            continue; // a field of another type adds nothing
        const QString column = columnOf(db, table, field);
        if (row.columns.contains(column, Qt::CaseInsensitive))
            throw Error(
                QStringLiteral("Field %1 is written twice in row %2 of the file").arg(field.name).arg(rowNumber));
        row.columns << column;
        row.values << value;
    }
    if (row.columns.isEmpty())
        throw Error(QStringLiteral("Row %1 of the file holds no field to import").arg(rowNumber));
    // What the productivity window and the CSV import refuse, no file stores.
    if (const QString refused = rules.check(row.columns, row.values); !refused.isEmpty())
        throw Error(QStringLiteral("Row %1 of the file (%2): %3").arg(rowNumber).arg(table, refused));
    if (row.keyColumns.isEmpty() && file.rowWithoutKey < 0)
        file.rowWithoutKey = rowNumber - 1;
    file.rows << row;
    file.fields << rowFields;
}

// Reads and checks the whole file: complete document, known columns, numbers.
Result readFile(Database &db, const QString &fileName, ReadFile &file)
{
    return resultOf([&] {
        TMyXMLNodeList list;
        list.LoadFromFile(fileName, false);
        if (secondNodeText(list) != ProductivityInterchange::DocType)
            return Result::failure(
                QStringLiteral("This file is not valid for import due to missing or invalid DOCTYPE"));
        requireComplete(list);
        list.Structure();

        list.SetCurrent(0);
        const TMyXMLNode *root = list.NodeByName(RootTag);
        const QString table = db.tableName(Table);
        const RowRules rules(db, table);
        for (int r = firstChild(list, root->Index()); r >= 0; r = nextSibling(list, r))
            readRow(db, table, rules, list, r, file);
        file.clash = duplicateKeyCheck(db, table, file.fields, {});
        return Result::success();
    });
}

// Empties the table for the file's rows. Two rows with one key cannot both go
// into an empty table: the file is refused before the table is emptied.
// Two rows with one key cannot both go into an empty table: the file is
// refused before the table is emptied (in the transaction that refills it).
Result requireDistinctKeys(const ReadFile &file)
{
    if (!file.clash.isEmpty())
        return Result::failure(file.clash);
    return Result::success();
}

// Rows are replaced by their key fields; a row without any could replace nothing.
Result requireKeys(const ReadFile &file)
{
    if (file.rowWithoutKey >= 0)
        return Result::failure(QStringLiteral("Row %1 of the file has no KEYFIELD: it cannot replace rows of the table")
                                   .arg(file.rowWithoutKey + 1));
    return Result::success();
}

void deleteRowsWithKeys(Database &db, const ReadRow &row)
{
    QStringList conditions;
    QVariantMap params;
    for (int k = 0; k < row.keyColumns.size(); ++k) {
        conditions << QStringLiteral("%1 = :k%2").arg(sql::quoteIdentifier(row.keyColumns.at(k))).arg(k);
        params.insert(QStringLiteral("k%1").arg(k), row.keyValues.at(k));
    }
    db.exec(QStringLiteral("delete from Productivitys.db where ") + conditions.join(QLatin1String(" and ")), params);
}

void insertRow(Database &db, const ReadRow &row)
{
    QStringList columns;
    QStringList placeholders;
    QVariantMap params;
    for (int c = 0; c < row.columns.size(); ++c) {
        columns << sql::quoteIdentifier(row.columns.at(c));
        placeholders << QStringLiteral(":p%1").arg(c);
        params.insert(QStringLiteral("p%1").arg(c), row.values.at(c));
    }
    db.exec(QStringLiteral("insert into Productivitys.db (%1) values (%2)")
                .arg(columns.join(u','), placeholders.join(u',')),
            params);
}

// Writes the file's rows in one transaction, each replacing the rows with its
// key field values unless the table was emptied.
Result writeRows(Database &db, const QString &fileName, const ReadFile &file, bool cleared, Progress &progress)
{
    return resultOf([&] {
        progress.start(file.fieldCount, QStringLiteral("Importing ") + fileName);
        ProgressScope finish{progress};
        // Emptying and refilling are one unit: a failure keeps the old rows.
        Database::Transaction transaction(db);
        if (cleared)
            db.exec(QStringLiteral("delete from Productivitys.db"));
        for (int r = 0; r < file.rows.size(); ++r) {
            for (int f = 0; f < file.fields.at(r).size(); ++f)
                progress.step();
            if (!cleared)
                deleteRowsWithKeys(db, file.rows.at(r));
            insertRow(db, file.rows.at(r));
        }
        transaction.commit();
        return Result::success();
    });
}

} // namespace

ProductivityInterchange::ProductivityInterchange(Prompter *prompter, Progress *progress)
    : m_prompter(prompter), m_progress(progress)
{ }

void ProductivityInterchange::ExportProductivity(Database &db, const QString &fileName)
{
    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") << DocType
          << QStringLiteral("<QUORIMET_PRODUCTIVITY_TABLE Name=\"%1\">").arg(Table);

    const QList<ColumnInfo> columns = db.columns(Table);
    const Rows rows = db.query(QStringLiteral("select * from Productivitys.db"));
    QList<FieldKind> kinds;
    QStringList tags;
    for (const QString &name : rows.columns) {
        FieldKind kind = FieldKind::None;
        bool autoIncrement = false;
        for (const ColumnInfo &c : columns) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                kind = fieldKind(c);
                autoIncrement = c.autoIncrement;
            }
        }
        if (autoIncrement)
            kind = FieldKind::None;
        kinds << kind;
        tags << ((kind == FieldKind::Text && isKeyColumn(name)) ? QStringLiteral("KEYFIELD")
                                                                : QStringLiteral("DATAFIELD"));
    }
    for (const QVariantList &row : rows.rows) {
        lines << QStringLiteral("<ROW>");
        for (int i = 0; i < row.size(); ++i) {
            if (kinds.at(i) == FieldKind::None || row.at(i).isNull())
                continue;
            lines << fieldLine(tags.at(i), rows.columns.at(i), kinds.at(i), row.at(i));
        }
        lines << QStringLiteral("</ROW>");
    }
    lines << QStringLiteral("</QUORIMET_PRODUCTIVITY_TABLE>");
    writeLines(fileName, lines);
}

Result ProductivityInterchange::ImportProductivity(Database &db, const QString &fileName, bool clearWithoutAsking)
{
    if (!QFileInfo::exists(fileName))
        return Result::failure(QStringLiteral("File \"") + fileName + QStringLiteral("\" doesn't exist "));

    // The whole file is read and checked first: nothing is changed yet.
    ReadFile file;
    if (const Result read = readFile(db, fileName, file); !read.ok)
        return read;

    bool cleared = false;
    const Result ready = resultOf([&] {
        cleared = clearWithoutAsking || (m_prompter && m_prompter->askYesNo(ClearQuestion, Prompter::Icon::Warning));
        return cleared ? requireDistinctKeys(file) : requireKeys(file);
    });
    if (!ready.ok)
        return ready;

    NullProgress none;
    return writeRows(db, fileName, file, cleared, m_progress ? *m_progress : none);
}

void ImportProductivityFile(ImportFileContext &context, const QString &fileName,
                            const std::function<void()> &afterImport)
{
    checkImportFile(context.statusBar, fileName, ProductivityInterchange::HeaderName);
    ProductivityInterchange interchange(&context.prompter, &context.progress);
    if (const Result imported = interchange.ImportProductivity(context.db, fileName, false); !imported.ok) {
        context.statusBar.StopWithError(imported.message);
        return; // an empty message only clears the status bar
    }
    context.settings.write(ExportDirKey, QFileInfo(fileName).absolutePath());
    if (afterImport)
        afterImport();
}

bool importProductivitySampleIfEmpty(Database &db, const QString &file, Progress *progress, QString *message)
{
    if (message)
        message->clear();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    try {
        if (db.scalar(QStringLiteral("select count(*) from Productivitys")).toLongLong() > 0)
            return false;
    } catch (const DbError &e) {
        if (message)
            *message = e.message();
        return false;
    }
    ProductivityInterchange interchange(nullptr, progress);
    const Result imported = interchange.ImportProductivity(db, file, true);
    if (message)
        *message = imported.message;
    return imported.ok;
}

} // namespace quorimet
