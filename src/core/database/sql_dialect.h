#pragma once

#include "location.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorimet::sql {

using Engine = DatabaseLocation::Engine;

// The statements of the system are written in its own dialect: table names may
// carry a ".db" suffix in any letter case, one ALTER TABLE may add several
// columns, and the creation types include AUTOINC (an auto-increment key) and
// MEMO (unbounded text). translate() turns one such statement into the SQLite
// statements that do the same; quoted literals are never touched.
//
// For the server engine the translation also settles the differences of
// dialect: identifiers are folded to lower case (the server folds unquoted
// ones itself, so quoted ones are folded to match and names stay free of
// letter case as on the embedded engine), the system's types become the
// server's (text for CHAR(n) and MEMO, whose widths the length triggers
// keep, bigint for INTEGER, double precision for FLOAT and REAL, an identity
// for AUTOINC), every table gets the column rowid that the embedded engine
// has by itself, LIKE ignores letter case as it does there, and an INSERT
// returns the rowid it made.
QStringList translate(const QString &statement, Engine engine = Engine::Sqlite);

// A column of a CREATE TABLE or ALTER TABLE ... ADD statement of the
// system's dialect, as declared.
struct DeclaredColumn
{
    QString name;
    QString declaredType; // as written: "CHAR(40)", "AUTOINC"
    bool primaryKey = false;
    bool autoIncrement = false;
};
// The columns a CREATE TABLE (or ALTER TABLE ADD) statement declares, in order.
QList<DeclaredColumn> declaredColumns(const QString &statement);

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
