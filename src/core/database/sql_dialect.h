#pragma once

#include <QString>
#include <QStringList>

namespace quorimet::sql {

// The statements of the system are written in its own dialect: table names may
// carry a ".db" suffix in any letter case, one ALTER TABLE may add several
// columns, and the creation types include AUTOINC (an auto-increment key) and
// MEMO (unbounded text). translate() turns one such statement into the SQLite
// statements that do the same; quoted literals are never touched.
QStringList translate(const QString &statement);

// The table a CREATE TABLE or ALTER TABLE statement (already translated) works
// on, or an empty string for any other statement.
QString ddlTable(const QString &statement);

// True when the statement changes the schema (CREATE, DROP, ALTER).
bool isSchemaChange(const QString &statement);

// Quotes a table or column name as an SQL identifier.
QString quoteIdentifier(const QString &name);

// The width n of a declared type CHAR(n) / VARCHAR(n), or 0 for any other type.
int charWidth(const QString &declaredType);

} // namespace quorimet::sql
