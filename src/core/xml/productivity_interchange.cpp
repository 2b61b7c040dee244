#include "productivity_interchange.h"

#include "database/database.h"
#include "database/db_error.h"
#include "database/sql_dialect.h"
#include "base/abort.h"
#include "base/errors.h"
#include "base/progress.h"
#include "base/prompter.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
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

bool ProductivityInterchange::ImportProductivity(Database &db, const QString &fileName, bool clearWithoutAsking,
                                                 QString *message)
{
    QString ignored;
    QString &out = message ? *message : ignored;
    out.clear();

    if (!QFileInfo::exists(fileName)) {
        out = QStringLiteral("File \"") + fileName + QStringLiteral("\" doesn't exist ");
        return false;
    }

    // --- read and check the whole file; nothing is changed yet -------------
    QList<ReadRow> rows;
    QList<QList<ReadField>> fields;
    int fieldCount = 0;
    int rowWithoutKey = -1;
    QString clash;
    try {
        TMyXMLNodeList list;
        list.LoadFromFile(fileName, false);
        if (secondNodeText(list) != DocType) {
            out = QStringLiteral("This file is not valid for import due to missing or invalid DOCTYPE");
            return false;
        }
        requireComplete(list);
        list.Structure();

        list.SetCurrent(0);
        const TMyXMLNode *root = list.NodeByName(RootTag);
        const QString table = db.tableName(Table);
        for (int r = firstChild(list, root->Index()); r >= 0; r = nextSibling(list, r)) {
            QList<ReadField> rowFields;
            ReadRow row;
            for (int f = firstChild(list, r); f >= 0; f = nextSibling(list, f)) {
                const ReadField field = readField(*list.Items(f));
                rowFields << field;
                ++fieldCount;
                if (field.tag == QLatin1String("KEYFIELD")) {
                    const QString column = db.columnName(table, field.name);
                    if (column.isEmpty())
                        throw DbError(DbError::Kind::InvalidField,
                                      QStringLiteral("Invalid field name.\r\n") + field.name);
                    row.keyColumns << column;
                    row.keyValues << field.text;
                }
                const QVariant value = fieldValue(field);
                if (!value.isValid())
                    continue; // a field of another type adds nothing
                const QString column = db.columnName(table, field.name);
                if (column.isEmpty())
                    throw DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + field.name);
                if (row.columns.contains(column, Qt::CaseInsensitive))
                    throw Error(QStringLiteral("Field %1 is written twice in row %2 of the file")
                                    .arg(field.name)
                                    .arg(rows.size() + 1));
                row.columns << column;
                row.values << value;
            }
            if (row.columns.isEmpty())
                throw Error(QStringLiteral("Row %1 of the file holds no field to import").arg(rows.size() + 1));
            if (row.keyColumns.isEmpty() && rowWithoutKey < 0)
                rowWithoutKey = int(rows.size());
            rows << row;
            fields << rowFields;
        }
        clash = duplicateKeyCheck(db, table, fields, {});
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &e) {
        out = errorText(e);
        return false;
    }

    bool cleared = false;
    try {
        if (clearWithoutAsking || (m_prompter && m_prompter->askYesNo(ClearQuestion, Prompter::Icon::Warning))) {
            // Two rows with one key cannot both go into an empty table: refuse
            // the file before the table is emptied.
            if (!clash.isEmpty()) {
                out = clash;
                return false;
            }
            cleared = true; // emptied in the transaction that refills it
        } else if (rowWithoutKey >= 0) {
            // Rows are replaced by their key fields; a row without any could
            // replace nothing.
            out = QStringLiteral("Row %1 of the file has no KEYFIELD: it cannot replace rows of the table")
                      .arg(rowWithoutKey + 1);
            return false;
        }
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &e) {
        out = errorText(e);
        return false;
    }

    NullProgress none;
    Progress &progress = m_progress ? *m_progress : none;
    struct ProgressScope
    {
        Progress &progress;
        ~ProgressScope() { progress.finish(); }
    };
    try {
        progress.start(fieldCount, QStringLiteral("Importing ") + fileName);
        ProgressScope finish{progress};
        Database::Transaction transaction(db);
        if (cleared)
            db.exec(QStringLiteral("delete from Productivitys.db"));
        for (int r = 0; r < rows.size(); ++r) {
            const ReadRow &row = rows.at(r);
            for (int f = 0; f < fields.at(r).size(); ++f)
                progress.step();
            if (!cleared) {
                QStringList conditions;
                QVariantMap params;
                for (int k = 0; k < row.keyColumns.size(); ++k) {
                    conditions << QStringLiteral("%1 = :k%2").arg(sql::quoteIdentifier(row.keyColumns.at(k))).arg(k);
                    params.insert(QStringLiteral("k%1").arg(k), row.keyValues.at(k));
                }
                db.exec(QStringLiteral("delete from Productivitys.db where ") + conditions.join(QLatin1String(" and ")),
                        params);
            }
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
        transaction.commit();
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &e) {
        out = errorText(e);
        return false;
    }
    return true;
}

void ImportProductivityFile(ImportFileContext &context, const QString &fileName,
                            const std::function<void()> &afterImport)
{
    checkImportFile(context.statusBar, fileName, ProductivityInterchange::HeaderName);
    ProductivityInterchange interchange(&context.prompter, &context.progress);
    QString message;
    if (!interchange.ImportProductivity(context.db, fileName, false, &message)) {
        context.statusBar.StopWithError(message);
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
    return interchange.ImportProductivity(db, file, true, message);
}

} // namespace quorimet
