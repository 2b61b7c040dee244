/*
 * Works out from a statement's text which table it writes and for which project, and collects the
 * results without duplicates. writtenBy() tries its insert, update, delete and schema patterns in
 * turn, cleans the table name with bare() and looks for the project in the value list or the
 * condition, resolving placeholders through the bound values. A project that cannot be resolved
 * becomes AnyProject, which touches() matches with every project, so doubt widens the match.
 */
#include "change_notifier.h"

#include "base/table_name.h"

#include <QRegularExpression>

namespace quorimet {

namespace {

QString bare(QString name)
{
    name = name.trimmed();
    // The quotes must go before the suffix is cut, since a quoted name ends in a quote mark and
    // not in ".db". The size test keeps a lone quote mark from counting as both ends.
    if (name.size() > 1 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return bareTableName(name);
}

int projectOf(const QVariant &value)
{
    bool ok = false;
    const int project = value.toInt(&ok);
    // A typed null can convert to 0 with ok set; without the null test it would pass for project
    // 0.
    return ok && !value.isNull() ? project : TableChange::AnyProject;
}

// Keys match with or without their colon and in any letter case. An unbound name gives an invalid
// value, which projectOf() turns into AnyProject.
QVariant parameter(const QVariantMap &params, const QString &name)
{
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        QString key = it.key();
        if (key.startsWith(u':'))
            key.remove(0, 1);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

// The value a clause binds to Project_Index ("Project_Index = :p").
int projectInCondition(const QString &clause, const QVariantMap &params)
{
    // Only a named placeholder matches: "Project_Index = 3" gives AnyProject. The word boundary
    // admits "p.Project_Index" but not "Old_Project_Index".
    static const QRegularExpression condition(QStringLiteral("\\bproject_index\"?\\s*=\\s*:([A-Za-z_][A-Za-z0-9_]*)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = condition.match(clause);
    return m.hasMatch() ? projectOf(parameter(params, m.captured(1))) : TableChange::AnyProject;
}

// The value an insert's column list and values give Project_Index.
int projectInValues(const QString &columns, const QString &values, const QVariantMap &params)
{
    const QStringList names = columns.split(u',');
    const QStringList given = values.split(u',');
    // The split knows nothing of brackets or quoted text. For two columns, "coalesce(:a, 0), :p"
    // gives three pieces, so positions no longer correspond and no project is read.
    if (names.size() != given.size())
        return TableChange::AnyProject;
    for (int i = 0; i < names.size(); ++i) {
        if (bare(names.at(i)).compare(QLatin1String("Project_Index"), Qt::CaseInsensitive) != 0)
            continue;
        const QString value = given.at(i).trimmed();
        if (value.startsWith(u':'))
            return projectOf(parameter(params, value.mid(1)));
        // A literal such as 7 is taken as the project; an expression fails the conversion and
        // gives AnyProject.
        return projectOf(value);
    }
    return TableChange::AnyProject;
}

} // namespace

void TableChanges::add(const TableChange &change)
{
    if (!m_changes.contains(change))
        m_changes.append(change);
}

void TableChanges::append(const TableChanges &other)
{
    for (const TableChange &change : other.m_changes)
        add(change);
}

bool TableChanges::touches(const QString &table, int project) const
{
    const QString name = bare(table);
    for (const TableChange &change : m_changes)
        if (change.table.compare(name, Qt::CaseInsensitive) == 0
            && (change.project == project || change.project == TableChange::AnyProject
                || project == TableChange::AnyProject))
            return true;
    return false;
}

bool TableChanges::touches(const QString &table) const
{
    return touches(table, TableChange::AnyProject);
}

void TableChanges::truncate(qsizetype count)
{
    // Without the test, a larger count would pad the list with empty changes. As add() skips
    // repeats, a change first made before the mark survives the cut.
    if (count < m_changes.size())
        m_changes.resize(count);
}

TableChange writtenBy(const QString &statement, const QVariantMap &params)
{
    // The single capture group makes the table captured(1) and the remainder captured(2) in the
    // patterns below. Dots are allowed in unquoted names so that a ".db" suffix is captured too.
    static const QString name = QStringLiteral("(\"(?:[^\"]|\"\")+\"|[A-Za-z_][A-Za-z0-9_.]*)");
    static const QRegularExpression insert(QStringLiteral("^\\s*(?:insert|replace)(?:\\s+or\\s+\\w+)?\\s+into\\s+") + name
                                               + QStringLiteral("(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    // Several rows fit this pattern as well: "(1,2),(3,4)" is captured as "1,2),(3,4", three
    // pieces against two columns, so projectInValues() gives AnyProject.
    static const QRegularExpression values(QStringLiteral("^\\s*\\(([^)]*)\\)\\s*values\\s*\\((.*)\\)\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression update(QStringLiteral("^\\s*update\\s+") + name + QStringLiteral("\\s+set\\b(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression remove(QStringLiteral("^\\s*delete\\s+from\\s+") + name + QStringLiteral("(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression schema(
        QStringLiteral("^\\s*(?:create\\s+table(?:\\s+if\\s+not\\s+exists)?|drop\\s+table(?:\\s+if\\s+exists)?|alter\\s+table)\\s+")
            + name,
        QRegularExpression::CaseInsensitiveOption);

    if (const QRegularExpressionMatch m = insert.match(statement); m.hasMatch()) {
        // An insert ... select copies rows of one project to another: which
        // one it writes is not a bound value of its own.
        const QRegularExpressionMatch given = values.match(m.captured(2));
        return {bare(m.captured(1)),
                given.hasMatch() ? projectInValues(given.captured(1), given.captured(2), params) : TableChange::AnyProject};
    }
    if (const QRegularExpressionMatch m = update.match(statement); m.hasMatch()) {
        const QString rest = m.captured(2);
        static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
        // Searching from the last "where" keeps the set clause out: "set Project_Index = :new
        // where Project_Index = :old" yields the value of :old. With no condition, rows of any
        // project may change.
        const qsizetype at = rest.lastIndexOf(where);
        return {bare(m.captured(1)), at < 0 ? TableChange::AnyProject : projectInCondition(rest.mid(at), params)};
    }
    if (const QRegularExpressionMatch m = remove.match(statement); m.hasMatch())
        return {bare(m.captured(1)), projectInCondition(m.captured(2), params)};
    if (const QRegularExpressionMatch m = schema.match(statement); m.hasMatch())
        return {bare(m.captured(1)), TableChange::AnyProject};
    return {};
}

} // namespace quorimet
