#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace quorimet {

// One table a unit of work wrote, and the project whose rows it wrote; the
// project is AnyProject when the statement does not name one (a table that
// belongs to no project, a copy between projects, a change of the schema).
struct TableChange
{
    static constexpr int AnyProject = -1;
    QString table; // as the statement names it, without a ".db" suffix
    int project = AnyProject;

    bool operator==(const TableChange &other) const
    {
        return project == other.project && table.compare(other.table, Qt::CaseInsensitive) == 0;
    }
};

// What one committed unit of work changed: each table and project once, in
// the order they were first written.
class TableChanges
{
public:
    void add(const TableChange &change);
    void append(const TableChanges &other);
    bool isEmpty() const { return m_changes.isEmpty(); }
    qsizetype size() const { return m_changes.size(); }
    const QList<TableChange> &list() const { return m_changes; }
    // True when the table (any letter case, ".db" suffix or not) was written
    // for the project, or for no project in particular.
    bool touches(const QString &table, int project) const;
    // True when the table was written, whatever the project.
    bool touches(const QString &table) const;
    // Drops what was added after the first count changes (a savepoint undone).
    void truncate(qsizetype count);

private:
    QList<TableChange> m_changes;
};

// The table and project one statement of the system's dialect writes; an
// empty table for a statement that writes nothing (a query, a pragma).
// params are the statement's bound values, which name the project.
TableChange writtenBy(const QString &statement, const QVariantMap &params);

// Announces what the database's units of work changed, once per outermost
// commit. A statement outside any unit is a unit of its own and is
// announced right after it ran; a unit that is undone announces nothing.
// Windows, table logic and the command-line tool connect here instead of
// being told step by step what to re-read.
class ChangeNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void committed(const quorimet::TableChanges &changes);
};

} // namespace quorimet
