#include "database_copy.h"

#include "database.h"
#include "sql_dialect.h"

#include <QStringList>

namespace quorimet {

namespace {

// A CREATE TABLE in the system's dialect for a table the target lacks.
QString createStatement(const QString &table, const QList<ColumnInfo> &columns)
{
    QStringList items;
    QStringList keys;
    for (const ColumnInfo &c : columns) {
        if (c.autoIncrement) {
            items << sql::quoteIdentifier(c.name) + QStringLiteral(" AUTOINC");
            continue;
        }
        items << sql::quoteIdentifier(c.name) + u' ' + (c.declaredType.isEmpty() ? QStringLiteral("TEXT") : c.declaredType);
        if (c.primaryKey)
            keys << sql::quoteIdentifier(c.name);
    }
    if (!keys.isEmpty())
        items << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", ")));
    return QStringLiteral("create table %1 (%2)").arg(sql::quoteIdentifier(table), items.join(QStringLiteral(", ")));
}

} // namespace

int copyDatabase(Database &source, Database &target)
{
    int copied = 0;
    Database::Transaction unit(target);
    for (const QString &table : source.tableNames()) {
        const QList<ColumnInfo> columns = source.columns(table);
        if (!target.tableExists(table))
            target.exec(createStatement(table, columns));
        const QString targetTable = target.tableName(table);
        QStringList names;
        QStringList places;
        QStringList sourceNames;
        QStringList order;
        for (int i = 0; i < columns.size(); ++i) {
            const QString targetColumn = target.columnName(targetTable, columns.at(i).name);
            if (targetColumn.isEmpty())
                continue; // a column the system no longer has
            names << sql::quoteIdentifier(targetColumn);
            places << QStringLiteral(":c%1").arg(names.size() - 1);
            sourceNames << sql::quoteIdentifier(columns.at(i).name);
        }
        target.exec(QStringLiteral("delete from %1").arg(sql::quoteIdentifier(targetTable)));
        if (names.isEmpty())
            continue;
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
    }
    unit.commit();
    return copied;
}

} // namespace quorimet
