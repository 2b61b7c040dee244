/*
 * Runs the SQL for projects: it lists and names them, fills a new project from another, deletes
 * one with its rows, and stores text lists per project. Which tables belong to a project is not
 * written down here; projectTables finds them by their Project_Index column, and copying, removal
 * and the release of an index go by its result. Row copying, removal and list storing hold a
 * Database::Transaction and commit as their last step, so an exception leaves before the commit.
 * Lists go to Tech_Storage, except window lists on a server, which have a table keyed by login
 * role and list key.
 */
#include "projects.h"

#include "database/database.h"
#include "database/db_error.h"
#include "database/sql_dialect.h"

#include <algorithm>

namespace quorimet {

namespace {

const QString ProjectTable = QStringLiteral("ProductProjects");
const QString ProjectKey = QStringLiteral("Project_Index");
const QString ProjectNameColumn = QStringLiteral("Project_Name");

QString quoted(const QString &name)
{
    return sql::quoteIdentifier(name);
}

// Reading and writing both cut the key here, so a key longer than the column still finds the row
// it was stored under. For project 12 the import key "CBImportFiles.12" has 16 characters and
// passes whole.
QString bunchId(const QString &id)
{
    return id.left(Projects::BunchIdWidth);
}

// On a server the window layout is each user's own: two estimators looking at
// one project do not move each other's windows. The lists live in a table of
// their own there, by the server's login role.
const QString UserLists = QStringLiteral("qm_user_lists");

// Import lists stay shared on a server too. The prefix must remain the one stateListKey writes, or
// the window lists of a server would go to Tech_Storage and be common to its users.
bool perUser(Database &db, const QString &id)
{
    return db.isServer() && id.startsWith(QLatin1String("WindowList."));
}

} // namespace

QList<ProjectEntry> Projects::list()
{
    QList<ProjectEntry> result;
    const Rows rows = m_db.query(QStringLiteral("Select Project_Name,Project_Index from ProductProjects order by 1"));
    for (const QVariantList &row : rows.rows)
        result.append({row.at(0).toString(), row.at(1).toInt()});
    return result;
}

QList<MethodEntry> Projects::methods()
{
    QList<MethodEntry> result;
    const Rows rows = m_db.query(QStringLiteral("Select distinct Method_Name_Long,Influence_Type from Influences_Type_L order by 1"));
    for (const QVariantList &row : rows.rows)
        result.append({row.at(0).toString(), row.at(1).toString()});
    return result;
}

int Projects::count()
{
    return m_db.scalar(QStringLiteral("Select Count(*) as c from ProductProjects ")).toInt();
}

QVariantMap Projects::record(int project)
{
    const Rows rows = m_db.query(QStringLiteral("select * from ProductProjects where Project_Index = :project_index"),
                                 {{QStringLiteral("project_index"), project}});
    QVariantMap result;
    if (rows.isEmpty())
        return result;
    // The keys are spelled as the query returns the columns. copyRecord looks values up by column
    // name, and a QVariantMap compares its keys case-sensitively.
    for (int i = 0; i < rows.columns.size(); ++i)
        result.insert(rows.columns.at(i), rows.value(0, i));
    return result;
}

// Does not look for an existing placeholder first but lets the insert fail. Only DbError is turned
// into false; other exceptions reach the caller.
bool Projects::insertPlaceholder()
{
    try {
        m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:name)"),
                  {{QStringLiteral("name"), PlaceholderName}});
        return true;
    } catch (const DbError &) {
        return false;
    }
}

void Projects::deletePlaceholder()
{
    // The index must be read before the delete, since afterwards no row links the placeholder name
    // to it.
    const QVariant index = m_db.scalar(QStringLiteral("select Project_Index from ProductProjects where Project_Name = :name"),
                                       {{QStringLiteral("name"), PlaceholderName}});
    m_db.exec(QStringLiteral("delete from ProductProjects where Project_Name = :name"),
              {{QStringLiteral("name"), PlaceholderName}});
    if (index.isValid() && !index.isNull())
        releaseLastIndex(index.toInt());
}

// A project that was never finished should not use up its number: when the
// index was the last one given and nothing refers to it any more, the next
// project gets it again. An index that rows or stored lists still name stays
// used, so that they never come to belong to another project.
void Projects::releaseLastIndex(int project)
{
    // One row in one project table is enough to keep the index used. The ProductProjects row is
    // not counted, because projectTables leaves that table out.
    for (const QString &table : projectTables())
        if (m_db.scalar(QStringLiteral("select count(*) from %1 where project_index = :project_index").arg(quoted(table)),
                        {{QStringLiteral("project_index"), project}})
                .toInt()
            > 0)
            return;
    // A list whose text is empty still counts, as storedList gives nullopt only when there is no
    // row.
    if (storedList(stateListKey(project)) || storedList(importListKey(project)))
        return;
    bool autoIncrement = false;
    for (const ColumnInfo &column : m_db.columns(ProjectTable))
        autoIncrement = autoIncrement || (column.autoIncrement && column.name.compare(ProjectKey, Qt::CaseInsensitive) == 0);
    if (!autoIncrement)
        return; // a plain integer key gives max + 1 by itself
    // On a server several users take numbers at once: a number given back
    // between another user's taking the next one and storing it would be
    // given twice, so there it stays used.
    if (m_db.isServer())
        return;
    // The condition on seq leaves the counter alone unless this index was the last one given. With
    // project 7 deleted and seq at 7, seq becomes 6 and the next insert gets 7; had project 8 been
    // created since, seq would be 8 and no row would match. SQLite compares the name
    // case-sensitively, so it goes through tableName first.
    m_db.exec(QStringLiteral("update sqlite_sequence set seq = :previous where name = :table and seq = :project"),
              {{QStringLiteral("previous"), project - 1}, {QStringLiteral("table"), m_db.tableName(ProjectTable)},
               {QStringLiteral("project"), project}});
}

int Projects::insertProject(const QString &name)
{
    m_db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:name)"), {{QStringLiteral("name"), name}});
    // Refers to the latest insert on the connection, so no other statement may come between the
    // two lines.
    return int(m_db.lastInsertId());
}

// Updates an existing target row and never inserts one, so the target must have been created
// before, for instance by insertProject. When it is missing, the update matches no row and nothing
// is reported.
void Projects::copyRecord(int source, int target)
{
    const QVariantMap from = record(source);
    if (from.isEmpty())
        return;
    QStringList assignments;
    QVariantMap params;
    int n = 0;
    for (const ColumnInfo &column : m_db.columns(ProjectTable)) {
        if (column.autoIncrement || column.name.compare(ProjectKey, Qt::CaseInsensitive) == 0
            || column.name.compare(ProjectNameColumn, Qt::CaseInsensitive) == 0)
            continue;
        // Parameters are numbered v0, v1 and so on, because a column name may hold characters that
        // a placeholder cannot. None of them can clash with the target parameter added below.
        const QString param = QStringLiteral("v%1").arg(n++);
        assignments.append(quoted(column.name) + QStringLiteral(" = :") + param);
        params.insert(param, from.value(column.name));
    }
    if (assignments.isEmpty())
        return;
    params.insert(QStringLiteral("target"), target);
    m_db.exec(QStringLiteral("update ProductProjects set ") + assignments.join(QStringLiteral(", "))
                  + QStringLiteral(" where Project_Index = :target"),
              params);
}

QStringList Projects::projectTables()
{
    QStringList result;
    for (const QString &table : m_db.tableNames()) {
        // The project record itself is no project table.
        if (table.compare(ProjectTable, Qt::CaseInsensitive) == 0)
            continue;
        if (!m_db.columnName(table, ProjectKey).isEmpty())
            result.append(table);
    }
    return result;
}

// Deletes the target's old rows, then inserts the copies, both in one transaction so that a
// failing insert does not leave the target emptied. A target of -1 is turned away before anything
// is deleted.
void Projects::copyProjectRows(const QString &tableName, int sourceProject, int targetProject)
{
    // Copying a project onto itself would first delete what it copies.
    if (sourceProject == targetProject || targetProject == -1)
        return;
    const QString table = sql::quoteIdentifier(m_db.tableName(tableName));
    Database::Transaction transaction(m_db);
    m_db.exec(QStringLiteral("delete from %1 where project_index = :project_index").arg(table),
            {{QStringLiteral("project_index"), targetProject}});
    // One statement per table: the rows keep their order, the database gives
    // new auto-increment keys, and every other column is taken as it is.
    QStringList targetColumns;
    QStringList sourceValues;
    for (const ColumnInfo &column : m_db.columns(m_db.tableName(tableName))) {
        // Leaving the column out of both lists is what makes the database assign new keys. Copied
        // values would repeat those of the source rows, which stay in the same table.
        if (column.autoIncrement)
            continue;
        const QString name = sql::quoteIdentifier(column.name);
        targetColumns << name;
        // The insert pairs the two lists by position, so they must grow together. With the columns
        // Project_Index and Code and target 5, the select list becomes :target,"Code", which puts
        // 5 into each copied row.
        sourceValues << (column.name.compare(ProjectKey, Qt::CaseInsensitive) == 0 ? QStringLiteral(":target") : name);
    }
    // All three values go into one arg call, which fills the places in a single pass; chained
    // calls would also replace a %2 that stood in a table name.
    m_db.exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where project_index = :source order by rowid")
                .arg(table, targetColumns.join(u','), sourceValues.join(u',')),
            {{QStringLiteral("target"), targetProject}, {QStringLiteral("source"), sourceProject}});
    transaction.commit();
}

// The table list is read once, before any row changes. Each inner call opens a transaction within
// this one, and a failure in one table leaves the loop before the outer commit.
void Projects::copyProjectRows(int source, int target)
{
    const QStringList tables = projectTables();
    Database::Transaction transaction(m_db);
    for (const QString &table : tables)
        copyProjectRows(table, source, target);
    transaction.commit();
}

void Projects::removeProject(int project)
{
    QStringList tables = projectTables();
    // The project record can share the delete statement of the other tables because its key column
    // has the same name.
    tables.prepend(ProjectTable);
    Database::Transaction transaction(m_db);
    for (const QString &table : tables)
        m_db.exec(QStringLiteral("delete from %1 where project_index = :project_index").arg(quoted(table)),
                  {{QStringLiteral("project_index"), project}});
    transaction.commit();
}

// The first check that fails decides the text. Only trailing spaces are dropped for the
// comparison, so "Dam " clashes with an existing "dam" while " Dam" does not.
QString Projects::nameRefusal(const QString &name, int exceptProject)
{
    QString shown = name;
    while (!shown.isEmpty() && shown.back() == u' ')
        shown.chop(1);
    // trimmed also removes tabs and line breaks, so a name made of nothing else is reported as
    // empty, not as holding control characters.
    if (shown.trimmed().isEmpty())
        return EmptyNameText;
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return ControlCharacterText;
    for (const ProjectEntry &p : list()) {
        // A project being renamed may keep its own name or change only its letter case.
        if (p.index == exceptProject)
            continue;
        QString other = p.name;
        while (!other.isEmpty() && other.back() == u' ')
            other.chop(1);
        if (other.compare(shown, Qt::CaseInsensitive) == 0)
            return SameNameText;
    }
    return {};
}

QString Projects::stateListKey(int project)
{
    return QStringLiteral("WindowList.") + QString::number(project);
}

QString Projects::importListKey(int project)
{
    return QStringLiteral("CBImportFiles.") + QString::number(project);
}

std::optional<QString> Projects::storedList(const QString &id)
{
    // Reading does not create the per-user table; until a first list is stored, its absence means
    // the same as a missing row. The server itself fills in current_user, so the role is not
    // passed as a parameter.
    if (perUser(m_db, id)) {
        if (!m_db.tableExists(UserLists))
            return std::nullopt;
        const Rows rows = m_db.query(QStringLiteral("select List_Text from %1 where User_Name = current_user and List_Key = :k").arg(UserLists),
                                     {{QStringLiteral("k"), id}});
        if (rows.isEmpty())
            return std::nullopt;
        return rows.value(0, 0).toString();
    }
    const Rows rows = m_db.query(QStringLiteral("select Statement_Text from Tech_Storage where Bunch_Id = :Bunch_Id"),
                                 {{QStringLiteral("Bunch_Id"), bunchId(id)}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.value(0, 0).toString();
}

void Projects::storeList(const QString &id, const QString &text)
{
    if (perUser(m_db, id)) {
        Database::Transaction transaction(m_db);
        // The first window list stored on a server creates the table, in the same transaction as
        // its row.
        if (!m_db.tableExists(UserLists))
            m_db.exec(QStringLiteral("create table %1 (User_Name CHAR(63), List_Key CHAR(40), List_Text MEMO, "
                                     "PRIMARY KEY (User_Name, List_Key))")
                          .arg(UserLists));
        const QVariantMap params{{QStringLiteral("k"), id}, {QStringLiteral("text"), text}};
        // A count of 0 means that this user has no row for the key yet. Trying the update first
        // keeps the insert from meeting the primary key of an existing row.
        if (m_db.exec(QStringLiteral("update %1 set List_Text = :text where User_Name = current_user and List_Key = :k").arg(UserLists),
                      params)
            == 0)
            m_db.exec(QStringLiteral("insert into %1 (User_Name, List_Key, List_Text) values (current_user, :k, :text)").arg(UserLists),
                      params);
        transaction.commit();
        return;
    }
    const QVariantMap params{{QStringLiteral("Bunch_Id"), bunchId(id)}, {QStringLiteral("text"), text}};
    Database::Transaction transaction(m_db);
    // Same pattern as above: the insert runs only when the update changed no row, so storing twice
    // under one key leaves one row with the later text.
    if (m_db.exec(QStringLiteral("update Tech_Storage set Statement_Text = :text where Bunch_Id = :Bunch_Id"), params) == 0)
        m_db.exec(QStringLiteral("insert into Tech_Storage (Bunch_Id,Statement_Text) values (:Bunch_Id,:text)"), params);
    transaction.commit();
}

} // namespace quorimet
