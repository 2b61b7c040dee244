/*
 * Copies the tables and rows of one database into another, whichever engine each uses.
 * copyDatabaseTo checks both locations, opens the source, makes the target when the place is free,
 * then hands two open databases to copyDatabase. That runs copyTable for the source's tables
 * inside a single transaction on the target. A DbError from the copy travels up with the table's
 * name added and becomes a failure result.
 */
#include "database_copy.h"

#include "data_module.h"
#include "database.h"
#include "database_check.h"
#include "db_error.h"
#include "sql_dialect.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace quorimet {

namespace {

// A CREATE TABLE in the system's dialect for a table the target lacks.
QString createStatement(const QString &table, const QList<ColumnInfo> &columns)
{
    QStringList items;
    QStringList keys;
    for (const ColumnInfo &c : columns) {
        // An automatic column is written without its declared type and does not join keys, so the
        // PRIMARY KEY clause below leaves it out.
        if (c.autoIncrement) {
            items << sql::quoteIdentifier(c.name) + QStringLiteral(" AUTOINC");
            continue;
        }
        items << sql::quoteIdentifier(c.name) + u' ' + (c.declaredType.isEmpty() ? QStringLiteral("TEXT") : c.declaredType);
        if (c.primaryKey)
            keys << sql::quoteIdentifier(c.name);
    }
    // The key goes into one clause for the table, because it may span several columns: key columns
    // A and B give PRIMARY KEY (A, B), with both names quoted.
    if (!keys.isEmpty())
        items << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", ")));
    return QStringLiteral("create table %1 (%2)").arg(sql::quoteIdentifier(table), items.join(QStringLiteral(", ")));
}

// Replaces the target's rows of one table with the source's.
int copyTable(Database &source, Database &target, const QString &table)
{
    int copied = 0;
    const QList<ColumnInfo> columns = source.columns(table);
    if (!target.tableExists(table))
        target.exec(createStatement(table, columns));
    const QString targetTable = target.tableName(table);
    QStringList names;
    QStringList places;
    QStringList sourceNames;
    for (int i = 0; i < columns.size(); ++i) {
        const QString targetColumn = target.columnName(targetTable, columns.at(i).name);
        if (targetColumn.isEmpty())
            continue; // a column the system no longer has
        // The three lists grow together, and the placeholder number counts the columns kept, not
        // the source's: with A, B, C in the source and no B in the target, A is bound to :c0 and C
        // to :c1.
        names << sql::quoteIdentifier(targetColumn);
        places << QStringLiteral(":c%1").arg(names.size() - 1);
        sourceNames << sql::quoteIdentifier(columns.at(i).name);
    }
    // This comes before the test for shared columns, so a table that shares none still ends up
    // empty.
    target.exec(QStringLiteral("delete from %1").arg(sql::quoteIdentifier(targetTable)));
    if (names.isEmpty())
        return 0;
    // In the order the rows were written, so that rowids keep their order.
    const Rows rows = source.query(QStringLiteral("select %1 from %2 order by rowid")
                                       .arg(sourceNames.join(QStringLiteral(", ")), sql::quoteIdentifier(table)));
    const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(sql::quoteIdentifier(targetTable), names.join(QStringLiteral(", ")),
                                    places.join(QStringLiteral(", ")));
    for (const QVariantList &row : rows.rows) {
        QVariantMap values;
        for (int i = 0; i < row.size(); ++i)
            values.insert(QStringLiteral("c%1").arg(i), row.at(i));
        target.exec(insert, values);
        ++copied;
    }
    // Keys written as they were: the server's counter must go on after them.
    if (target.isServer())
        for (const ColumnInfo &c : target.columns(targetTable))
            if (c.autoIncrement)
                target.scalar(QStringLiteral("select setval(pg_get_serial_sequence('%1', '%2'), "
                                             "coalesce((select max(%2) from %1), 0) + 1, false)")
                                  .arg(targetTable.toLower(), c.name.toLower()));
    return copied;
}

} // namespace

int copyDatabase(Database &source, Database &target)
{
    int copied = 0;
    Database::Transaction unit(target);
    // Tables are taken from the source alone; this loop does not visit one that only the target
    // has.
    for (const QString &table : source.tableNames()) {
        try {
            copied += copyTable(source, target, table);
        } catch (const DbError &e) {
            throw DbError(e.kind(), QStringLiteral("%1 (table %2)").arg(e.message(), table));
        }
    }
    // Reached only when every table went through; an exception leaves before it, and the target
    // keeps its earlier rows.
    unit.commit();
    return copied;
}

ValueResult<DatabaseCopyOutcome> copyDatabaseTo(TDM_BDE &dataModule, const QString &from, const QString &to, bool replace)
{
    using Outcome = ValueResult<DatabaseCopyOutcome>;
    for (const QString &location : {from, to}) {
        bool usable = true;
        QString problem;
        DatabaseLocation::parse(location, &usable, &problem);
        if (!usable)
            return Outcome::failure(problem);
    }
    const auto canonical = [](const QString &location) {
        return DatabaseLocation::isUrl(location) ? DatabaseLocation::parse(location).text()
                                                 : QDir::cleanPath(QFileInfo(location).absoluteFilePath());
    };
    if (canonical(from) == canonical(to))
        return Outcome::failure(QStringLiteral("A database cannot be copied onto itself: choose another location"));
    Database source;
    // Opened before anything is made at the target, so a missing source leaves no empty database
    // behind.
    if (!source.openIfDatabase(from))
        return Outcome::failure(QStringLiteral("No Quorimet database in %1").arg(DatabaseLocation::shown(from)));
    const QString shown = DatabaseLocation::shown(to);
    const CreationCheck check = checkCreationTarget(to);
    switch (check.kind) {
    case CreationCheck::Kind::Free:
        // A new database of the system's schema (indexes, triggers), then the rows.
        dataModule.MakeDatabase(DatabaseLocation::isUrl(to) ? to : Database::databaseFile(to));
        if (!Database::holdsDatabase(to))
            return Outcome::failure(QStringLiteral("The database could not be created in %1").arg(shown));
        break;
    case CreationCheck::Kind::Occupied:
        if (!replace) {
            DatabaseCopyOutcome occupied;
            occupied.targetOccupied = true;
            return Outcome::failure(check.message, occupied);
        }
        break;
    // The replace flag makes no difference here: it covers a database of the system, while a
    // damaged or foreign file is refused either way.
    case CreationCheck::Kind::Replaceable:
    case CreationCheck::Kind::Refused:
        return Outcome::failure(check.message);
    }
    DatabaseCopyOutcome done;
    try {
        Database target;
        target.open(to);
        done.rows = copyDatabase(source, target);
        done.tables = int(source.tableNames().size());
    } catch (const DbError &e) {
        return Outcome::failure(QStringLiteral("The database could not be copied to %1: %2").arg(shown, e.message()));
    }
    return Outcome::success(done);
}

} // namespace quorimet
