// What a script may write: fields TABLE and codes FIELD, read from the
// tables' own field definitions and code tables.

#include "cli.h"
#include "output.h"

#include "database/database.h"
#include "database/projects.h"
#include "estimation/estimation_codes.h"
#include "session/table_windows.h"
#include "tables/dataset.h"
#include "tables/validation.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <cstdlib>
#include <optional>

namespace quorimet {

namespace {

// A lookup field with this rule and its required flag off is listed as optional by fields; a
// lookup with any other rule counts as required.
constexpr int OptionalLookup = 999;

QString kindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo:
        return QStringLiteral("text");
    case FieldKind::Integer:
        return QStringLiteral("integer");
    case FieldKind::AutoInc:
        return QStringLiteral("counter");
    case FieldKind::Float:
        return QStringLiteral("number");
    case FieldKind::Boolean:
        return QStringLiteral("yes/no");
    case FieldKind::Lookup:
        break;
    }
    return QStringLiteral("code");
}

QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The lookup field that shows a column's codes, if any.
const FieldDef *lookupOf(const Dataset &ds, const QString &column)
{
    // The first lookup in field order that is keyed on the column wins. A null result tells fields
    // that the column holds plain values, so it has to be tested before use.
    for (const FieldDef &f : ds.fields())
        if (f.isLookup() && f.lookup.keyField.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// An empty text means that no limit can be told, which leaves the range column blank. For numbers
// the rule is a key into the table of limits; for strings it carries the length itself.
QString rangeOf(const FieldDef &f)
{
    switch (f.kind) {
    case FieldKind::Float:
        if (const NumericRange *r = floatRange(f.rule))
            return r->min == r->max ? QStringLiteral("exactly %1").arg(number(r->min))
                                    : QStringLiteral("%1 to %2").arg(number(r->min), number(r->max));
        return QString();
    case FieldKind::Integer:
        if (const IntegerRange *r = integerRange(f.rule))
            return QStringLiteral("%1 to %2").arg(r->min).arg(r->max);
        return QString();
    case FieldKind::String: {
        // The magnitude of the rule is the length and its sign only says whether the field is
        // required: -30 gives "up to 30 characters" here, while fields reads the minus as
        // required. Rule 0 falls back to the column's own size.
        const int length = f.rule != 0 ? std::abs(f.rule) : f.size;
        return length > 0 ? QStringLiteral("up to %1 characters").arg(length) : QString();
    }
    default:
        return QString();
    }
}

// Turns a name no window answers to into a UsageError that lists the tables, so the caller gets a
// valid reference and needs no null test.
SimpleGridLogic &tableNamed(Cli &cli, const QString &table)
{
    SimpleGridLogic *logic = cli.windows().find(table);
    if (!logic)
        throw UsageError{QStringLiteral("unknown table '%1'; tables: %2%3")
                             .arg(table, TableWindows::tableNames().join(QStringLiteral(", ")),
                                  didYouMean(table, TableWindows::tableNames()))};
    return *logic;
}

// The influence sub-types with the method and the kind of influence each holds.
QList<CodeChoice> subTypes(Database &db)
{
    QList<CodeChoice> result;
    const Rows rows = db.query(QStringLiteral("select Influence_Sub_Type, Method_Name_Long, Influence_Name_Long "
                                              "from Influences_Type_L order by Influence_Name_i"));
    for (const QVariantList &row : rows.rows) {
        // Trimming comes before the comparison: with padding left on, the error-based code would
        // not match and its row would be listed. The --sub-type option is compared with these
        // trimmed codes too.
        const QString code = row.at(0).toString().trimmed();
        // The error-based method has a row for the method list but no influences.
        if (code == Method::ErrorSize)
            continue;
        result.append({code, row.at(1).toString().trimmed() + QStringLiteral(" - ") + row.at(2).toString().trimmed()});
    }
    return result;
}

// The method constants decide which codes appear and in what order; the database only supplies the
// names. A code without an entry there is still listed, with an empty meaning, and if two entries
// share a code the last name stays.
QList<CodeChoice> methods(Database &db)
{
    const QList<MethodEntry> entries = Projects(db).methods();
    QList<CodeChoice> result;
    for (const QString &code : QStringList{Method::Cocomo, Method::Cocomo2} + Method::interpolated()) {
        QString name;
        for (const MethodEntry &m : entries)
            if (m.code.trimmed() == code)
                name = m.name.trimmed();
        result.append({code, name});
    }
    return result;
}

QList<CodeChoice> sizeUnits(Database &db)
{
    QList<CodeChoice> result;
    for (const QVariantList &row :
         db.query(QStringLiteral("select SizeUnits_Short, SizeUnits_Long from SizeUnits order by SizeUnits_i")).rows)
        result.append({row.at(0).toString().trimmed(), row.at(1).toString().trimmed()});
    return result;
}

void printChoices(const QList<CodeChoice> &choices, bool json)
{
    // Text rows go out one by one, while JSON is collected and printed once as a single array. An
    // empty list therefore still yields an array in JSON but no line in text.
    QJsonArray list;
    for (const CodeChoice &c : choices) {
        if (json)
            list.append(QJsonObject{{QStringLiteral("code"), c.code}, {QStringLiteral("meaning"), c.meaning}});
        else
            out() << c.code << '\t' << c.meaning << '\n';
    }
    if (json)
        printJson(list);
    out().flush();
}

} // namespace

void fields(Cli &cli)
{
    cli.openTables();
    const Dataset &ds = tableNamed(cli, cli.args().positional.first()).dataset();
    const bool json = cli.args().has(QStringLiteral("--json"));
    QJsonArray list;
    if (!json)
        out() << "Field\tType\tRequired\tRange or length\tCode table\n";
    for (const FieldDef &f : ds.fields()) {
        // A lookup field is not listed for itself: it shows up through the column it is keyed on,
        // as that column's type, requirement and code table.
        if (f.isLookup() || f.name.compare(QLatin1String("Project_Index"), Qt::CaseInsensitive) == 0)
            continue;
        const FieldDef *lookup = lookupOf(ds, f.name);
        // Hidden columns that hold no code are the window's own bookkeeping.
        if (!f.visible && !lookup)
            continue;
        QString required;
        // The order of the tests matters: a read-only or counter column is computed even when it
        // has a lookup, and where a lookup exists its rule decides, not the column's own.
        if (f.readOnly || f.kind == FieldKind::AutoInc)
            required = QStringLiteral("computed");
        else if (lookup)
            required = lookup->rule != OptionalLookup || lookup->required ? QStringLiteral("required")
                                                                          : QStringLiteral("optional");
        else
            required = f.rule < 0 || f.required ? QStringLiteral("required") : QStringLiteral("optional");
        QString codes;
        if (lookup) {
            // A filter column means the codes depend on the sub-type; the note tells the reader
            // that the codes command will ask for --sub-type.
            codes = lookup->lookup.table;
            if (!lookup->lookup.filterColumn.isEmpty())
                codes += QStringLiteral(" (levels per sub-type)");
        }
        // A column with a lookup is called a code whatever kind it is stored as, but its range
        // still comes from that stored kind.
        const QString type = lookup ? QStringLiteral("code") : kindName(f.kind);
        if (json)
            list.append(QJsonObject{{QStringLiteral("field"), f.name},
                                    {QStringLiteral("type"), type},
                                    {QStringLiteral("required"), required},
                                    {QStringLiteral("range"), rangeOf(f)},
                                    {QStringLiteral("code_table"), codes}});
        else
            out() << f.name << '\t' << type << '\t' << required << '\t' << rangeOf(f) << '\t' << codes << '\n';
    }
    if (json)
        printJson(list);
    out().flush();
}

void codes(Cli &cli)
{
    cli.openTables();
    Database &db = cli.db();
    const QString name = cli.args().positional.first();
    // Only the fixed words are matched in this normalised form, so Influence_Sub_Type becomes
    // influence-sub-type and is answered by subTypes before the tables are searched. The name as
    // typed is kept for the field search, since column names contain underscores.
    const QString word = QString(name).replace(u'_', u'-').toLower();
    const bool json = cli.args().has(QStringLiteral("--json"));
    if (word == QLatin1String("method") || word == QLatin1String("methods"))
        return printChoices(methods(db), json);
    if (word == QLatin1String("size-unit") || word == QLatin1String("size-units") || word == QLatin1String("sizeunits"))
        return printChoices(sizeUnits(db), json);
    if (word == QLatin1String("sub-type") || word == QLatin1String("influence-sub-type"))
        return printChoices(subTypes(db), json);

    // A code column of any table, or its lookup field.
    QStringList codeFields;
    // A copy of the definition, so that setting a filter value below leaves the table's own lookup
    // unchanged.
    std::optional<LookupDef> found;
    QString column;
    for (const QString &table : TableWindows::tableNames()) {
        const SimpleGridLogic *logic = cli.windows().find(table);
        if (!logic)
            continue;
        for (const FieldDef &f : logic->dataset().fields()) {
            if (!f.isLookup())
                continue;
            if (!codeFields.contains(f.lookup.keyField))
                codeFields << f.lookup.keyField;
            // Either the key column or the lookup field itself may be named. The first match in
            // table order is kept, while the walk goes on to complete codeFields for the error
            // text. The key column is stored so that the sub-type message names it even if the
            // lookup was typed.
            if (!found && (f.lookup.keyField.compare(name, Qt::CaseInsensitive) == 0
                           || f.name.compare(name, Qt::CaseInsensitive) == 0)) {
                found = f.lookup;
                column = f.lookup.keyField;
            }
        }
    }
    if (!found)
        throw UsageError{QStringLiteral("'%1' is not a code field; code fields: %2, and method, size-unit, sub-type%3")
                             .arg(name, codeFields.join(QStringLiteral(", ")),
                                  didYouMean(name, codeFields + QStringList{QStringLiteral("method"),
                                                                            QStringLiteral("size-unit"),
                                                                            QStringLiteral("sub-type")}))};
    if (!found->filterColumn.isEmpty()) {
        // Influence levels differ from sub-type to sub-type.
        const QString subType = cli.args().option(QStringLiteral("--sub-type")).toUpper();
        const QList<CodeChoice> known = subTypes(db);
        bool valid = false;
        for (const CodeChoice &c : known)
            valid = valid || c.code == subType;
        if (!valid)
            throw UsageError{QStringLiteral("%1 has levels per influence sub-type; give --sub-type S (%2)")
                                 .arg(column, codeList(known))};
        // Has to be set before codeChoices runs, which gets the sub-type only through this
        // definition.
        found->filterValue = subType;
    }
    printChoices(codeChoices(db, *found), json);
}

} // namespace quorimet
