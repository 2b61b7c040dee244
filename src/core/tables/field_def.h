#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace quorimet {

// The kind of a field. It decides which validation rule a rule number selects
// and how a value given to the field is converted:
//   String   text of at most `size` characters (CHAR(n) columns)
//   Memo     text without a limit; rule numbers do not apply
//   Integer  whole number (all integer columns)
//   AutoInc  whole number assigned by the database on insert; never written
//   Float    decimal number (floating-point and currency columns)
//   Boolean  true/false
//   Lookup   not a column: shows the display column of a code table for the
//            code held in the key field (see LookupDef)
enum class FieldKind { String, Memo, Integer, AutoInc, Float, Boolean, Lookup };

// Where a lookup field finds its text: the row of `table` whose `keyColumn`
// equals the value of the dataset's `keyField` gives the text in
// `displayColumn`. `filterColumn`/`filterValue`, when set, limit the code
// table to the rows whose filterColumn equals filterValue (the influence
// windows show only the value codes of one sub-type). `orderBy` gives the
// order of the choices (a column list; empty means the table's primary order).
struct LookupDef
{
    QString table;          // code table, e.g. "Objects_Type_L"
    QString keyColumn;      // column of the code table matched, e.g. "Object_Name_Short"
    QString displayColumn;  // column of the code table shown, e.g. "Object_Name_Long"
    QString keyField;       // column of the dataset's table holding the code, e.g. "Object_Type"
    QString filterColumn;
    QVariant filterValue;
    QStringList orderBy;

    bool isValid() const { return !table.isEmpty() && !keyColumn.isEmpty() && !displayColumn.isEmpty() && !keyField.isEmpty(); }
};

// One field of a table window: either a column of the dataset's table, or a
// lookup field over a code table. This is plain data; the windows' definitions
// are tables of FieldDefs (see measurement_tables.h).
struct FieldDef
{
    QString name;          // column name, or the lookup field's own name ("l_Object_Type")
    FieldKind kind = FieldKind::String;
    QString label;         // display label; empty means the title is the field name
    int size = 0;          // String: maximum characters of the column (0 = unknown)
    int displayWidth = 0;  // width in characters the grid gives the column (0 = default)
    int rule = 0;          // rule number: 0 none; see validation.h
    QString displayFormat; // "#,##0", "0.##", ... (empty = plain)
    QString editFormat;    // format while editing (empty = as entered)
    LookupDef lookup;      // Lookup fields only
    int lookupSize = 0;    // Lookup fields: characters of the looked-up text (0 = unknown)
    QVariant defaultValue; // value a row receives when the user starts a new row
    bool required = false; // required regardless of the rule number
    bool readOnly = false; // the user may not change it (code still may)
    bool visible = true;   // shown in the grid / form
    bool gridColumn = true;// a column of the window's grid; only grid columns are validated before post

    // The title shown for the field: its label, or its name when it has none.
    QString title() const { return label.isEmpty() ? name : label; }
    bool isLookup() const { return kind == FieldKind::Lookup; }
    // The column of the dataset's table that stores the field's value: the
    // lookup's key field for a lookup field, the field's name otherwise.
    QString storageColumn() const { return isLookup() ? lookup.keyField : name; }

    // --- builders, so that window definitions read as tables ---------------
    static FieldDef text(const QString &name, int size, const QString &label = {}, int rule = 0)
    {
        FieldDef f;
        f.name = name;
        f.kind = FieldKind::String;
        f.size = size;
        f.label = label;
        f.rule = rule;
        return f;
    }
    static FieldDef integer(const QString &name, const QString &label = {}, int rule = 0, const QString &format = {})
    {
        FieldDef f;
        f.name = name;
        f.kind = FieldKind::Integer;
        f.label = label;
        f.rule = rule;
        f.displayFormat = format;
        return f;
    }
    static FieldDef decimal(const QString &name, const QString &label = {}, int rule = 0, const QString &format = {})
    {
        FieldDef f;
        f.name = name;
        f.kind = FieldKind::Float;
        f.label = label;
        f.rule = rule;
        f.displayFormat = format;
        return f;
    }
    static FieldDef lookupField(const QString &name, const QString &keyField, const QString &table,
                                const QString &keyColumn, const QString &displayColumn, const QString &label = {},
                                int rule = 0)
    {
        FieldDef f;
        f.name = name;
        f.kind = FieldKind::Lookup;
        f.label = label;
        f.rule = rule;
        f.lookup.table = table;
        f.lookup.keyColumn = keyColumn;
        f.lookup.displayColumn = displayColumn;
        f.lookup.keyField = keyField;
        return f;
    }
    // A stored field that is no grid column (Project_Index, the type code...).
    FieldDef hidden() const
    {
        FieldDef f = *this;
        f.visible = false;
        f.gridColumn = false;
        return f;
    }
    FieldDef withWidth(int width) const { FieldDef f = *this; f.displayWidth = width; return f; }
    FieldDef withDefault(const QVariant &value) const { FieldDef f = *this; f.defaultValue = value; return f; }
    FieldDef asReadOnly() const { FieldDef f = *this; f.readOnly = true; return f; }
    FieldDef withFormat(const QString &format) const { FieldDef f = *this; f.displayFormat = format; return f; }
};

} // namespace quorimet
