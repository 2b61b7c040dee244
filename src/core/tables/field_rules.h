#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quorimet {

class Database;
// Not included: the interchange code has a FieldKind of its own.
struct FieldDef;

// The field rules of the windows, applied to values that do not pass through
// a window: a row of an imported file, a value a script gives, a row stored
// before a rule held. One set of rules for every path, so that what the grid
// refuses no other path stores.

// A code given for a code column matches a code of its code table: as a
// number when either is one (an influence level), else as text without
// regard to letter case and trailing blanks.
bool sameCode(const QVariant &stored, const QVariant &given);

// The fields of the window that edits a table (any letter case, ".db" suffix
// ignored): the measurement, factor, product/project and productivity
// windows. nullptr for a table no window edits.
const QList<FieldDef> *windowFieldsOf(const QString &table);

// The rules of one table, with its code tables read once.
class RowRules
{
public:
    // A table no window edits has no rules: every row passes.
    RowRules(Database &db, const QString &table);

    // Checks the values a row gives to these columns (columns it does not
    // give are not judged). A number must fit its field's kind (a whole number
    // of 32 bits for an integer field) and pass its field's rule (a text longer
    // than its column is cut by the database, not refused; a field the post
    // does not check, such as a form-only field, is held to its kind only); a code
    // column takes one of its code table's codes, in any letter case, and its
    // value becomes the code as the code table spells it. Fields the program
    // derives (read-only) are not judged: the program sets them again.
    // Returns "<column> <problem>" for the first refused value, else empty.
    QString check(const QStringList &columns, QVariantList &values) const;

    // The code of a code column as the code table spells it, matched without
    // regard to letter case; null when the column's code table has no such
    // code. filterValue selects the codes of a code table kept per sub-type.
    QVariant code(const QString &column, const QVariant &value, const QVariant &filterValue = {}) const;
    // "CODE = meaning, ..." of a code column (of one sub-type).
    QString codeList(const QString &column, const QVariant &filterValue = {}) const;

private:
    struct Code
    {
        QVariant key;
        QString meaning;
        QString filter;
    };
    const FieldDef *lookupFor(const QString &column) const;
    QList<Code> codesOf(const FieldDef &lookup) const;

    Database &m_db;
    const QList<FieldDef> *m_fields = nullptr;
    mutable QHash<QString, QList<Code>> m_codes; // by lookup field
};

// The first row of a project in one of the measurement tables (the tables
// the sizes are summed from) whose numbers break their field's range, as
// "<table> row '<name>': <column> <value> <problem>"; empty when every row
// keeps the rules. Rows stored before a rule held, or written by another
// program, must not reach the estimation, which cannot carry what they give.
QString measurementRowOutsideRules(Database &db, int projectIndex);

} // namespace quorimet
