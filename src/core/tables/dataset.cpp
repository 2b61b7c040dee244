/*
 * Keeps the filtered rows of one database table in memory with a current position, and carries
 * edits from a buffer back to the database. Opening reads the schema, the rows and the lookup
 * choices; moves and changes then go through a state that is inactive, browsing, editing or
 * inserting. Edits live in m_buffer beside the untouched m_original until post writes them or
 * cancel drops them, and a move first settles a pending edit through checkBrowseMode. Names are
 * resolved to fields and column positions through caches that must be emptied whenever the
 * definitions or the schema change. Signals tell the views, and hooks and per-field rules let the
 * owner step in at fixed points.
 */
#include "dataset.h"

#include <QScopedValueRollback>

#include "database/database.h"
#include "database/db_error.h"
#include "database/sql_dialect.h"
#include "tables/display_format.h"
#include "base/table_name.h"
#include "base/errors.h"

#include <QDataStream>
#include <QIODevice>
#include <QLocale>
#include <QVarLengthArray>

#include <optional>
#include <type_traits>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quorimet {

namespace {

// Gives the form under which lookups and field rules are stored, so "Project_Name" and
// "PROJECT_NAME" share one entry. Storing and searching must both go through it.
QString key(const QString &name)
{
    // The program's names are ASCII: lowered without the Unicode tables,
    // and not copied at all when already lower case.
    bool upper = false;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return name.toLower();
        upper = upper || (c.unicode() >= u'A' && c.unicode() <= u'Z');
    }
    if (!upper)
        return name;
    QString lowered(name.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(lowered.data());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        out[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
    }
    return lowered;
}

// Boolean counts as a number, so true and 1 compare as equal in sameValue.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Two stored values are the same when both are null, or both hold the same
// number (whatever integer or floating type carries it), or the same text.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // The integer 3 and the floating 3.0 match here. If one side is a text, the comparison falls
    // to the texts, where "3" matches 3 but "3.0" does not.
    if (isNumeric(a) && isNumeric(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

// A code matches a lookup key when they are the same value; numbers given as
// text (a grid editor's "3") match the number.
bool sameKey(const QVariant &code, const QVariant &key)
{
    // Unlike in sameValue, two nulls do not match: a missing code must not pick a choice.
    if (code.isNull() || key.isNull())
        return false;
    // Codes are texts nearly always: compared without a copy of each.
    if (code.typeId() == QMetaType::QString && key.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(code.constData()) == *static_cast<const QString *>(key.constData());
    // One numeric side is enough to try numbers, so the text "3.0" matches the key 3. When either
    // side cannot be read as a number, the texts decide.
    if (isNumeric(code) || isNumeric(key)) {
        bool ok1 = false;
        bool ok2 = false;
        const double a = code.toDouble(&ok1);
        const double b = key.toDouble(&ok2);
        if (ok1 && ok2)
            return a == b;
    }
    return code.toString() == key.toString();
}

// The order of the tests matters. An auto-increment column is taken first because its declared
// type would otherwise make it a plain integer that setValue accepts. "INT" is searched anywhere
// in the type, which covers BIGINT and SMALLINT too, and an unrecognised type is handled as text.
FieldKind kindOf(const ColumnInfo &column)
{
    if (column.autoIncrement)
        return FieldKind::AutoInc;
    const QString type = column.declaredType.toUpper();
    if (column.charWidth > 0 || type.startsWith(QLatin1String("CHAR")) || type.startsWith(QLatin1String("VARCHAR")))
        return FieldKind::String;
    if (type.contains(QLatin1String("INT")))
        return FieldKind::Integer;
    if (type.contains(QLatin1String("FLOAT")) || type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("DOUBLE"))
        || type.contains(QLatin1String("NUMERIC")) || type.contains(QLatin1String("DECIMAL")) || type.contains(QLatin1String("MONEY")))
        return FieldKind::Float;
    if (type.contains(QLatin1String("BOOL")) || type.contains(QLatin1String("LOGICAL")))
        return FieldKind::Boolean;
    if (type.contains(QLatin1String("TEXT")) || type.contains(QLatin1String("MEMO")) || type.contains(QLatin1String("CLOB")))
        return FieldKind::Memo;
    return FieldKind::String;
}

// Used for reading and writing alike: no group separators are produced, and a text holding one is
// refused instead of being read as a larger number.
QLocale numberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// A number typed or read as text: in the user's locale (without group
// separators), else in the C form that files use; none when it is neither.
template<typename Number>
std::optional<Number> numberFromText(const QString &text)
{
    bool ok = false;
    Number n{};
    if constexpr (std::is_floating_point_v<Number>) {
        // In a German locale "1,5" is read by this attempt. "1.234" is refused by it, because the
        // dot separates groups there, and the C attempt below then reads it as 1.234 rather than
        // 1234.
        n = numberLocale().toDouble(text, &ok);
        if (!ok)
            n = text.toDouble(&ok);
    } else {
        n = numberLocale().toLongLong(text, &ok);
        if (!ok)
            n = text.toLongLong(&ok);
    }
    return ok ? std::optional<Number>(n) : std::nullopt;
}

// The words for the message that convert raises about an unusable value.
QString kindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::AutoInc:
        return QStringLiteral("integer");
    case FieldKind::Float:
        return QStringLiteral("floating point");
    case FieldKind::Boolean:
        return QStringLiteral("boolean");
    default:
        return QStringLiteral("text");
    }
}

} // namespace

// Touches no database: the schema and rows are read by open, or the definitions alone by countRows
// and forEachRow.
Dataset::Dataset(Database &db, const QString &tableName, const QList<FieldDef> &fields, QObject *parent)
    : QObject(parent), m_db(db), m_tableName(tableName), m_fields(fields)
{
}

Dataset::~Dataset() = default;

// --- definition ---------------------------------------------------------------

void Dataset::setTableName(const QString &name)
{
    // Rows and column positions belong to the old table, so the name can change only while none
    // are held.
    if (isOpen())
        throw Error(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_tableName = name;
    // What was worked out from the old table's schema is dropped; the next readSchema fills it
    // again for the new name.
    m_schemaTable.clear();
    m_schemaFields.clear();
    m_columns.clear();
    m_readRowSql.clear();
    m_quotedColumns.clear();
    forgetNames();
}

// The caches hold pointers into m_fields and m_schemaFields, column positions, and insert
// statements keyed by column position. Each change to those lists must end here, or a cached
// pointer could refer to a field that has been moved or freed.
void Dataset::forgetNames()
{
    m_columnIndexCache.clear();
    m_fieldCache.clear();
    m_slotCache.clear();
    m_insertStatements.clear();
}

void Dataset::setFields(const QList<FieldDef> &fields)
{
    if (isOpen())
        throw Error(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_fields = fields;
    forgetNames();
}

void Dataset::addField(const FieldDef &field)
{
    if (isOpen())
        throw Error(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_fields.append(field);
    forgetNames();
}

// Searches the program's own fields before the ones made from the schema, so an own definition
// wins over a schema field of the same name. A miss is cached as null, and the result stays valid
// until the field lists change.
const FieldDef *Dataset::findField(const QString &name) const
{
    if (const auto it = m_fieldCache.constFind(name); it != m_fieldCache.cend())
        return *it;
    const FieldDef *found = nullptr;
    for (const FieldDef &f : m_fields)
        if (!found && f.name.compare(name, Qt::CaseInsensitive) == 0)
            found = &f;
    for (const FieldDef &f : m_schemaFields)
        if (!found && f.name.compare(name, Qt::CaseInsensitive) == 0)
            found = &f;
    // Names come from the program's own texts, so the set stays small.
    if (m_fieldCache.size() > 1024)
        m_fieldCache.clear();
    m_fieldCache.insert(name, found);
    return found;
}

const FieldDef &Dataset::field(const QString &name) const
{
    if (const FieldDef *f = findField(name))
        return *f;
    throw Error(QStringLiteral("Field '%1' not found").arg(name));
}

FieldDef &Dataset::fieldRef(const QString &name)
{
    // Iterating for writing may copy a shared list: the resolved names would
    // point into the old one.
    m_fieldCache.clear();
    m_slotCache.clear();
    // Only the program's own fields can be changed this way; a column known just from the schema
    // ends in the error below.
    for (FieldDef &f : m_fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    throw Error(QStringLiteral("Field '%1' not found").arg(name));
}

// Schema fields need no look here, since readSchema makes each of them with gridColumn off.
QList<FieldDef> Dataset::gridFields() const
{
    QList<FieldDef> result;
    for (const FieldDef &f : m_fields)
        if (f.gridColumn)
            result.append(f);
    return result;
}

QStringList Dataset::columnNames() const
{
    return m_columns;
}

// An unknown column counts as not modifiable, and the index test also guards the access to
// m_autoInc.
bool Dataset::isColumnModifiable(const QString &column) const
{
    const int index = columnIndex(column);
    return index >= 0 && !m_autoInc.at(index);
}

// Returns -1 for an unknown name and caches that answer as well. A name asked before the schema is
// read is therefore remembered as missing until readSchema calls forgetNames.
int Dataset::columnIndex(const QString &name) const
{
    if (const auto it = m_columnIndexCache.constFind(name); it != m_columnIndexCache.cend())
        return *it;
    int found = -1;
    for (int i = 0; i < m_columns.size() && found < 0; ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    if (m_columnIndexCache.size() > 1024)
        m_columnIndexCache.clear();
    m_columnIndexCache.insert(name, found);
    return found;
}

// For a lookup field this is the position of the column holding its code, as the field has no
// column of its own.
int Dataset::storageIndex(const FieldDef &field) const
{
    return columnIndex(field.storageColumn());
}

// Joins a field and its column position in one cached step for the value calls made cell by cell.
// An unknown field throws, while a known field without a column gives position -1.
Dataset::FieldSlot Dataset::fieldSlot(const QString &name) const
{
    if (const auto it = m_slotCache.constFind(name); it != m_slotCache.cend())
        return *it;
    const FieldDef &f = field(name);
    const FieldSlot slot{&f, storageIndex(f)};
    if (m_slotCache.size() > 1024)
        m_slotCache.clear();
    m_slotCache.insert(name, slot);
    return slot;
}

// --- filter -----------------------------------------------------------------------

void Dataset::setFilter(const QList<FilterTerm> &terms)
{
    // Takes effect at the next read; the rows in memory stay as they are, and the column names are
    // not checked before then.
    m_filter = terms;
}

// Replaces the value of an existing term or adds a term at the end. A null value is a condition of
// its own, "is null"; to lift a condition, removeFilterValue is needed.
void Dataset::setFilterValue(const QString &column, const QVariant &value)
{
    for (FilterTerm &t : m_filter) {
        if (t.column.compare(column, Qt::CaseInsensitive) == 0) {
            t.value = value;
            return;
        }
    }
    m_filter.append({column, value});
}

void Dataset::removeFilterValue(const QString &column)
{
    m_filter.removeIf([&](const FilterTerm &t) { return t.column.compare(column, Qt::CaseInsensitive) == 0; });
}

void Dataset::clearFilter()
{
    m_filter.clear();
}

// Null is returned both for a column without a term and for a term that asks for null; isFiltered
// tells the two apart.
QVariant Dataset::filterValue(const QString &column) const
{
    for (const FilterTerm &t : m_filter)
        if (t.column.compare(column, Qt::CaseInsensitive) == 0)
            return t.value;
    return QVariant();
}

bool Dataset::isFiltered(const QString &column) const
{
    for (const FilterTerm &t : m_filter)
        if (t.column.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A readable form such as "Project_Index=3 and Phase='Test'". The statements in this class do not
// use it: whereClause binds the values as parameters instead.
QString Dataset::filterText() const
{
    QStringList parts;
    for (const FilterTerm &t : m_filter) {
        if (t.value.isNull())
            parts.append(t.column + QStringLiteral(" is null"));
        else if (isNumeric(t.value))
            parts.append(t.column + u'=' + t.value.toString());
        else
            parts.append(t.column + QStringLiteral("='") + t.value.toString() + u'\'');
    }
    return parts.join(QLatin1String(" and "));
}

// --- opening --------------------------------------------------------------------

void Dataset::readSchema()
{
    // Must run before any statement is built, since those use the resolved table name and the
    // column list. The name caches are emptied before the checks at the end, which resolve names
    // against the new columns.
    m_schemaTable = m_db.tableName(m_tableName);
    const QList<ColumnInfo> columns = m_db.columns(m_schemaTable);
    m_columns.clear();
    m_readRowSql.clear();
    m_quotedColumns.clear();
    m_autoInc.clear();
    m_charWidth.clear();
    m_primaryKey.clear();
    m_schemaFields.clear();
    forgetNames();
    // m_columns, m_autoInc and m_charWidth run in parallel: one position means the same column in
    // all three and in a row's values.
    for (const ColumnInfo &c : columns) {
        m_columns.append(c.name);
        m_autoInc.append(c.autoIncrement);
        m_charWidth.append(c.charWidth);
        if (c.primaryKey)
            m_primaryKey.append(c.name);
    }
    // Columns without a persistent field get a plain one from the schema.
    for (const ColumnInfo &c : columns) {
        // A lookup field does not count as the definition of a column, even under the same name,
        // because it shows a text and not the stored value.
        bool defined = false;
        for (const FieldDef &f : m_fields)
            if (!f.isLookup() && f.name.compare(c.name, Qt::CaseInsensitive) == 0)
                defined = true;
        if (defined)
            continue;
        FieldDef f;
        f.name = c.name;
        f.kind = kindOf(c);
        f.size = c.charWidth;
        f.visible = false;
        f.gridColumn = false;
        m_schemaFields.append(f);
    }
    // Every persistent field must name a column (a lookup field its key field).
    for (const FieldDef &f : m_fields) {
        if (f.isLookup() && !f.lookup.isValid())
            throw DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + f.name);
        if (columnIndex(f.storageColumn()) < 0)
            throw DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + f.storageColumn());
    }
    // rowsStatement takes these positions without a check of its own, so a wrong sort column has
    // to be stopped here.
    for (const QString &c : m_orderBy)
        if (columnIndex(c) < 0)
            throw DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + c);
    for (const FilterTerm &t : m_filter)
        if (columnIndex(t.column) < 0)
            throw DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + t.column);
}

QString Dataset::selectList() const
{
    // The rowid comes first, which is why readers of these rows find column i at position i + 1.
    QStringList list{QStringLiteral("rowid")};
    for (const QString &c : m_columns)
        list.append(sql::quoteIdentifier(c));
    return list.join(QLatin1String(", "));
}

QString Dataset::whereClause(QVariantMap &params) const
{
    QStringList conditions;
    int n = 0;
    for (const FilterTerm &t : m_filter) {
        const int index = columnIndex(t.column);
        if (index < 0)
            throw DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + t.column);
        const QString column = sql::quoteIdentifier(m_columns.at(index));
        // In SQL "= null" matches no row, so a null value needs its own form. With Project_Index 3
        // and a null Phase the result is "Project_Index" = :qm_f0 and "Phase" is null, and only
        // the first term adds a parameter.
        if (t.value.isNull()) {
            conditions.append(column + QStringLiteral(" is null"));
        } else {
            const QString name = QStringLiteral("qm_f%1").arg(n++);
            conditions.append(column + QStringLiteral(" = :") + name);
            params.insert(name, t.value);
        }
    }
    return conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QLatin1String(" and "));
}

QString Dataset::rowsStatement(const QString &selectList, QVariantMap &params) const
{
    QString sql = QStringLiteral("select ") + selectList + QStringLiteral(" from ") + sql::quoteIdentifier(m_schemaTable)
                  + whereClause(params);
    // Sorted by the columns asked for, else by the primary key. The closing rowid settles ties, so
    // repeated reads of unchanged rows come in the same order, which refreshColumns needs for its
    // comparison.
    QStringList order;
    for (const QString &c : m_orderBy.isEmpty() ? m_primaryKey : m_orderBy)
        order.append(sql::quoteIdentifier(m_columns.at(columnIndex(c))));
    order.append(QStringLiteral("rowid"));
    return sql + QStringLiteral(" order by ") + order.join(QLatin1String(", "));
}

// An open dataset keeps the definitions it has. A closed one reads them afresh on each call and
// stays inactive, so counting or exporting does not need the rows in memory.
void Dataset::readDefinitionsIfClosed()
{
    if (isOpen())
        return;
    readSchema();
    loadLookups();
}

qint64 Dataset::countRows()
{
    readDefinitionsIfClosed();
    QVariantMap params;
    const QString where = whereClause(params);
    // Counts in the database under the present filter, so an edit not yet posted, or a filter
    // changed since opening, can make the result differ from the number of rows held.
    return m_db.scalar(QStringLiteral("select count(*) from ") + sql::quoteIdentifier(m_schemaTable) + where, params)
        .toLongLong();
}

qint64 Dataset::forEachRow(const QStringList &fieldNames, const std::function<void(const QStringList &texts)> &visit)
{
    readDefinitionsIfClosed();
    // Names resolved once, not per row.
    QList<const FieldDef *> defs;
    QList<int> storage;
    for (const QString &name : fieldNames) {
        // These pointers refer to the field lists, so the visitor must not change the field
        // definitions while the rows are being read.
        defs.append(&field(name));
        storage.append(storageIndex(*defs.last()));
    }
    QVariantMap params;
    const QString sql = rowsStatement(selectList(), params);
    qint64 count = 0;
    QStringList texts;
    // Rows come straight from the database one at a time, leaving the current position and any
    // unposted edit out of it. The list handed to the visitor is reused for the next row, so a
    // visitor that keeps texts must copy them.
    m_db.queryEach(sql, params, [&](const QStringList &, const QVariantList &row) {
        texts.clear();
        for (qsizetype i = 0; i < defs.size(); ++i) {
            const FieldDef &f = *defs.at(i);
            // The values follow the rowid.
            QVariant v = row.value(storage.at(i) + 1);
            // The stored code is replaced by its choice's text. A code without a matching choice
            // becomes null and is shown as an empty text.
            if (f.isLookup() && !v.isNull())
                v = lookupText(f.name, v);
            texts.append(displayTextOf(f, v));
        }
        ++count;
        visit(texts);
    });
    return count;
}

// The filtered rows in order; with columns given, only those columns' values
// (in that order) beside each row's identity.
QList<Dataset::Row> Dataset::readRows(const QList<int> &columns)
{
    QVariantMap params;
    QString list = selectList();
    if (!columns.isEmpty()) {
        QStringList names{QStringLiteral("rowid")};
        for (const int c : columns)
            names.append(sql::quoteIdentifier(m_columns.at(c)));
        list = names.join(QLatin1String(", "));
    }
    const Rows rows = m_db.query(rowsStatement(list, params), params);
    QList<Row> result;
    result.reserve(rows.size());
    for (const QVariantList &r : rows.rows) {
        Row row;
        row.id = r.value(0).toLongLong();
        // Dropping the rowid makes the values line up with m_columns, or with the requested
        // columns when some were given.
        row.values = r.mid(1);
        result.append(row);
    }
    return result;
}

// All columns of the filtered rows, packed as the list keeps them. Each row
// is packed as it is read, so that the table is never held unpacked.
Dataset::PackedRows Dataset::readPackedRows()
{
    QVariantMap params;
    const QString sql = rowsStatement(selectList(), params);
    PackedRows result;
    m_db.queryEach(sql, params, [&](const QStringList &, const QVariantList &row) {
        result.append(row.value(0).toLongLong(), row, 1);
    });
    result.squeeze();
    return result;
}

Dataset::Row Dataset::readRow(qint64 id)
{
    // Read after every post: the statement is made once per schema.
    if (m_readRowSql.isEmpty())
        m_readRowSql = QStringLiteral("select ") + selectList() + QStringLiteral(" from ")
                       + sql::quoteIdentifier(m_schemaTable) + QStringLiteral(" where rowid = :qm_id");
    const Rows rows = m_db.query(m_readRowSql, {{QStringLiteral("qm_id"), id}});
    Row row;
    // No such row: the default Row is returned, and callers recognise it by its negative id.
    if (rows.isEmpty())
        return row;
    row.id = rows.rows.at(0).value(0).toLongLong();
    row.values = rows.rows.at(0).mid(1);
    return row;
}

void Dataset::loadLookups()
{
    // Fills the choices of every lookup field, one query each. It runs after readSchema or on an
    // open dataset, and a table or column that fails makes the opening fail instead of leaving
    // codes without texts.
    m_lookups.clear();
    for (const FieldDef &f : m_fields) {
        if (!f.isLookup())
            continue;
        const LookupDef &l = f.lookup;
        const QString table = m_db.tableName(l.table);
        // Turns a name into the quoted spelling of the lookup table, and throws when the table has
        // no such column.
        auto column = [&](const QString &name) {
            const QString c = m_db.columnName(table, name);
            if (c.isEmpty())
                throw DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + name);
            return sql::quoteIdentifier(c);
        };
        QString sql = QStringLiteral("select ") + column(l.keyColumn) + QStringLiteral(", ") + column(l.displayColumn)
                      + QStringLiteral(" from ") + sql::quoteIdentifier(table);
        QVariantMap params;
        if (!l.filterColumn.isEmpty()) {
            if (l.filterValue.isNull()) {
                sql += QStringLiteral(" where ") + column(l.filterColumn) + QStringLiteral(" is null");
            } else {
                sql += QStringLiteral(" where ") + column(l.filterColumn) + QStringLiteral(" = :qm_v");
                params.insert(QStringLiteral("qm_v"), l.filterValue);
            }
        }
        // The order is more than cosmetic: where two choices share a text or a key, setValue and
        // lookupText take the first.
        QStringList order;
        if (!l.orderBy.isEmpty()) {
            for (const QString &c : l.orderBy)
                order.append(column(c));
        } else {
            for (const ColumnInfo &c : m_db.columns(table))
                if (c.primaryKey)
                    order.append(sql::quoteIdentifier(c.name));
        }
        order.append(QStringLiteral("rowid"));
        sql += QStringLiteral(" order by ") + order.join(QLatin1String(", "));
        const Rows rows = m_db.query(sql, params);
        Lookup lookup;
        for (const QVariantList &r : rows.rows)
            lookup.choices.append({r.value(0), r.value(1).toString()});
        m_lookups.insert(key(f.name), lookup);
    }
}

void Dataset::open()
{
    // Opening again replaces all rows, so a pending edit is posted or dropped while its row is
    // still there. If the post fails, the exception stops the reopening.
    if (isOpen())
        checkBrowseMode();
    readSchema();
    PackedRows rows = readPackedRows();
    loadLookups();
    // Announced only once everything is read: a failing read changes nothing
    // a view shows, and no reset is announced without its end.
    Q_EMIT rowsAboutToBeReset();
    // The rows were read into a local list and are only moved in here, between the two reset
    // signals.
    m_rows = std::move(rows);
    m_modified = false;
    // The state is told after the reset's end, not inside the pair.
    const State before = m_state;
    m_state = State::Browse;
    Q_EMIT rowsReset();
    // Opening an already open dataset goes from Browse to Browse, and then no change of state is
    // announced.
    if (before != m_state)
        Q_EMIT stateChanged(m_state);
    m_current = -2; // so that the first row counts as a move
    setCurrent(m_rows.isEmpty() ? -1 : 0);
    // After opening, the position counts as the beginning, and as the end too when there are no
    // rows.
    m_bof = true;
    m_eof = m_rows.isEmpty();
    // Runs last, so the hook finds rows, lookups and position ready for use.
    if (m_hooks.afterOpen)
        m_hooks.afterOpen(*this);
}

void Dataset::close()
{
    if (!isOpen())
        return;
    // An open edit is dropped here, unlike in open, refresh and the moves, which post it. Whoever
    // wants to keep it must post before closing.
    if (isEditing())
        cancel();
    Q_EMIT rowsAboutToBeReset();
    m_rows.clear();
    // Set directly, without currentChanged or the scroll hook; listeners learn of the closing
    // through the reset and the change of state.
    m_current = -1;
    m_bof = m_eof = true;
    m_lookups.clear();
    m_state = State::Inactive;
    Q_EMIT rowsReset();
    Q_EMIT stateChanged(m_state);
}

void Dataset::refresh()
{
    requireOpen();
    checkBrowseMode();
    // Read before the reset starts, so a failing query leaves the old rows on show. The schema is
    // not read again, so a changed table layout needs open.
    PackedRows rows = readPackedRows();
    replaceRows([&] { m_rows = std::move(rows); });
}

// The lookups read again and the rows changed inside one reset, then the same
// row current again (else the nearest position) and the after-open hook.
void Dataset::replaceRows(const std::function<void()> &change)
{
    // Taken before the change, since afterwards the position may hold another row or none.
    const qint64 id = currentRowId();
    const int position = m_current;
    loadLookups();
    Q_EMIT rowsAboutToBeReset();
    change();
    Q_EMIT rowsReset();
    int row = -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.id(i) == id)
            row = i;
    // The row is gone, so its old position is used within the new range: position 4 with three
    // rows left gives row 2.
    if (row < 0 && !m_rows.isEmpty())
        row = qBound(0, position, int(m_rows.size()) - 1);
    // No valid position is -2, so setCurrent announces the row even when its number is unchanged;
    // its content may have changed.
    m_current = -2;
    setCurrent(row);
    m_bof = row <= 0;
    m_eof = m_rows.isEmpty();
    if (m_hooks.afterOpen)
        m_hooks.afterOpen(*this);
}

void Dataset::refreshColumns(const QStringList &names)
{
    requireOpen();
    checkBrowseMode();
    QList<int> columns;
    for (const QString &name : names) {
        const int c = columnIndex(name);
        if (c < 0)
            throw DbError(DbError::Kind::InvalidField, QStringLiteral("Invalid field name.\r\n") + name);
        columns.append(c);
    }
    const QList<Row> read = readRows(columns);
    // The new values can be merged by position only if the same rows come in the same order. An
    // insertion, a removal or a changed sort order makes the ids differ.
    bool same = read.size() == m_rows.size();
    for (qsizetype i = 0; same && i < read.size(); ++i)
        same = read.at(i).id == m_rows.id(i);
    if (!same) {
        // The merge is impossible, so everything is read again.
        refresh();
        return;
    }
    replaceRows([&] {
        PackedRows rows;
        for (qsizetype i = 0; i < read.size(); ++i) {
            // Starts from the row held in memory, so columns that were not asked for keep their
            // earlier values. With columns at positions 2 and 5, the values read at 0 and 1 go to
            // 2 and 5.
            Row row = m_rows.row(i);
            for (int k = 0; k < columns.size(); ++k)
                row.values[columns.at(k)] = read.at(i).values.at(k);
            rows.append(row.id, row.values);
        }
        rows.squeeze();
        m_rows = std::move(rows);
    });
}

void Dataset::refreshLookups()
{
    requireOpen();
    // The rows stay the same, but the texts shown for their codes can change, so the views have to
    // read everything again. A pending edit is not ended by this.
    Q_EMIT rowsAboutToBeReset();
    try {
        loadLookups();
    } catch (...) {
        // The reset has already been announced, so its end must follow even on a failure, or the
        // views would wait in the middle of it.
        Q_EMIT rowsReset();
        throw;
    }
    Q_EMIT rowsReset();
}

// Settles a pending edit before the position or the rows change. An exception from post passes
// through to the caller, whose move then does not take place and leaves the edit open.
void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    // Gives an editor that still holds typed input the chance to store it, which can set
    // m_modified. The hook may also end the edit, hence the second test of the state.
    if (m_hooks.storeInput)
        m_hooks.storeInput(*this);
    if (!isEditing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

// --- state and navigation ------------------------------------------------------------

void Dataset::requireOpen() const
{
    if (!isOpen())
        throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Dataset::requireModifiable() const
{
    // Every way into a change passes here, so that none of them leaves a row
    // half-typed that no post could store.
    if (!canModify())
        throw Error(QStringLiteral("The database is read-only: the table %1 cannot be changed").arg(bareTableName(m_tableName)));
}

void Dataset::requireEditing(const char *what) const
{
    if (!isEditing())
        throw Error(QStringLiteral("Dataset not in edit or insert mode (%1)").arg(QLatin1String(what)));
}

// For changes that can be announced at once. open, close and startInsert set m_state themselves,
// because their signal has to wait until the rows have been announced.
void Dataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

// Does nothing when the row is already current; callers that need the announcement anyway set
// m_current to -2 first. With notify false, neither the signal nor the scroll hook runs.
void Dataset::setCurrent(int row, bool notify)
{
    if (row == m_current)
        return;
    m_current = row;
    if (!notify)
        return;
    Q_EMIT currentChanged(row);
    if (m_hooks.afterScroll)
        m_hooks.afterScroll(*this);
}

void Dataset::first()
{
    requireOpen();
    checkBrowseMode();
    setCurrent(m_rows.isEmpty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void Dataset::last()
{
    requireOpen();
    checkBrowseMode();
    setCurrent(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

// The end is reached by trying to go past the last row, not by arriving on it. With two rows, the
// first call goes to row 1 with m_eof false and the second stays on row 1 and sets it, so a loop
// until the end still handles the last row.
void Dataset::next()
{
    requireOpen();
    checkBrowseMode();
    if (m_current + 1 < m_rows.size()) {
        setCurrent(m_current + 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

// The mirror of next: m_bof is set by an attempt to go before the first row, not by arriving
// there.
void Dataset::prior()
{
    requireOpen();
    checkBrowseMode();
    if (m_current > 0) {
        setCurrent(m_current - 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void Dataset::moveTo(int row)
{
    requireOpen();
    checkBrowseMode();
    if (m_rows.isEmpty()) {
        m_bof = m_eof = true;
        return;
    }
    // A row out of range is moved to the nearest valid one: 10 with three rows gives 2. Both end
    // marks are cleared, even on the first or last row.
    setCurrent(qBound(0, row, int(m_rows.size()) - 1));
    m_bof = m_eof = false;
}

bool Dataset::locate(const QVariantMap &values, bool caseInsensitive)
{
    requireOpen();
    QList<QPair<int, QVariant>> wanted;
    // The names are resolved before the pending edit is settled, so an unknown name throws without
    // touching that edit.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int index = columnIndex(it.key());
        if (index < 0)
            throw Error(QStringLiteral("Field '%1' not found").arg(it.key()));
        wanted.append({index, it.value()});
    }
    checkBrowseMode();
    // The first row on which every value matches wins, so an empty map finds the first row.
    // Without a match the position stays, but a pending edit has been posted or dropped by then.
    for (int r = 0; r < m_rows.size(); ++r) {
        bool match = true;
        for (const auto &[index, v] : wanted) {
            const QVariant have = m_rows.value(r, index);
            // Letter case can be ignored only between two texts; nulls and numbers go through
            // sameValue.
            if (caseInsensitive && !isNumeric(have) && !isNumeric(v) && !have.isNull() && !v.isNull())
                match = have.toString().compare(v.toString(), Qt::CaseInsensitive) == 0;
            else
                match = sameValue(have, v);
            if (!match)
                break;
        }
        if (match) {
            setCurrent(r);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

bool Dataset::locate(const QString &column, const QVariant &value, bool caseInsensitive)
{
    return locate(QVariantMap{{column, value}}, caseInsensitive);
}

qint64 Dataset::rowId(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return -1;
    return m_rows.id(row);
}

bool Dataset::locateRowId(qint64 id)
{
    requireOpen();
    // rowId gives -1 for a position out of range, so its result can be passed here directly and
    // simply finds nothing.
    if (id < 0)
        return false;
    checkBrowseMode();
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows.id(r) == id) {
            setCurrent(r);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// --- values ---------------------------------------------------------------------------

QVariant Dataset::rawValue(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0)
        return QVariant();
    // The row being edited is read from the buffer while m_rows still holds the values from before
    // the edit. That is why cancelling an edit needs no restoring.
    if (row == m_current && isEditing())
        return m_buffer.values.value(column);
    return m_rows.value(row, column);
}

QVariant Dataset::fieldValue(int row, const FieldDef &field) const
{
    return fieldValueAt(row, field, storageIndex(field));
}

QVariant Dataset::fieldValueAt(int row, const FieldDef &field, int column) const
{
    const QVariant stored = rawValue(row, column);
    if (!field.isLookup())
        return stored;
    // No code, no text: a lookup field without a stored code is null and does not search its
    // choices.
    if (stored.isNull())
        return QVariant();
    return lookupText(field.name, stored);
}

QVariant Dataset::value(const QString &field) const
{
    return value(m_current, field);
}

QVariant Dataset::value(int row, const QString &name) const
{
    const FieldSlot slot = fieldSlot(name);
    return fieldValueAt(row, *slot.field, slot.column);
}

QVariant Dataset::oldValue(const QString &name) const
{
    const FieldDef &f = field(name);
    if (!isEditing())
        return fieldValue(m_current, f);
    // For a new row the original is the row with its defaults, before values set by the
    // after-insert hook.
    const QVariant stored = m_original.values.value(storageIndex(f));
    if (!f.isLookup())
        return stored;
    return stored.isNull() ? QVariant() : lookupText(f.name, stored);
}

QString Dataset::displayText(int row, const QString &name) const
{
    const FieldDef &f = field(name);
    return displayTextOf(f, fieldValue(row, f));
}

QString Dataset::displayTextOf(const FieldDef &f, const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (f.kind) {
    case FieldKind::Integer:
    case FieldKind::AutoInc:
        if (!f.displayFormat.isEmpty())
            return formatNumber(f.displayFormat, v.toDouble());
        return QString::number(v.toLongLong());
    case FieldKind::Float:
        if (!f.displayFormat.isEmpty())
            return formatNumber(f.displayFormat, v.toDouble());
        // Fifteen significant digits hide the rounding noise of a double: 0.30000000000000004 is
        // shown as 0.3. The decimal sign is that of the user's locale.
        return numberLocale().toString(v.toDouble(), 'g', 15);
    case FieldKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

QVariant Dataset::convert(const FieldDef &f, const QVariant &value) const
{
    // The result is null or a value of the field's own type, and anything that cannot be
    // represented throws. Since nothing is stored here, a refused value leaves the buffer as it
    // was.
    if (!value.isValid() || value.isNull())
        return QVariant();
    auto invalid = [&]() {
        return Error(QStringLiteral("'%1' is not a valid %2 value").arg(value.toString(), kindName(f.kind)));
    };
    const bool isText = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
    switch (f.kind) {
    case FieldKind::Integer:
    case FieldKind::AutoInc: {
        qint64 n = 0;
        if (isText) {
            const QString s = value.toString().trimmed();
            // A blank text clears a number field and is not an error; it must not turn into 0.
            if (s.isEmpty())
                return QVariant();
            const std::optional<qint64> parsed = numberFromText<qint64>(s);
            if (!parsed)
                throw invalid();
            n = *parsed;
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            // A floating value is taken only when it is whole: 3.0 becomes 3, while 3.5 is refused
            // and not rounded.
            if (!std::isfinite(d) || d != std::trunc(d))
                throw invalid();
            // Tested before the cast, as converting a double outside the integer's range is
            // undefined in C++.
            if (d < double(std::numeric_limits<qint32>::min()) || d > double(std::numeric_limits<qint32>::max()))
                throw invalid();
            n = qint64(d);
        } else {
            bool ok = false;
            n = value.toLongLong(&ok);
            if (!ok)
                throw invalid();
        }
        // The columns are 32-bit integers.
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            throw invalid();
        return QVariant(int(n));
    }
    case FieldKind::Float: {
        double d = 0;
        if (isText) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            const std::optional<double> parsed = numberFromText<double>(s);
            if (!parsed)
                throw invalid();
            d = *parsed;
        } else {
            bool ok = false;
            d = value.toDouble(&ok);
            if (!ok)
                throw invalid();
        }
        // An infinity or NaN is never stored.
        if (!std::isfinite(d))
            throw invalid();
        return QVariant(d);
    }
    case FieldKind::Boolean: {
        if (isText) {
            const QString s = value.toString().trimmed().toLower();
            if (s.isEmpty())
                return QVariant();
            // Letter case is gone by now, so "Y" and "True" are accepted. Other words, "yes" among
            // them, are refused and not taken as false.
            if (s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("y"))
                return QVariant(true);
            if (s == QLatin1String("false") || s == QLatin1String("0") || s == QLatin1String("n"))
                return QVariant(false);
            throw invalid();
        }
        return QVariant(value.toBool());
    }
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::Lookup: {
        // An empty text is stored as no value, so "required" sees one rule for both.
        const QString s = value.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    }
    return value;
}

void Dataset::setValue(const QString &name, const QVariant &value)
{
    // Resolves and converts the value first and changes the buffer only when that succeeds. Then
    // come the signal, the field's change rule and the general hook, in this order.
    requireEditing("setValue");
    const FieldSlot slot = fieldSlot(name);
    const FieldDef &f = *slot.field;
    if (f.kind == FieldKind::AutoInc)
        throw Error(QStringLiteral("Field '%1' cannot be modified").arg(f.name));
    // For a lookup field this is the column of its code, so choosing a text stores the key behind
    // it.
    int column = slot.column;
    QVariant stored;
    if (f.isLookup()) {
        const FieldDef *keyField = findField(f.lookup.keyField);
        // Null or an empty text skips the search and leaves stored null, which clears the code.
        if (!value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
            const QList<LookupChoice> choices = lookupChoices(f.name);
            bool found = false;
            // Texts are tried before keys. If one choice has the text "2" and another the key 2,
            // the input "2" picks the first of them, as the user sees texts and not keys.
            for (const LookupChoice &c : choices) {
                if (c.text == value.toString()) {
                    stored = c.key;
                    found = true;
                    break;
                }
            }
            if (!found) {
                for (const LookupChoice &c : choices) {
                    if (sameKey(c.key, value)) {
                        stored = c.key;
                        found = true;
                        break;
                    }
                }
            }
            if (!found)
                throw Error(QStringLiteral("'%1' is not a valid value for field '%2'").arg(value.toString(), f.title()));
            // The key comes in the type of the lookup table, so it is converted to the type of the
            // column that stores it.
            if (keyField)
                stored = convert(*keyField, stored);
        }
    } else {
        stored = convert(f, value);
    }
    m_buffer.values[column] = stored;
    // Set even when the new value equals the old one. writeRow compares the columns and leaves out
    // the equal ones, so such a post writes nothing for them.
    m_modified = true;
    Q_EMIT rowChanged(m_current);
    // Most tables have no change rule: no key is made for them.
    if (!m_changeRules.isEmpty())
        if (auto rule = m_changeRules.value(key(f.name)))
            rule(*this, f);
    // Runs after the change rule, and so sees the other fields as the rule left them.
    if (m_hooks.fieldChanged)
        m_hooks.fieldChanged(*this, f);
}

// --- record operations --------------------------------------------------------------------

void Dataset::startInsert(int position)
{
    requireOpen();
    requireModifiable();
    // The previous edit is settled before the hook and the new row. If posting it fails, no row is
    // added.
    checkBrowseMode();
    if (m_hooks.beforeInsert)
        m_hooks.beforeInsert(*this);
    Row row;
    // One empty value per column; those not filled by a default or later input stay null, and
    // writeRow leaves them out of the insert.
    row.values = QVariantList(m_columns.size());
    // The defaults a new row receives.
    auto applyDefault = [&](const FieldDef &f) {
        // A lookup field owns no column, so a default has to be given on its key field.
        if (f.isLookup() || !f.defaultValue.isValid())
            return;
        const int index = columnIndex(f.name);
        if (index >= 0)
            row.values[index] = convert(f, f.defaultValue);
    };
    for (const FieldDef &f : m_schemaFields)
        applyDefault(f);
    for (const FieldDef &f : m_fields)
        applyDefault(f);
    // Bounded only now because settling the previous edit may have removed a row. Appending while
    // the last of three rows is new and untouched starts with position 3, but two rows are left,
    // so the new row goes to 2.
    position = qBound(0, position, int(m_rows.size()));
    Q_EMIT rowAboutToBeInserted(position);
    // The list gets the row at once so that positions agree with the views; its values are read
    // from m_buffer until the post.
    m_rows.insert(position, row);
    m_buffer = row;
    m_original = row;
    m_modified = false;
    m_current = position;
    m_state = State::Insert;
    Q_EMIT rowInserted(position);
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentChanged(position);
    m_bof = m_eof = false;
    if (m_hooks.afterInsert)
        m_hooks.afterInsert(*this);
    // Defaults and after-insert values are not the user's changes: leaving an
    // untouched new row drops it.
    m_modified = false;
}

void Dataset::insert()
{
    // The new row goes before the current one, or to position 0 when there is none.
    startInsert(m_current < 0 ? 0 : m_current);
}

void Dataset::append()
{
    startInsert(int(m_rows.size()));
}

void Dataset::edit()
{
    requireOpen();
    if (isEditing())
        return;
    requireModifiable();
    // There is no row to edit, so a new one is started and the edit hooks are not run.
    if (m_rows.isEmpty()) {
        insert();
        return;
    }
    if (m_hooks.beforeEdit)
        m_hooks.beforeEdit(*this);
    // Two copies are taken: the buffer receives the changes, and the original tells writeRow which
    // columns changed and what they held before.
    m_buffer = m_rows.row(m_current);
    m_original = m_buffer;
    m_modified = false;
    setState(State::Edit);
    if (m_hooks.afterEdit)
        m_hooks.afterEdit(*this);
}

void Dataset::writeRow()
{
    // Writes the buffer to the database and puts the resulting row into m_rows at the current
    // position. State and signals are left to post, so an exception from here leaves the edit
    // open.
    const QString table = sql::quoteIdentifier(m_schemaTable);
    if (m_state == State::Insert) {
        // Quoted names and parameter names once per schema: imports post
        // rows by the hundred thousand.
        if (m_quotedColumns.size() != m_columns.size()) {
            m_quotedColumns.clear();
            m_columnParameters.clear();
            for (int i = 0; i < m_columns.size(); ++i) {
                m_quotedColumns.append(sql::quoteIdentifier(m_columns.at(i)));
                m_columnParameters.append(QStringLiteral("qm_v%1").arg(i));
            }
        }
        // One prepared statement per set of columns written (the null ones
        // are left out, so that a column keeps what the database gives it).
        const bool cacheable = m_columns.size() <= 64;
        // One bit per column written: columns 1 and 3 give 2 + 8 = 10, and each later row filling
        // just these two reuses that statement. The mask has 64 bits, so a wider table prepares
        // its statement anew for each insert.
        quint64 written = 0;
        QVarLengthArray<int, 64> bound;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (m_autoInc.at(i) || m_buffer.values.at(i).isNull())
                continue;
            bound.append(i);
            if (cacheable)
                written |= quint64(1) << i;
        }
        Database::Statement *statement = nullptr;
        Database::Statement uncached;
        if (cacheable)
            if (const auto it = m_insertStatements.find(written); it != m_insertStatements.end())
                statement = &*it;
        if (!statement) {
            QStringList names;
            QStringList places;
            for (const int i : bound) {
                names.append(m_quotedColumns.at(i));
                places.append(u':' + m_columnParameters.at(i));
            }
            // A row without any value cannot be written with an empty column list, hence the
            // "default values" form.
            const QString sql = names.isEmpty() ? QStringLiteral("insert into %1 default values").arg(table)
                                                : QStringLiteral("insert into %1 (%2) values (%3)")
                                                      .arg(table, names.join(QLatin1String(", ")), places.join(QLatin1String(", ")));
            uncached = m_db.statement(sql);
            statement = cacheable ? &*m_insertStatements.insert(written, uncached) : &uncached;
        }
        // The places in the statement were made in the order of bound, so position p belongs to
        // column bound[p]. This holds for a cached statement too, since an equal mask means equal
        // columns in the same order.
        for (int p = 0; p < bound.size(); ++p)
            statement->bind(p, m_buffer.values.at(bound.at(p)));
        statement->exec();
        const qint64 id = m_db.lastInsertId();
        m_lastInsertId = id;
        // Reading the row back picks up what the database itself filled in or altered. In bulk
        // mode that query per row is saved and the row is worked out from the buffer.
        Row row = m_bulkInsert ? writtenRow(id) : readRow(id);
        if (row.id < 0) {
            row = m_buffer;
            row.id = id;
        }
        m_rows.replace(m_current, row);
        return;
    }
    QStringList assignments;
    QVariantMap params;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_autoInc.at(i) || sameValue(m_buffer.values.at(i), m_original.values.at(i)))
            continue;
        const QString p = QStringLiteral("qm_v%1").arg(i);
        assignments.append(sql::quoteIdentifier(m_columns.at(i)) + QStringLiteral(" = :") + p);
        params.insert(p, m_buffer.values.at(i));
    }
    // Edited but equal to what was read: nothing is sent, and post goes on as after a normal
    // write.
    if (assignments.isEmpty())
        return;
    params.insert(QStringLiteral("qm_id"), m_buffer.id);
    // A field is written only while it still holds what was read: when
    // someone else (another program on the same database) changed the same
    // field in between, the update finds no row and is refused instead of
    // overwriting that change. Changes to other fields of the row are kept.
    QStringList unchanged{QStringLiteral("rowid = :qm_id")};
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_autoInc.at(i) || sameValue(m_buffer.values.at(i), m_original.values.at(i)))
            continue;
        const QString p = QStringLiteral("qm_o%1").arg(i);
        // Matches null with null, which "=" would not. Changing column 2 from 5 to 8 sets it to
        // :qm_v2 = 8 under the condition that it is not distinct from :qm_o2 = 5.
        unchanged.append(sql::quoteIdentifier(m_columns.at(i)) + QStringLiteral(" is not distinct from :") + p);
        params.insert(p, m_original.values.at(i));
    }
    const int changed = m_db.exec(QStringLiteral("update %1 set %2 where %3")
                                      .arg(table, assignments.join(QLatin1String(", ")), unchanged.join(QLatin1String(" and "))),
                                  params);
    if (changed == 0) {
        // No row updated can mean that the row is gone or that one of the fields differs by now;
        // reading it again tells which error to raise.
        const Row now = readRow(m_buffer.id);
        if (now.id < 0)
            throw DbError(DbError::Kind::Other, QStringLiteral("Record/Key deleted."));
        QStringList key;
        // The row is named by its primary key, or by the first column when the table has none,
        // with the values it had when read.
        for (const QString &c : m_primaryKey.isEmpty() ? QStringList{m_columns.value(0)} : m_primaryKey) {
            const int index = columnIndex(c);
            if (index >= 0)
                key.append(QStringLiteral("%1 = %2").arg(m_columns.at(index), m_original.values.at(index).toString()));
        }
        throw DbError(DbError::Kind::Changed,
                      QStringLiteral("The row %1 of %2 was changed by someone else since it was read; "
                                     "your change was not saved. Read the row again (Cancel, in a window) to see it as it is now.")
                          .arg(key.join(QStringLiteral(", ")), m_schemaTable));
    }
    // Reading back also brings in changes others made to fields this edit did not touch. If the
    // row has disappeared by now, the buffer stands in for it.
    Row written = readRow(m_buffer.id);
    m_rows.replace(m_current, written.id < 0 ? m_buffer : written);
}

// The inserted row as the database holds it, made without reading it: the
// identity and auto-increment key it was given, and a text longer than its
// CHAR(n) column cut to n characters, as the database's length rule cuts it.
Dataset::Row Dataset::writtenRow(qint64 id) const
{
    Row row = m_buffer;
    row.id = id;
    for (int i = 0; i < m_columns.size(); ++i) {
        QVariant &value = row.values[i];
        if (m_autoInc.at(i)) {
            value = id;
        } else if (m_charWidth.at(i) > 0 && value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            // The database counts characters, not UTF-16 units.
            qsizetype units = 0;
            int characters = 0;
            // A surrogate pair is one character but two units. For n = 2 and a text of "a", an
            // emoji and "b", the loop takes 1 + 2 units, so the emoji is kept whole and "b" is cut
            // off.
            while (units < text.size() && characters < m_charWidth.at(i)) {
                units += (text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate()) ? 2 : 1;
                ++characters;
            }
            if (units < text.size())
                value = text.left(units);
        }
    }
    return row;
}

void Dataset::post()
{
    if (!isEditing())
        return;
    // The hook may still set values, throw to stop the post, or cancel the record.
    if (m_hooks.beforePost)
        m_hooks.beforePost(*this);
    if (!isEditing())
        return; // the hook cancelled the record itself
    try {
        writeRow();
    } catch (const DbError &error) {
        // The error reaches the caller after the hook has run, unless the hook throws one of its
        // own. State, buffer and m_modified are untouched, so the input can be corrected and
        // posted again.
        if (m_hooks.onPostError)
            m_hooks.onPostError(*this, error);
        throw;
    }
    m_modified = false;
    // From here the row is read from m_rows, where writeRow has already put the stored version, so
    // the signals that follow show the new values.
    setState(State::Browse);
    Q_EMIT rowChanged(m_current);
    if (m_hooks.afterPost)
        m_hooks.afterPost(*this);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    if (m_hooks.beforeCancel)
        m_hooks.beforeCancel(*this);
    // Remembered because setState changes it before the new row is taken out.
    const bool inserting = m_state == State::Insert;
    const int row = m_current;
    m_modified = false;
    setState(State::Browse);
    if (inserting) {
        Q_EMIT rowAboutToBeRemoved(row);
        // A new row exists only in memory, so removing it from the list is all that is needed.
        m_rows.removeAt(row);
        Q_EMIT rowRemoved(row);
        m_current = -2;
        // The row that moved up takes its place, or the last one if there is none: dropping row 3
        // of four gives min(3, 2) = 2.
        setCurrent(m_rows.isEmpty() ? -1 : qMin(row, int(m_rows.size()) - 1));
        m_bof = m_eof = m_rows.isEmpty();
    } else {
        // The list kept the old values during the edit, so the views only have to read the row
        // again.
        Q_EMIT rowChanged(row);
    }
    if (m_hooks.afterCancel)
        m_hooks.afterCancel(*this);
}

void Dataset::deleteRecord()
{
    requireOpen();
    // A new row has not reached the database; giving it up is the whole deletion, and neither the
    // delete hooks nor a statement are run.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Changes to a row about to be deleted are dropped, not posted.
    if (m_state == State::Edit)
        cancel();
    if (m_rows.isEmpty() || m_current < 0)
        throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    requireModifiable();
    if (m_hooks.beforeDelete)
        m_hooks.beforeDelete(*this);
    // Taken after the hook, which may have moved the current position.
    const int row = m_current;
    {
        // The counter is raised just while the statement runs and is set back at the end of the
        // block, also when the statement throws.
        QScopedValueRollback writing(m_ownWrites, m_ownWrites + 1);
        // The database goes first: if it refuses, the exception leaves the list and the views as
        // they were.
        m_db.exec(QStringLiteral("delete from %1 where rowid = :qm_id").arg(sql::quoteIdentifier(m_schemaTable)),
                  {{QStringLiteral("qm_id"), m_rows.id(row)}});
    }
    Q_EMIT rowAboutToBeRemoved(row);
    m_rows.removeAt(row);
    Q_EMIT rowRemoved(row);
    m_current = -2;
    setCurrent(m_rows.isEmpty() ? -1 : qMin(row, int(m_rows.size()) - 1));
    m_bof = m_eof = m_rows.isEmpty();
    if (m_hooks.afterDelete)
        m_hooks.afterDelete(*this);
}

// --- lookups ----------------------------------------------------------------------------------

QList<LookupChoice> Dataset::lookupChoices(const QString &name) const
{
    // An unknown name throws; a field that is not a lookup, or whose choices are not loaded, gives
    // an empty list.
    const FieldDef &f = field(name);
    return m_lookups.value(key(f.name)).choices;
}

QVariant Dataset::lookupText(const QString &name, const QVariant &code) const
{
    const auto it = m_lookups.constFind(key(name));
    if (it == m_lookups.cend() || code.isNull())
        return QVariant();
    // The first choice with the code wins, and a code that none of them has gives null.
    for (const LookupChoice &c : it->choices)
        if (sameKey(code, c.key))
            return c.text;
    return QVariant();
}

// --- per-field rules ------------------------------------------------------------------------------

void Dataset::setFieldChangeRule(const QString &name, FieldHook rule)
{
    // One rule per field: setting another for the same name, in whatever letter case, replaces it.
    // For a lookup field the rule goes under the lookup's own name, as setValue searches by that
    // and not by the key field.
    m_changeRules.insert(key(name), std::move(rule));
}

void Dataset::setFieldExitRule(const QString &name, FieldHook rule)
{
    m_exitRules.insert(key(name), std::move(rule));
}

void Dataset::fieldExit(const QString &name)
{
    // Leaving a field matters only during an edit; while browsing, neither the name nor a rule is
    // looked up.
    if (!isEditing())
        return;
    const FieldDef &f = field(name);
    if (auto rule = m_exitRules.value(key(f.name)))
        rule(*this, f);
}

void Dataset::setSelectedField(const QString &name)
{
    // The name is compared exactly and not checked against the fields, and setting the same one
    // again sends no signal.
    if (m_selectedField == name)
        return;
    m_selectedField = name;
    Q_EMIT selectedFieldChanged(name);
}

} // namespace quorimet
