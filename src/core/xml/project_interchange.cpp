#include "project_interchange.h"

#include "database/database.h"
#include "database/db_error.h"
#include "database/projects.h"
#include "database/sql_dialect.h"
#include "base/errors.h"
#include "base/progress.h"
#include "base/prompter.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "xml/my_xml_node.h"
#include "xml/my_xml_node_list.h"
#include "xml/xml_entities.h"
#include "base/output_file.h"
#include "tables/field_rules.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <cmath>
#include <optional>

namespace quorimet {

namespace interchange {

namespace {

const QString &typeName(FieldKind kind)
{
    static const QString text = QStringLiteral("string");
    static const QString integer = QStringLiteral("integer");
    static const QString real = QStringLiteral("float");
    static const QString none;
    switch (kind) {
    case FieldKind::Text:
        return text;
    case FieldKind::Integer:
        return integer;
    case FieldKind::Float:
        return real;
    case FieldKind::None:
        break;
    }
    return none;
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isFloatingPoint(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

} // namespace

FieldKind fieldKind(const ColumnInfo &column)
{
    const QString type = column.declaredType.trimmed().toUpper();
    if (column.charWidth > 0 || type.startsWith(QLatin1String("CHAR")) || type.startsWith(QLatin1String("VARCHAR")))
        return FieldKind::Text;
    if (type == QLatin1String("INTEGER") || type == QLatin1String("INT") || type == QLatin1String("SMALLINT"))
        return FieldKind::Integer;
    if (type == QLatin1String("FLOAT") || type == QLatin1String("REAL") || type == QLatin1String("DOUBLE")
        || type == QLatin1String("DOUBLE PRECISION") || type == QLatin1String("MONEY"))
        return FieldKind::Float;
    return FieldKind::None;
}

namespace {

// The value rounded once to the given number of significant digits, in the
// layout of the exported files.
QString formatSignificant(double value, int significant)
{
    // [-]d.dddddddddddddde[+-]x
    const QString e = QString::number(value, 'e', significant - 1);
    const bool negative = e.startsWith(u'-');
    const qsizetype mark = e.indexOf(u'e');
    QString digits = e.mid(negative ? 1 : 0, mark - (negative ? 1 : 0));
    digits.remove(u'.');
    const int exponent = e.mid(mark + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    QString out = negative ? QStringLiteral("-") : QString();
    if (exponent < -5 || exponent >= 15) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += u'.' + digits.mid(1);
        out += u'E' + QString::number(exponent);
    } else if (exponent < 0) {
        out += QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    } else if (digits.size() <= exponent + 1) {
        out += digits + QString(exponent + 1 - digits.size(), u'0');
    } else {
        out += digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
    }
    return out;
}

} // namespace

QString formatFloat(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0.0)
        return QStringLiteral("0");
    // Fifteen digits hold every value read from such a text; a value the
    // program computed (a weighted factor such as 39/7) may need up to
    // seventeen to come back as the same number, and so the same estimate.
    for (int significant = 15; significant < 17; ++significant) {
        const QString text = formatSignificant(value, significant);
        if (QLocale::c().toDouble(text) == value)
            return text;
    }
    return formatSignificant(value, 17);
}

QString fieldLine(const QString &tag, const QString &name, FieldKind kind, const QVariant &value)
{
    // The database keeps whatever a statement stored; a text in a numeric
    // column travels as text, so that the row comes back as it was.
    const FieldKind written = (kind != FieldKind::Text && !isNumber(value)) ? FieldKind::Text : kind;
    QString text;
    switch (written) {
    case FieldKind::Text:
        text = xmlEscapeText(value.toString());
        break;
    case FieldKind::Integer:
        if (isFloatingPoint(value)) {
            // A fraction in an integer column is written as it is, not cut.
            const double d = value.toDouble();
            text = (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15) ? QString::number(qint64(d))
                                                                                  : formatFloat(d);
        } else {
            text = QString::number(value.toLongLong());
        }
        break;
    case FieldKind::Float:
        text = formatFloat(value.toDouble());
        break;
    case FieldKind::None:
        break;
    }
    return QStringLiteral("<%1 Name=\"%2\" Type=\"%3\">%4</%1>").arg(tag, xmlEscape(name), typeName(written), text);
}

QVariant fieldValue(const ReadField &field)
{
    if (field.type == QLatin1String("string"))
        return field.text;
    if (field.type != QLatin1String("integer") && field.type != QLatin1String("float"))
        return {};
    // Blanks and control characters are no part of a number.
    QString text;
    text.reserve(field.text.size());
    for (const QChar c : field.text)
        if (c.unicode() > 32)
            text += c;
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double d = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(d))
        throw Error(QStringLiteral("\"%1\" is not a valid floating point value,tag:<%2>").arg(field.text, field.tag));
    return d;
}

ReadField readField(const TMyXMLNode &node)
{
    return {node.TagName(), xmlDecodeEntities(node.GetAttribute(QStringLiteral("Name"))),
            node.GetAttribute(QStringLiteral("Type")), xmlDecodeReferences(node.Value())};
}

QString secondNodeText(const TMyXMLNodeList &list)
{
    return list.Count() >= 2 ? list.Items(1)->RawText() : QString();
}

void requireComplete(const TMyXMLNodeList &list)
{
    // The reader accepts a document that ends while elements are open; a
    // file cut short would then be imported in part.
    int root = -1;
    for (int i = 0; i < list.Count() && root < 0; ++i)
        if (list.Items(i)->Level() == 0 && list.Items(i)->isElement())
            root = i;
    if (root < 0)
        throw Error(QStringLiteral("This file holds no data to import"));
    const TMyXMLNode *start = list.Items(root);
    if (start->IsEmpty())
        return;
    const QString closing = QStringLiteral("</") + start->TagName() + u'>';
    for (int i = list.Count() - 1; i > root; --i) {
        const TMyXMLNode *node = list.Items(i);
        if (node->Level() == 0 && node->kind() == TMyXMLNode::Kind::ClosingTag && node->RawText() == closing)
            return;
    }
    throw Error(QStringLiteral("This file is incomplete: <%1> is not closed").arg(start->TagName()));
}

int firstChild(TMyXMLNodeList &list, int index)
{
    if (index < 0 || !list.HasChildren(index))
        return -1;
    list.SetCurrent(index);
    return list.FirstChild() ? list.CurrentIndex() : -1;
}

int nextSibling(TMyXMLNodeList &list, int index)
{
    list.SetCurrent(index);
    return list.NextSibling() ? list.CurrentIndex() : -1;
}

QString errorText(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

namespace {
constexpr qsizetype WriteChunk = 1 << 20;
}

// The old file is replaced only by a complete new one; a device or a pipe is
// written in place.
LineWriter::LineWriter(const QString &fileName) : m_fileName(fileName), m_file(std::make_unique<OutputFile>(fileName))
{
    if (!m_file->open())
        fail();
    m_buffer.reserve(WriteChunk + 4096);
}

LineWriter::~LineWriter() = default;

void LineWriter::line(const QString &text)
{
    m_buffer += text.toUtf8();
    m_buffer += "\r\n";
    if (m_buffer.size() >= WriteChunk)
        flush();
}

void LineWriter::flush()
{
    if (!m_file->write(m_buffer))
        fail();
    m_buffer.truncate(0);
}

void LineWriter::commit()
{
    flush();
    if (!m_file->commit())
        fail();
}

void LineWriter::fail()
{
    throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(m_fileName, m_file->errorString()));
}

void writeLines(const QString &fileName, const QStringList &lines)
{
    LineWriter writer(fileName);
    for (const QString &line : lines)
        writer.line(line);
    writer.commit();
}

QString cutToWidth(const QString &text, int width)
{
    return width > 0 && text.size() > width ? text.left(width) : text;
}

KeyClashCheck::KeyClashCheck(Database &db, const QString &table, const QStringList &ignoredColumns) : m_table(table)
{
    for (const ColumnInfo &c : db.columns(table))
        if (c.primaryKey && !c.autoIncrement && !ignoredColumns.contains(c.name, Qt::CaseInsensitive)) {
            m_keyNames << c.name;
            m_keyWidths << c.charWidth;
        }
}

QString KeyClashCheck::add(const QList<ReadField> &row)
{
    if (m_keyNames.isEmpty())
        return {};
    QStringList parts;
    for (qsizetype k = 0; k < m_keyNames.size(); ++k) {
        QVariant value;
        for (const ReadField &field : row)
            if (field.name.compare(m_keyNames.at(k), Qt::CaseInsensitive) == 0)
                value = fieldValue(field);
        if (!value.isValid())
            return {}; // a missing key column stays null, and nulls never clash
        parts << cutToWidth(value.toString(), m_keyWidths.at(k));
    }
    if (seen(parts.join(QChar(0))))
        return QStringLiteral("Key violation.\r\nThe file holds two rows of %1 with the key %2")
            .arg(m_table, parts.join(QStringLiteral(", ")));
    return {};
}

bool KeyClashCheck::seen(QStringView key)
{
    const auto stored = [this](qint64 at) {
        // A key is stored as two units of length (low, high) and its units.
        const qint64 length = qint64(m_keys[size_t(at)]) | (qint64(m_keys[size_t(at) + 1]) << 16);
        return QStringView(m_keys.data() + at + 2, qsizetype(length));
    };
    const auto slotOf = [](QStringView text, size_t slots) { return size_t(qHash(text)) & (slots - 1); };
    if (m_slots.empty())
        m_slots.assign(1024, 0);
    for (size_t i = slotOf(key, m_slots.size());; i = (i + 1) & (m_slots.size() - 1)) {
        const qint64 at = m_slots[i];
        if (at == 0)
            break;
        if (stored(at - 1) == key)
            return true;
    }
    // A key longer than 2^32 units cannot come from a file the reader takes.
    const qint64 at = qint64(m_keys.size());
    m_keys.push_back(char16_t(quint64(key.size()) & 0xffff));
    m_keys.push_back(char16_t((quint64(key.size()) >> 16) & 0xffff));
    m_keys.insert(m_keys.end(), key.utf16(), key.utf16() + key.size());
    if (++m_used * 10 > qsizetype(m_slots.size()) * 7) {
        // Twice the slots: every key again in its new place.
        std::vector<qint64> grown(m_slots.size() * 2, 0);
        for (const qint64 start : m_slots) {
            if (start == 0)
                continue;
            size_t i = slotOf(stored(start - 1), grown.size());
            while (grown[i] != 0)
                i = (i + 1) & (grown.size() - 1);
            grown[i] = start;
        }
        m_slots.swap(grown);
    }
    size_t i = slotOf(key, m_slots.size());
    while (m_slots[i] != 0)
        i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = at + 1;
    return false;
}

QString duplicateKeyCheck(Database &db, const QString &table, const QList<QList<ReadField>> &rows,
                          const QStringList &ignoredColumns)
{
    KeyClashCheck check(db, table, ignoredColumns);
    for (const QList<ReadField> &row : rows)
        if (const QString clash = check.add(row); !clash.isEmpty())
            return clash;
    return {};
}

} // namespace interchange

using namespace interchange;

namespace {

const QString ProductProjectsTable = QStringLiteral("ProductProjects.db");
const QString ProjectIndexColumn = QStringLiteral("Project_Index");
const QString ProjectNameColumn = QStringLiteral("Project_Name");

// One table element of an exported file, read completely.
struct ReadTable
{
    QString name; // as the file writes it
    QString schemaName; // as the database spells it
    QList<QList<ReadField>> rows;
    // per row: the columns of the known types, as the database spells them, and their values
    QList<QStringList> columns;
    QList<QVariantList> values;
    QList<int> fieldCounts; // per row: the fields the file gives, once rows is let go
};

struct ProgressScope
{
    Progress &progress;
    ~ProgressScope() { progress.finish(); }
};

// The number of field elements: the steps of the import's progress.
int fieldCount(const TMyXMLNodeList &list)
{
    int count = 0;
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->Level() == 3)
            ++count;
    return count;
}

QString projectNameOf(TMyXMLNodeList &list)
{
    list.SetCurrent(0);
    const TMyXMLNode *root = list.NodeByName(QStringLiteral("EXPORTED_PROJECT"));
    return xmlDecodeEntities(root->GetAttribute(ProjectNameColumn));
}

// Every table element with its rows' fields, as the file writes them.
QList<ReadTable> readTables(TMyXMLNodeList &list)
{
    QList<ReadTable> tables;
    // Every row repeats the same tags, names and types: each is kept once,
    // so that a large file's fields cost little more than their texts.
    QSet<QString> pool;
    const auto intern = [&pool](const QString &text) { return *pool.insert(text); };
    list.SetCurrent(0);
    if (!list.Find(QStringLiteral("QUORIMET_DATATABLE")))
        return tables;
    for (int t = list.CurrentIndex(); t >= 0; t = nextSibling(list, t)) {
        ReadTable table;
        table.name = xmlDecodeEntities(list.Items(t)->GetAttribute(QStringLiteral("Name")));
        for (int r = firstChild(list, t); r >= 0; r = nextSibling(list, r)) {
            if (list.Items(r)->TagName() != QLatin1String("ROW"))
                continue;
            QList<ReadField> row;
            for (int f = firstChild(list, r); f >= 0; f = nextSibling(list, f)) {
                ReadField field = readField(*list.Items(f));
                field.tag = intern(field.tag);
                field.name = intern(field.name);
                field.type = intern(field.type);
                row << field;
            }
            table.rows << row;
        }
        tables << table;
    }
    return tables;
}

// The table must be a project table the database knows, every field of a
// known type a column of it with a value of its type, and no two rows may
// have one key. Fills in the columns and values of each row.
// The database's spelling of a table of the file, which must be a project table.
QString projectTable(Database &db, const QString &fileName)
{
    const QString schemaName = db.tableName(fileName);
    if (db.columnName(schemaName, ProjectIndexColumn).isEmpty())
        throw Error(QStringLiteral("Table %1 holds no project rows").arg(fileName));
    return schemaName;
}

// The columns and values of one row of a table (rowNumber counting from 1):
// every field of a known type a column of the table with a value of its type,
// which the table's window would accept.
void resolveRow(Database &db, const QString &tableName, const QString &schemaName, const RowRules &rules,
                const QList<ReadField> &row, qsizetype rowNumber, QStringList &columns, QVariantList &values)
{
    for (const ReadField &field : row) {
        const QVariant value = fieldValue(field);
        if (!value.isValid())
            continue; // a field of another type is passed over
        // The project index is the database's to give: the record
        // gets a new one, the other rows the record's.
        if (field.name.compare(ProjectIndexColumn, Qt::CaseInsensitive) == 0)
            continue;
        const QString column = db.columnName(schemaName, field.name);
        if (column.isEmpty())
            throw DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + field.name);
        if (columns.contains(column, Qt::CaseInsensitive))
            throw Error(QStringLiteral("Field %1 is written twice in a row of %2").arg(field.name, tableName));
        columns << column;
        values << value;
    }
    if (columns.isEmpty())
        throw Error(QStringLiteral("A row of %1 holds no field to import").arg(tableName));
    if (const QString refused = rules.check(columns, values); !refused.isEmpty())
        throw Error(QStringLiteral("Row %1 of %2 in the file: %3").arg(rowNumber).arg(tableName, refused));
}

void resolveColumns(Database &db, ReadTable &table)
{
    table.schemaName = projectTable(db, table.name);
    // What the table's window refuses, no file stores.
    const RowRules rules(db, table.schemaName);
    for (const QList<ReadField> &row : std::as_const(table.rows)) {
        QStringList columns;
        QVariantList values;
        resolveRow(db, table.name, table.schemaName, rules, row, table.columns.size() + 1, columns, values);
        table.columns << columns;
        table.values << values;
    }
    const QString clash = duplicateKeyCheck(db, table.schemaName, table.rows, {ProjectIndexColumn});
    if (!clash.isEmpty())
        throw Error(clash);
    // From here on the columns and values are the rows: the fields as read go.
    for (const QList<ReadField> &row : std::as_const(table.rows))
        table.fieldCounts << int(row.size());
    table.rows.clear();
}

// The project record comes first, so that the other rows can be given its new
// index; it must be the record of the file's project, and the only one.
// What that takes of the file's tables: the first table's name, its number of
// rows and its first row, and the database's names of the other tables.
struct RecordCheck
{
    int tables = 0;
    QString firstTable;
    qsizetype firstTableRows = 0;
    QStringList firstRowColumns;
    QVariantList firstRowValues;
    QStringList otherSchemaNames;
};

void requireOneProjectRecord(Database &db, const RecordCheck &file, const QString &projectName)
{
    bool recordFound = file.tables > 0 && file.firstTable == ProductProjectsTable && file.firstTableRows == 1;
    if (recordFound) {
        const int at = file.firstRowColumns.indexOf(ProjectNameColumn);
        recordFound = at >= 0 && file.firstRowValues.at(at).toString() == projectName;
    }
    if (!recordFound)
        throw Error(QStringLiteral("This file holds no project record for %1").arg(projectName));
    // Any spelling of the table counts: the database resolves names without
    // regard to case, and a second record would be inserted as a row of the
    // imported project after the old project was already deleted.
    const QString recordTable = db.tableName(ProductProjectsTable);
    for (const QString &schemaName : file.otherSchemaNames)
        if (schemaName == recordTable)
            throw Error(QStringLiteral("This file holds more than one project record"));
}

void requireOneProjectRecord(Database &db, const QList<ReadTable> &tables, const QString &projectName)
{
    RecordCheck file;
    file.tables = int(tables.size());
    if (!tables.isEmpty()) {
        file.firstTable = tables.first().name;
        file.firstTableRows = tables.first().columns.size();
        if (!tables.first().columns.isEmpty()) {
            file.firstRowColumns = tables.first().columns.first();
            file.firstRowValues = tables.first().values.first();
        }
    }
    for (int i = 1; i < tables.size(); ++i)
        file.otherSchemaNames << tables.at(i).schemaName;
    requireOneProjectRecord(db, file, projectName);
}

// An exported file read node by node, so that a file of any size is read in
// the memory of a part of it: as long as the file is laid out as the export
// writes it (declaration, DOCTYPE comment, the project element holding table
// elements of ROW elements of one field element each, with a text or none,
// nothing else but blanks), its tables, rows and fields are exactly those the
// whole document gives. At the first node that does not fit that layout the
// reading stops and says what it found.
class ExportedFileReader
{
public:
    std::function<void(const QString &table)> table;
    std::function<void(const QList<ReadField> &row)> row;
    std::function<void()> tableEnd;

    // False, with the reason, when the file is not laid out as the export
    // writes it. Throws the reading errors of the whole document.
    bool read(const QString &fileName)
    {
        TMyXMLNodeList list;
        list.ReadFileNodeByNode(fileName, [this](const TMyXMLNode &node) { return visit(node); });
        if (m_deviation.isEmpty() && m_stage != Stage::AfterRoot)
            m_deviation = QStringLiteral("the project element is not closed");
        return m_deviation.isEmpty();
    }

    QString projectName() const { return m_projectName; }
    QString deviation() const { return m_deviation; }

private:
    enum class Stage { Declaration, DocType, Root, InRoot, InTable, InRow, InField, FieldText, AfterRoot };

    bool deviate(const TMyXMLNode &node)
    {
        m_deviation = QStringLiteral("node %1, \"%2\", is not where the export writes it").arg(m_nodes).arg(node.RawText().left(80));
        return false;
    }

    bool visit(const TMyXMLNode &node)
    {
        ++m_nodes;
        const TMyXMLNode::Kind kind = node.kind();
        const int level = node.Level();
        const bool element = kind == TMyXMLNode::Kind::Element;
        const bool closing = kind == TMyXMLNode::Kind::ClosingTag;
        switch (m_stage) {
        case Stage::Declaration:
            if (kind != TMyXMLNode::Kind::ProcessingInstruction || level != 0)
                return deviate(node);
            m_stage = Stage::DocType;
            return true;
        case Stage::DocType:
            if (kind != TMyXMLNode::Kind::Comment || level != 0 || node.RawText() != ProjectInterchange::DocType)
                return deviate(node);
            m_stage = Stage::Root;
            return true;
        case Stage::Root:
            if (!element || level != 0 || node.IsEmpty() || node.tagBytes() != "EXPORTED_PROJECT")
                return deviate(node);
            m_projectName = xmlDecodeEntities(node.GetAttribute(ProjectNameColumn));
            m_stage = Stage::InRoot;
            return true;
        case Stage::InRoot:
            if (closing && level == 0) {
                m_stage = Stage::AfterRoot;
                return true;
            }
            if (!element || level != 1 || node.IsEmpty() || node.tagBytes() != "QUORIMET_DATATABLE")
                return deviate(node);
            table(xmlDecodeEntities(node.GetAttribute(QStringLiteral("Name"))));
            m_stage = Stage::InTable;
            return true;
        case Stage::InTable:
            if (closing && level == 1) {
                tableEnd();
                m_stage = Stage::InRoot;
                return true;
            }
            if (!element || level != 2 || node.tagBytes() != "ROW")
                return deviate(node);
            m_row.clear();
            if (node.IsEmpty())
                row(m_row);
            else
                m_stage = Stage::InRow;
            return true;
        case Stage::InRow:
            if (closing && level == 2) {
                row(m_row);
                m_stage = Stage::InTable;
                return true;
            }
            if (!element || level != 3)
                return deviate(node);
            m_field = {node.TagName(), xmlDecodeEntities(node.GetAttribute(QStringLiteral("Name"))),
                       node.GetAttribute(QStringLiteral("Type")), QString()};
            if (node.IsEmpty())
                m_row << m_field;
            else
                m_stage = Stage::InField;
            return true;
        case Stage::InField:
            if (closing && level == 3) {
                m_row << m_field;
                m_stage = Stage::InRow;
                return true;
            }
            if (kind != TMyXMLNode::Kind::Text || level != 4)
                return deviate(node);
            m_field.text = xmlDecodeReferences(node.RawText());
            m_stage = Stage::FieldText;
            return true;
        case Stage::FieldText:
            if (!closing || level != 3)
                return deviate(node);
            m_row << m_field;
            m_stage = Stage::InRow;
            return true;
        case Stage::AfterRoot:
            return deviate(node);
        }
        return deviate(node);
    }

    Stage m_stage = Stage::Declaration;
    qint64 m_nodes = 0;
    QString m_projectName;
    QString m_deviation;
    QList<ReadField> m_row;
    ReadField m_field;
};

// The width of the record's Project_Name column: a longer name is stored cut.
int projectNameWidth(Database &db)
{
    for (const ColumnInfo &c : db.columns(ProductProjectsTable))
        if (c.name == ProjectNameColumn)
            return c.charWidth;
    return 0;
}

// One row into the table. A row of a project table other than the record
// belongs to the project of projectIndex.
void insertRow(Database &db, const QString &table, const QStringList &names, const QVariantList &values,
               std::optional<int> projectIndex)
{
    QStringList columns;
    QStringList placeholders;
    QVariantMap params;
    for (int c = 0; c < names.size(); ++c) {
        columns << sql::quoteIdentifier(names.at(c));
        placeholders << QStringLiteral(":p%1").arg(c);
        params.insert(QStringLiteral("p%1").arg(c), values.at(c));
    }
    if (projectIndex) {
        columns << sql::quoteIdentifier(ProjectIndexColumn);
        placeholders << QStringLiteral(":projectIndex");
        params.insert(QStringLiteral("projectIndex"), *projectIndex);
    }
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(sql::quoteIdentifier(table), columns.join(u','), placeholders.join(u',')),
            params);
}

// The index of the project of that name; -1 when there is none.
int projectIndexNamed(Database &db, const QString &name)
{
    const QVariant index
        = db.scalar(QStringLiteral("select Project_Index from ProductProjects where Project_Name = :name"),
                    {{QStringLiteral("name"), name}});
    return index.isValid() ? index.toInt() : -1;
}

} // namespace

const QStringList &ProjectInterchange::exportedTables()
{
    static const QStringList tables{ProductProjectsTable,
                                    QStringLiteral("Actors.db"),
                                    QStringLiteral("Components.db"),
                                    QStringLiteral("Influences.db"),
                                    QStringLiteral("Interfaces.db"),
                                    QStringLiteral("Objects.db"),
                                    QStringLiteral("Qualitys.db"),
                                    QStringLiteral("Resources.db"),
                                    QStringLiteral("Risks.db"),
                                    QStringLiteral("TestCases.db"),
                                    QStringLiteral("Use_Cases.db")};
    return tables;
}

ProjectInterchange::ProjectInterchange(Database &db, Prompter &prompter, Progress &progress)
    : m_db(db), m_prompter(prompter), m_progress(progress)
{ }

QStringList ProjectInterchange::ExportProjectTable(const QString &table, int projectIndex)
{
    QStringList lines;
    ExportProjectTable(table, projectIndex, [&lines](const QString &line) { lines << line; });
    return lines;
}

void ProjectInterchange::ExportProjectTable(const QString &table, int projectIndex,
                                            const std::function<void(const QString &line)> &write)
{
    write(QStringLiteral("<QUORIMET_DATATABLE Name=\"%1\">").arg(table));
    const QList<ColumnInfo> columns = m_db.columns(table);
    // The rows in key order, then in the order they were written, on either engine.
    QStringList order;
    for (const ColumnInfo &c : columns)
        if (c.primaryKey)
            order << sql::quoteIdentifier(c.name);
    order << QStringLiteral("rowid");
    QList<FieldKind> kinds;
    m_db.queryEach(QStringLiteral("select * from %1 where Project_Index = %2 order by %3")
                       .arg(table)
                       .arg(projectIndex)
                       .arg(order.join(QStringLiteral(", "))),
                   {},
                   [&](const QStringList &names, const QVariantList &row) {
                       if (kinds.isEmpty()) {
                           for (const QString &name : names) {
                               FieldKind kind = FieldKind::None;
                               for (const ColumnInfo &c : columns)
                                   if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                                       kind = fieldKind(c);
                               if (name == ProjectIndexColumn
                                   || (kind == FieldKind::Integer && name == QLatin1String("Internal_Index")))
                                   kind = FieldKind::None;
                               kinds << kind;
                           }
                       }
                       write(QStringLiteral("<ROW>"));
                       for (int i = 0; i < row.size(); ++i) {
                           if (kinds.at(i) == FieldKind::None || row.at(i).isNull())
                               continue;
                           write(fieldLine(QStringLiteral("DATAFIELD"), names.at(i), kinds.at(i), row.at(i)));
                       }
                       write(QStringLiteral("</ROW>"));
                   });
    write(QStringLiteral("</QUORIMET_DATATABLE>"));
}

// Rows are written as they are read: the file's size does not decide the
// memory the export takes.
void ProjectInterchange::ExportProject(const QString &fileName, int projectIndex, const QString &projectName)
{
    LineWriter writer(fileName);
    writer.line(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"));
    writer.line(DocType);
    writer.line(QStringLiteral("<EXPORTED_PROJECT Project_Name=\"%1\">").arg(xmlEscape(projectName)));
    for (const QString &table : exportedTables())
        ExportProjectTable(table, projectIndex, [&writer](const QString &line) { writer.line(line); });
    writer.line(QStringLiteral("</EXPORTED_PROJECT>"));
    writer.commit();
}

// A project file, read and checked completely.
struct ProjectInterchange::ReadFile
{
    QList<ReadTable> tables;
    QString projectName;
    int fieldCount = 0;
    int nameWidth = 0; // of the record's Project_Name column
    // Read node by node: the tables are read again to be stored.
    bool streamed = false;
};

namespace {

// The checks of the whole document, made as the file is read node by node,
// in the same order and with the same messages: each table must be a project
// table, each row of it resolve to columns and values, and no two rows may
// have one key; after the tables, the project record. Only the first failure
// counts, as the whole document's reading stops at it; the rows of a table
// are all checked before its keys, which is why a clash waits for the table's
// end.
class StreamedCheck
{
public:
    explicit StreamedCheck(Database &db) : m_db(db) {}

    void attach(ExportedFileReader &reader)
    {
        reader.table = [this](const QString &name) { startTable(name); };
        reader.row = [this](const QList<ReadField> &row) { addRow(row); };
        reader.tableEnd = [this] { endTable(); };
    }

    QString failure() const { return m_failure; }
    int fieldCount() const { return int(std::min<qint64>(m_fieldCount, std::numeric_limits<int>::max())); }
    const RecordCheck &records() const { return m_records; }

private:
    void startTable(const QString &name)
    {
        ++m_records.tables;
        if (m_records.tables == 1)
            m_records.firstTable = name;
        m_name = name;
        m_rows = 0;
        m_rowFailure.clear();
        m_clash.clear();
        m_rules.reset();
        m_keys.reset();
        if (!m_failure.isEmpty())
            return;
        try {
            m_schemaName = projectTable(m_db, name);
            m_rules = std::make_unique<RowRules>(m_db, m_schemaName);
            m_keys = std::make_unique<KeyClashCheck>(m_db, m_schemaName, QStringList{ProjectIndexColumn});
        } catch (const std::exception &e) {
            m_failure = errorText(e);
            return;
        }
        if (m_records.tables > 1)
            m_records.otherSchemaNames << m_schemaName;
    }

    void addRow(const QList<ReadField> &row)
    {
        m_fieldCount += row.size();
        ++m_rows;
        if (m_records.tables == 1)
            m_records.firstTableRows = m_rows;
        if (!m_failure.isEmpty() || !m_rowFailure.isEmpty())
            return;
        QStringList columns;
        QVariantList values;
        try {
            resolveRow(m_db, m_name, m_schemaName, *m_rules, row, m_rows, columns, values);
        } catch (const std::exception &e) {
            m_rowFailure = errorText(e);
            return;
        }
        if (m_records.tables == 1 && m_rows == 1) {
            m_records.firstRowColumns = columns;
            m_records.firstRowValues = values;
        }
        if (m_clash.isEmpty())
            m_clash = m_keys->add(row);
    }

    void endTable()
    {
        if (m_failure.isEmpty())
            m_failure = !m_rowFailure.isEmpty() ? m_rowFailure : m_clash;
        m_rules.reset();
        m_keys.reset();
    }

    Database &m_db;
    QString m_failure;
    qint64 m_fieldCount = 0;
    RecordCheck m_records;
    // The table being read.
    QString m_name;
    QString m_schemaName;
    qsizetype m_rows = 0;
    std::unique_ptr<RowRules> m_rules;
    std::unique_ptr<KeyClashCheck> m_keys;
    QString m_rowFailure;
    QString m_clash;
};

} // namespace

Result ProjectInterchange::ImportProject(const QString &fileName)
{
    m_importedIndex = -1;
    if (!QFileInfo::exists(fileName))
        return Result::failure(QStringLiteral("File \"") + fileName + QStringLiteral("\" doesn't exist "));

    // The whole file is read and checked first: nothing is changed yet.
    ReadFile file;
    if (const Result read = readFile(fileName, file); !read.ok)
        return read;
    return replaceProject(fileName, file);
}

Result ProjectInterchange::readFile(const QString &fileName, ReadFile &file)
{
    return resultOf([&] {
        // A file as the export writes it is read node by node, whatever its
        // size; any other is read as a whole document, as far as memory and
        // the document's limit allow.
        ExportedFileReader reader;
        StreamedCheck check(m_db);
        check.attach(reader);
        if (reader.read(fileName)) {
            file.streamed = true;
            file.projectName = reader.projectName();
            file.fieldCount = check.fieldCount();
            if (!check.failure().isEmpty())
                return Result::failure(check.failure());
            requireOneProjectRecord(m_db, check.records(), file.projectName);
            file.nameWidth = projectNameWidth(m_db);
            return Result::success();
        }
        if (QFileInfo(fileName).size() > TMyXMLNodeList::MaxDocumentSize) {
            return Result::failure(QStringLiteral("This file is too large to be read as a whole (%1 bytes, at most %2), "
                                                  "and it is not laid out as the export writes it, which would let "
                                                  "it be read in parts: %3")
                                       .arg(QFileInfo(fileName).size())
                                       .arg(TMyXMLNodeList::MaxDocumentSize)
                                       .arg(reader.deviation()));
        }
        TMyXMLNodeList list;
        list.LoadFromFile(fileName, false);
        if (secondNodeText(list) != DocType)
            return Result::failure(
                QStringLiteral("This file is not valid for import due to missing or invalid DOCTYPE"));
        requireComplete(list);
        list.Structure();
        file.fieldCount = fieldCount(list);
        file.projectName = projectNameOf(list);
        file.tables = readTables(list);
        list.Clear(); // the document is read: its nodes are no longer needed
        for (ReadTable &table : file.tables)
            resolveColumns(m_db, table);
        requireOneProjectRecord(m_db, file.tables, file.projectName);
        file.nameWidth = projectNameWidth(m_db);
        return Result::success();
    });
}

Result ProjectInterchange::replaceProject(const QString &fileName, const ReadFile &file)
{
    return resultOf([&] {
        const QString storedName = cutToWidth(file.projectName, file.nameWidth);
        const int oldIndex = projectIndexNamed(m_db, storedName);
        // An imported name follows the rule of new names; only the project
        // of exactly this name may be replaced.
        if (const QString refusal = Projects(m_db).nameRefusal(storedName, oldIndex); !refusal.isEmpty())
            return Result::failure(refusal);
        if (oldIndex >= 0
            && !m_prompter.askYesNo(QStringLiteral("Project %1 already exists , overwrite ?").arg(file.projectName),
                                    Prompter::Icon::Warning))
            return Result::failure(NotLoaded);

        m_progress.start(file.fieldCount, QStringLiteral("Importing ") + fileName);
        ProgressScope finish{m_progress};
        // The replaced project's rows in every project table, also in tables
        // the file does not name, go with the new rows in one unit.
        Database::Transaction transaction(m_db);
        if (oldIndex >= 0)
            Projects(m_db).removeProject(oldIndex);
        int newIndex = -1;
        if (file.streamed)
            newIndex = insertStreamed(fileName, storedName);
        for (const ReadTable &table : file.tables) {
            // The project record comes first and gets a new index from the
            // database; the other rows get the record's.
            const bool projectRecord = table.name == ProductProjectsTable;
            for (int r = 0; r < table.columns.size(); ++r) {
                for (int f = 0; f < table.fieldCounts.at(r); ++f)
                    m_progress.step();
                insertRow(m_db, table.schemaName, table.columns.at(r), table.values.at(r),
                          projectRecord ? std::nullopt : std::optional<int>(newIndex));
                if (projectRecord)
                    newIndex = projectIndexNamed(m_db, storedName);
            }
        }
        transaction.commit();
        // The current project moves only once the import is stored.
        m_importedIndex = newIndex;
        if (onCurrentProject)
            onCurrentProject(newIndex);
        return Result::success();
    });
}

int ProjectInterchange::insertStreamed(const QString &fileName, const QString &storedName)
{
    // The file is read again, each row checked again and inserted as it comes.
    int newIndex = -1;
    QString tableName;
    QString schemaName;
    std::unique_ptr<RowRules> rules;
    qsizetype rows = 0;
    ExportedFileReader reader;
    reader.table = [&](const QString &name) {
        tableName = name;
        schemaName = projectTable(m_db, name);
        rules = std::make_unique<RowRules>(m_db, schemaName);
        rows = 0;
    };
    reader.row = [&](const QList<ReadField> &row) {
        QStringList columns;
        QVariantList values;
        resolveRow(m_db, tableName, schemaName, *rules, row, ++rows, columns, values);
        for (qsizetype f = 0; f < row.size(); ++f)
            m_progress.step();
        // The project record comes first and gets a new index from the
        // database; the other rows get the record's.
        const bool projectRecord = tableName == ProductProjectsTable;
        insertRow(m_db, schemaName, columns, values, projectRecord ? std::nullopt : std::optional<int>(newIndex));
        if (projectRecord)
            newIndex = projectIndexNamed(m_db, storedName);
    };
    reader.tableEnd = [] {};
    if (!reader.read(fileName))
        throw Error(QStringLiteral("The file changed while it was imported: %1").arg(reader.deviation()));
    return newIndex;
}

void ImportProjectFile(ImportFileContext &context, const QString &fileName, const ProjectImportHooks &hooks)
{
    checkImportFile(context.statusBar, fileName, ProjectInterchange::HeaderName);
    ProjectInterchange interchange(context.db, context.prompter, context.progress);
    interchange.onCurrentProject = hooks.setCurrentProject;
    if (const Result imported = interchange.ImportProject(fileName); !imported.ok) {
        context.statusBar.StopWithError(imported.message);
        return; // an empty message only clears the status bar
    }
    context.settings.write(ExportDirKey, QFileInfo(fileName).absolutePath());
    if (hooks.afterImport)
        hooks.afterImport(interchange.importedProjectIndex());
}

} // namespace quorimet
