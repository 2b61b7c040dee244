/*
 * Holds values that arrive without a window to the column definitions of the windows.
 * windowFieldsOf picks a table's definitions and RowRules keeps a pointer to them; check then
 * walks a row, sends code columns through code and codesOf and numbers through fitKind and
 * ValidateField, and writes the converted values back into the caller's list. Code tables are read
 * on first use and kept for the life of the RowRules, so later changes to them go unseen.
 * measurementRowOutsideRules takes the opposite way: SQL finds stored rows outside a field's
 * range, and ValidateField supplies the wording.
 */
#include "field_rules.h"

#include "database/database.h"
#include "database/sql_dialect.h"
#include "tables/factor_tables.h"
#include "tables/measurement_tables.h"
#include "tables/product_project.h"
#include "tables/productivity_rows.h"
#include "tables/validation.h"

#include <cmath>
#include <limits>

namespace quorimet {

namespace {

QString bareName(QString table)
{
    table = table.trimmed();
    if (table.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        table.chop(3);
    return table;
}

QString shown(const QVariant &value)
{
    // Seventeen significant digits tell neighbouring doubles apart, so a value just above 2 is not
    // reported as '2' in a message that calls it no whole number.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 17);
    return value.toString();
}

// The value as its field's kind holds it; an error text when it cannot be.
QString fitKind(const FieldDef &field, QVariant &value)
{
    switch (field.kind) {
    case FieldKind::Integer: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // Range and finiteness are tested before the cast below, because converting a double
        // outside the target's range is undefined. The text "2.0" passes and becomes 2, while
        // "2.5" and 2147483648 are refused.
        if (!ok || !std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<qint32>::min()
            || d > std::numeric_limits<qint32>::max())
            return QStringLiteral("'%1' is not a valid integer value (a whole number is expected)").arg(shown(value));
        value = qint64(d);
        return {};
    }
    case FieldKind::Float: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return QStringLiteral("'%1' is not a valid floating point value").arg(shown(value));
        value = d;
        return {};
    }
    default:
        return {};
    }
}

} // namespace

bool sameCode(const QVariant &stored, const QVariant &given)
{
    bool okStored = false;
    bool okGiven = false;
    const double a = stored.toDouble(&okStored);
    const double b = given.toDouble(&okGiven);
    // One side with a numeric type is enough for a comparison by value: 3 equals "3.0". Two texts
    // are compared as text even when both look like numbers, so "1" and "01" stay different codes.
    if (okStored && okGiven && (stored.typeId() != QMetaType::QString || given.typeId() != QMetaType::QString))
        return a == b;
    return stored.toString().trimmed().compare(given.toString().trimmed(), Qt::CaseInsensitive) == 0;
}

const QList<FieldDef> *windowFieldsOf(const QString &table)
{
    const QString name = bareName(table);
    if (name.compare(QLatin1String("ProductProjects"), Qt::CaseInsensitive) == 0)
        return &productProjectFields();
    if (name.compare(QLatin1String("Productivitys"), Qt::CaseInsensitive) == 0)
        return &productivityFields();
    if (const MeasurementTableDef *def = findMeasurementTable(name))
        return &def->fields;
    if (const FactorTableDef *def = findFactorTable(name))
        return &def->fields;
    return nullptr;
}

RowRules::RowRules(Database &db, const QString &table) : m_db(db), m_fields(windowFieldsOf(table)) {}

const FieldDef *RowRules::lookupFor(const QString &column) const
{
    if (!m_fields)
        return nullptr;
    for (const FieldDef &f : *m_fields)
        if (f.isLookup() && f.lookup.keyField.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QList<RowRules::Code> RowRules::codesOf(const FieldDef &lookup) const
{
    const auto cached = m_codes.constFind(lookup.name);
    if (cached != m_codes.constEnd())
        return *cached;
    const LookupDef &l = lookup.lookup;
    const QString table = m_db.tableName(l.table);
    auto column = [&](const QString &name) { return sql::quoteIdentifier(m_db.columnName(table, name)); };
    const QString filter = l.filterColumn.isEmpty() ? QStringLiteral("''") : column(l.filterColumn);
    // Rows come in rowid order, not in the lookup's orderBy; codeList lists them in this order and
    // code takes the first match in it.
    const Rows rows = m_db.query(QStringLiteral("select %1, %2, %3 from %4 order by rowid")
                                     .arg(column(l.keyColumn), column(l.displayColumn), filter,
                                          sql::quoteIdentifier(table)));
    QList<Code> codes;
    for (const QVariantList &row : rows.rows) {
        QVariant key = row.at(0);
        // Only text keys are trimmed. A numeric key keeps its type, which is what makes sameCode
        // compare it as a number with a given text.
        if (key.typeId() == QMetaType::QString)
            key = key.toString().trimmed();
        codes.append({key, row.at(1).toString().trimmed(), row.at(2).toString().trimmed()});
    }
    m_codes.insert(lookup.name, codes);
    return codes;
}

QVariant RowRules::code(const QString &column, const QVariant &value, const QVariant &filterValue) const
{
    const FieldDef *lookup = lookupFor(column);
    // A column without a lookup gives its value back unchanged, so a null result for a non-null
    // value means the code is unknown.
    if (!lookup)
        return value;
    const QString filter = filterValue.toString().trimmed();
    for (const Code &c : codesOf(*lookup))
        if ((lookup->lookup.filterColumn.isEmpty() || c.filter.compare(filter, Qt::CaseInsensitive) == 0)
            && sameCode(c.key, value))
            return c.key;
    return {};
}

QString RowRules::codeList(const QString &column, const QVariant &filterValue) const
{
    const FieldDef *lookup = lookupFor(column);
    if (!lookup)
        return {};
    const QString filter = filterValue.toString().trimmed();
    QStringList items;
    for (const Code &c : codesOf(*lookup)) {
        if (!lookup->lookup.filterColumn.isEmpty() && c.filter.compare(filter, Qt::CaseInsensitive) != 0)
            continue;
        const QString key = c.key.toString();
        items << (c.meaning.isEmpty() || c.meaning == key ? key : key + QStringLiteral(" = ") + c.meaning);
    }
    return items.join(QStringLiteral(", "));
}

QString RowRules::check(const QStringList &columns, QVariantList &values) const
{
    if (!m_fields)
        return {};
    // The codes of a code table kept per sub-type are those of the row's sub-type.
    QVariant subType;
    // A separate pass, since the sub-type's column may stand after the code column that needs it.
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).compare(QLatin1String("Influence_Sub_Type"), Qt::CaseInsensitive) == 0)
            subType = values.at(c);
    for (int c = 0; c < columns.size(); ++c) {
        const QString &column = columns.at(c);
        // A reference into the caller's list, so conversions below are stored there; values needs
        // an entry for every column. When a later column is refused, earlier ones may already have
        // been converted.
        QVariant &value = values[c];
        // Empty values pass without a judgement, also for a field marked required.
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
            continue;
        if (const FieldDef *lookup = lookupFor(column)) {
            const bool filtered = !lookup->lookup.filterColumn.isEmpty();
            // Without a sub-type there is no telling which codes apply, so the value stays
            // unjudged and as given.
            if (filtered && subType.isNull())
                continue;
            const QVariant known = code(column, value, subType);
            if (known.isNull()) {
                const QString list = codeList(column, subType);
                return filtered ? QStringLiteral("%1 '%2' is not a level of sub-type %3; levels: %4")
                                      .arg(column, value.toString(), subType.toString().trimmed(), list)
                                : QStringLiteral("%1 '%2' is not a code; codes: %3").arg(column, value.toString(), list);
            }
            // A code column ends here, so a numeric field definition of the same name is not
            // consulted for it.
            value = known;
            continue;
        }
        for (const FieldDef &f : *m_fields) {
            // A text longer than its column is cut by the database, as a file's
            // names always were; numbers and codes are judged.
            if ((f.kind != FieldKind::Integer && f.kind != FieldKind::Float) || f.readOnly
                || f.name.compare(column, Qt::CaseInsensitive) != 0)
                continue;
            // fitKind runs first because it turns the value into a number, which ValidateField
            // then receives; a field outside the grid is converted too.
            QString problem = fitKind(f, value);
            // The rules the post of a window checks: those of its grid columns.
            if (problem.isEmpty() && f.gridColumn)
                problem = ValidateField(f, value);
            if (!problem.isEmpty())
                return column + u' ' + problem;
        }
    }
    return {};
}

QString measurementRowOutsideRules(Database &db, int projectIndex)
{
    for (const MeasurementTableDef &def : measurementTables()) {
        const QString table = db.tableName(def.tableName);
        const QString name = sql::quoteIdentifier(db.columnName(table, def.nameField));
        for (const FieldDef &f : def.fields) {
            if (f.readOnly || !f.gridColumn || (f.kind != FieldKind::Integer && f.kind != FieldKind::Float))
                continue;
            double low = 0;
            double high = 0;
            if (const IntegerRange *range = f.kind == FieldKind::Integer ? integerRange(f.rule) : nullptr) {
                low = double(range->min);
                high = double(range->max);
            } else if (const NumericRange *range = f.kind == FieldKind::Float ? floatRange(f.rule) : nullptr) {
                low = range->min;
                high = range->max;
            } else {
                continue;
            }
            const QString column = sql::quoteIdentifier(db.columnName(table, f.name));
            // Both comparisons are strict, so a value equal to a limit is kept: with a range of 0
            // to 10, 10 passes and 11 is found. A NULL satisfies neither comparison and is not
            // reported.
            const Rows rows = db.query(QStringLiteral("select %1, %2 from %3 where Project_Index = :p and "
                                                      "(%2 < :low or %2 > :high) order by %1")
                                           .arg(name, column, sql::quoteIdentifier(table)),
                                       {{QStringLiteral("p"), projectIndex},
                                        {QStringLiteral("low"), low},
                                        {QStringLiteral("high"), high}});
            if (rows.isEmpty())
                continue;
            // The first field with an offending row ends the search, and of its rows the first by
            // name is reported.
            return QStringLiteral("%1 row '%2': %3 %4 %5")
                .arg(table, rows.value(0, 0).toString().trimmed(), f.name, shown(rows.value(0, 1)),
                     ValidateField(f, rows.value(0, 1)));
        }
    }
    return {};
}

} // namespace quorimet
