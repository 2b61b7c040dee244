#pragma once

#include <QString>
#include <QStringList>

namespace quorimet {

class Database;

// The fields of the project record (ProductProjects) that receive the measured
// or forward-calculated sizes.
const QStringList &forwardMetricFields();

// Writes one forward metric of a project:
// "update ProductProjects.db set <field> = <value> where Project_Index = <project>".
// The field must be one of forwardMetricFields() (it becomes part of the
// statement); any other name throws Error without touching the database. A
// database failure throws DbError.
void WriteForwardMetric(Database &db, int projectIndex, const QString &field, int value);

} // namespace quorimet
